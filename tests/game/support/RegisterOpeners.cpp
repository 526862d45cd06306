// Compiled into every game test executable: the screens register their openers when the test
// process starts, as the game's entry does.
#include "scene/ScreenOpeners.h"

namespace {
const bool registered = (registerScreenOpeners(), true);
}  // namespace
