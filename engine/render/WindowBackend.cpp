// The SDL2 window backend.
#include "engine/render/WindowBackend.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/director/Director.h"
#include "engine/node/Scene.h"

namespace eng {

namespace {
int px(double v) { return static_cast<int>(std::lround(v)); }
}

// Video, window, renderer and texture are opened in that order, each needing the one before. A
// failed step skips the later ones, so the single check on texture_ catches them all; this relies
// on renderer_ and texture_ starting out null.
WindowBackend::WindowBackend(Size designSize, WindowOptions options)
    : design_(designSize), canvas_(px(designSize.width), px(designSize.height)), compositor_(canvas_) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    throw std::runtime_error(std::string("cannot start SDL video: ") + SDL_GetError());
  // Without a display SDL may settle on a driver that shows nothing; only a caller that names
  // such a driver (tests) gets it.
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  if (driver && (std::string(driver) == "dummy" || std::string(driver) == "offscreen") &&
      !(asked && std::string(asked) == driver)) {
    // A constructor that throws gets no destructor call, so what was opened is given back by hand,
    // here and in the failure path below.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw NoDisplayError();
  }
  // Set before the texture is made, because SDL reads the scale quality when it creates a texture.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  SDL_SetHint(SDL_HINT_IME_SHOW_UI, "1");
  window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             px(options.windowSize.width), px(options.windowSize.height),
                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (window_) {
    Uint32 flags = options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    renderer_ = SDL_CreateRenderer(window_, -1, flags | SDL_RENDERER_ACCELERATED);
    // The software fallback drops the vsync flag along with the accelerated one.
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  }
  // The texture has the canvas's size, not the window's; scaling to the window is left to
  // SDL_RenderCopy.
  if (renderer_)
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                 canvas_.width(), canvas_.height());
  if (!texture_) {
    // Copied first, since the clean-up calls may replace SDL's error text.
    std::string why = SDL_GetError();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw std::runtime_error("cannot open the game window: " + why);
  }
  SDL_StartTextInput();
}

// Released in reverse order of creation: the texture belongs to the renderer, and the renderer
// draws into the window.
WindowBackend::~WindowBackend() {
  SDL_StopTextInput();
  SDL_DestroyTexture(texture_);
  SDL_DestroyRenderer(renderer_);
  SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Falls back to 1/60 when the display is unknown, the query fails or the rate is under 30 Hz,
// which includes the 0 SDL reports for an unspecified rate.
double WindowBackend::refreshSeconds() const {
  SDL_DisplayMode mode{};
  int display = SDL_GetWindowDisplayIndex(window_);
  if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate >= 30)
    return 1.0 / mode.refresh_rate;
  return 1.0 / 60;
}

// Uses the window size in screen coordinates, the units of SDL's mouse events. On a high-DPI
// display the renderer's output has more pixels than that, so render() fits its own letterbox and
// the two cannot be swapped.
Letterbox WindowBackend::windowLetterbox() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return Letterbox::fit(design_, {static_cast<double>(w), static_cast<double>(h)});
}

void WindowBackend::startTextInput() { SDL_StartTextInput(); }
void WindowBackend::stopTextInput() { SDL_StopTextInput(); }

void WindowBackend::pollEvents(Director& director) {
  SDL_Event e;
  while (SDL_PollEvent(&e)) handleEvent(e, director);
}

