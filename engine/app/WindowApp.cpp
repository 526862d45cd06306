// The window loop, paced to the display's refresh rate.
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
  // Frames come at the display's rate: a present that waits for the refresh takes the frame's
  // time itself; otherwise (no vsync, or nothing new to show) the loop sleeps the rest of it.
  const Micros frameTime = toMicros(backend->refreshSeconds());
  Director director(std::move(backend), config);
  if (setup) director.errors().run("window setup", [&] { setup(director); });

  Micros last = Clock::realMonotonicMicros();
  while (!director.isEnding()) {
    Micros now = Clock::realMonotonicMicros();
    director.frame(now - last);
    last = now;
    Micros spent = Clock::realMonotonicMicros() - now;
    if (spent < frameTime) SDL_Delay(static_cast<Uint32>((frameTime - spent + 500) / 1000));
  }
  if (teardown) director.errors().run("window teardown", [&] { teardown(director); });
  return 0;
}

}  // namespace eng
