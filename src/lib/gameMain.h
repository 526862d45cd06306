// The entry's start-up, in order: build settings, common helpers (with the script-error
// handler), search paths, the data store, the settings file, the phone bridge, the request
// client, the version text, then the start scene.
#pragma once

namespace eng {
class Director;
}

// Runs the start-up on a director whose resource root is set. A failed step is logged between
// two rules of 40 dashes and thrown on, ending the start-up.
// Without the start scene (a development run that opens its own first scene).
void gameMain(eng::Director& director, bool openStartScene = true);
// Before the director goes: lets go of the HTTP transport registered with it.
void gameShutdown();
