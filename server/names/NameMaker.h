// Random player names for command 74: a family name and one or two given-name characters, in the
// flavour of the game's myths.
#pragma once

#include <string>

namespace gs {

class GameRandom;

std::string makeRandomName(GameRandom& random);

}  // namespace gs
