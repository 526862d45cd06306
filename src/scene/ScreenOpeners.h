// Registers every screen's openers with the lower layers (common/Openers.h). The game's entry
// and the test harness call it once at start-up, before anything opens a screen.
#pragma once

void registerScreenOpeners();