// The left button acts as one finger with id 0. pressed_ keeps the phases paired: Began is queued
// only while it is false, Moved, Ended and Cancelled only while it is true.
void WindowBackend::handleEvent(const SDL_Event& e, Director& director) {
  // Fitted again for each position, so a resize takes effect at once. A point over a border still
  // gives a touch, outside the design area.
  auto at = [&](int x, int y) {
    return windowLetterbox().toDesign({static_cast<double>(x), static_cast<double>(y)}, design_);
  };
  switch (e.type) {
    case SDL_QUIT: director.end(); break;
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.button == SDL_BUTTON_LEFT && !pressed_) {
        pressed_ = true;
        director.queueTouch(TouchPhase::Began, 0, at(e.button.x, e.button.y));
      }
      break;
    case SDL_MOUSEMOTION:
      if (pressed_) director.queueTouch(TouchPhase::Moved, 0, at(e.motion.x, e.motion.y));
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.button == SDL_BUTTON_LEFT && pressed_) {
        pressed_ = false;
        director.queueTouch(TouchPhase::Ended, 0, at(e.button.x, e.button.y));
      }
      break;
    case SDL_WINDOWEVENT:
      // These events can leave the window's contents lost or the wrong size, so the next render
      // must present even an unchanged picture.
      if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
          e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SHOWN)
        stale_ = true;
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) director.nativeEvent(1);
      if (e.window.event == SDL_WINDOWEVENT_RESTORED) director.nativeEvent(2);
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && pressed_) {
        // The release will never come: the finger is lifted off as a cancel.
        pressed_ = false;
        // A focus event carries no position, so the mouse's last known one is used.
        int x = 0, y = 0;
        SDL_GetMouseState(&x, &y);
        director.queueTouch(TouchPhase::Cancelled, 0, at(x, y));
      }
      break;
    case SDL_TEXTINPUT:
      // The text sits inside the event, which the next poll overwrites, so the pointer is good
      // only during this call.
      if (hooks_.onText) director.errors().run("text input", [&] { hooks_.onText(e.text.text); });
      break;
    case SDL_TEXTEDITING:
      if (hooks_.onEditing) director.errors().run("text editing", [&] { hooks_.onEditing(e.edit.text); });
      break;
    case SDL_KEYDOWN: {
      // Only editing keys are passed on here; typed characters arrive as SDL_TEXTINPUT. Repeats
      // from a held key go through as well.
      if (!hooks_.onKey) break;
      SDL_Keycode k = e.key.keysym.sym;
      if (k == SDLK_BACKSPACE) director.errors().run("key", [&] { hooks_.onKey(TextKey::Backspace); });
      if (k == SDLK_DELETE) director.errors().run("key", [&] { hooks_.onKey(TextKey::Delete); });
      if (k == SDLK_RETURN || k == SDLK_KP_ENTER) director.errors().run("key", [&] { hooks_.onKey(TextKey::Return); });
      break;
    }
    default: break;
  }
}

void WindowBackend::render(Scene* scene, Director&) {
  compositor_.beginFrame({0, 0, 0, 255});
  if (scene) scene->visit(compositor_, Affine::identity());
  compositor_.endFrame();
  // An idle screen draws the same picture each frame: scaling and presenting it again would
  // cost most of the frame for nothing.
  const size_t n = static_cast<size_t>(canvas_.width()) * canvas_.height();
  // The size is tested first because std::equal reads as many canvas pixels as shown_ holds. While
  // shown_ is still empty, the first frame gets past this test and is presented.
  if (!stale_ && shown_.size() == n && std::equal(shown_.begin(), shown_.end(), canvas_.data())) return;
  shown_.assign(canvas_.data(), canvas_.data() + n);
  stale_ = false;
  ++presented_;
  SDL_UpdateTexture(texture_, nullptr, canvas_.data(), canvas_.strideBytes());
  int ow = 0, oh = 0;
  SDL_GetRendererOutputSize(renderer_, &ow, &oh);
  Letterbox lb = Letterbox::fit(design_, {static_cast<double>(ow), static_cast<double>(oh)});
  SDL_Rect dst{px(lb.viewport.minX()), px(lb.viewport.minY()), px(lb.viewport.size.width),
               px(lb.viewport.size.height)};
  // The whole output is cleared, not just the picture's area, because the back buffer's contents
  // are undefined after a present and the borders would otherwise show leftovers.
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, texture_, nullptr, &dst);
  SDL_RenderPresent(renderer_);
}

}  // namespace eng
