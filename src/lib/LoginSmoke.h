// The headless walk of the login road that the game's --smoke runs: from the start scene that
// the start-up opened, through the login screen and a visitor login, to the hand-over after
// loading, against the server of the client settings.
#pragma once

namespace eng {
class HeadlessRunner;
}

// Call after gameMain on the runner's director. 0 when the road reached the hub or the scripted
// first battle; 1 (with the reason on stderr) when it stopped on the way.
int runLoginSmoke(eng::HeadlessRunner& runner);
