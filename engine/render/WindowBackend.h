// An SDL2 window that shows the canvas through a streaming texture, scaled uniformly with
// borders, and turns the window's events into the engine's: the mouse is one finger in design
// coordinates, focus gained and restored are native events 1 and 2, closing ends the director.
// Typed text (through the platform's input method) goes to hooks that text fields install.
#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/render/Backend.h"
#include "engine/render/Canvas.h"
#include "engine/render/Compositor.h"
#include "engine/render/Letterbox.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
union SDL_Event;

namespace eng {

enum class TextKey { Backspace, Delete, Return };

struct TextInputHooks {
  std::function<void(const std::string& utf8)> onText;     // committed text
  std::function<void(const std::string& utf8)> onEditing;  // composition in progress
  std::function<void(TextKey)> onKey;
};

struct WindowOptions {
  std::string title = "MythCards";
  Size windowSize{1136, 640};
  bool vsync = true;
};

// Thrown when the only video driver left is one that shows nothing.
struct NoDisplayError : std::runtime_error {
  NoDisplayError() : std::runtime_error("no display") {}
};

class WindowBackend : public Backend {
 public:
  // Throws std::runtime_error when SDL cannot open the window (NoDisplayError without a display).
  explicit WindowBackend(Size designSize = {1136, 640}, WindowOptions options = {});
  ~WindowBackend() override;
  WindowBackend(const WindowBackend&) = delete;
  WindowBackend& operator=(const WindowBackend&) = delete;

  void pollEvents(Director& director) override;
  void render(Scene* scene, Director& director) override;
  // One platform event, as pollEvents handles it.
  void handleEvent(const SDL_Event& event, Director& director);

  void setTextInputHooks(TextInputHooks hooks) { hooks_ = std::move(hooks); }
  void startTextInput();
  void stopTextInput();

  const Canvas& canvas() const { return canvas_; }
  // Frames presented so far: a frame that shows what the window already shows is not sent again.
  uint64_t presentedFrames() const { return presented_; }
  // Seconds between the display's refreshes (1/60 when it does not tell).
  double refreshSeconds() const;
  // The mapping from window points to design coordinates for the current window size.
  Letterbox windowLetterbox() const;

 private:
  Size design_;
  Canvas canvas_;
  Compositor compositor_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  TextInputHooks hooks_;
  bool pressed_ = false;
  std::vector<uint32_t> shown_;  // the canvas as last presented
  bool stale_ = true;            // the window lost its picture (exposed, resized)
  uint64_t presented_ = 0;
};

}  // namespace eng
