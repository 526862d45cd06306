// The window loop. Frames are paced to about 60 a second when the display does not pace them.
#include "engine/app/WindowApp.h"

#include <SDL.h>

#include <stdexcept>

#include "engine/base/Log.h"

namespace eng {

int runWindowed(const std::function<void(Director&)>& setup, WindowOptions options,
                const std::function<void(Director&)>& teardown) {
  Director::Config config;
  std::unique_ptr<WindowBackend> backend;
  try {
    backend = std::make_unique<WindowBackend>(config.designSize, options);
  } catch (const NoDisplayError&) {
    return kExitNoDisplay;
  } catch (const std::exception& e) {
    log::error(e.what());
    return 1;
  }
  Director director(std::move(backend), config);
  if (setup) director.errors().run("window setup", [&] { setup(director); });

  constexpr Micros kFrame = 16667;
  Micros last = Clock::realMonotonicMicros();
  while (!director.isEnding()) {
    Micros now = Clock::realMonotonicMicros();
    director.frame(now - last);
    last = now;
    Micros spent = Clock::realMonotonicMicros() - now;
    if (spent < kFrame) SDL_Delay(static_cast<Uint32>((kFrame - spent) / 1000));
  }
  if (teardown) director.errors().run("window teardown", [&] { teardown(director); });
  return 0;
}

}  // namespace eng
