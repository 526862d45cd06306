// The windowed run: a director on an SDL window, advanced by real time until the window closes
// or the game ends the director.
#pragma once

#include <functional>

#include "engine/director/Director.h"
#include "engine/render/WindowBackend.h"

namespace eng {

inline constexpr int kExitNoDisplay = 3;

// setup runs once with the live director (run the first scene there); teardown runs once the
// loop has ended, while the director still lives. Returns the process exit code: 0 after a
// normal end, 1 when the window cannot be opened, kExitNoDisplay when there is no display.
int runWindowed(const std::function<void(Director&)>& setup, WindowOptions options = {},
                const std::function<void(Director&)>& teardown = {});

}  // namespace eng
