// The screen preload cache.
#include "lib/LoadAsync.h"

void LoadAsync::createCache() {}
