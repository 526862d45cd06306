// Where frames go and where input comes from: a window, a headless picture, or nothing.
#pragma once

#include <cstddef>

namespace eng {

class Director;
class Scene;

class Backend {
 public:
  virtual ~Backend() = default;
  // Moves the platform's pending input into the director (touches, text, focus, quit).
  virtual void pollEvents(Director&) {}
  // Draws the running scene and presents the frame.
  virtual void render(Scene* scene, Director& director) = 0;
};

// Visits the scene as drawing would, with no pixels: the same code paths, nothing shown.
class NullBackend : public Backend {
 public:
  void render(Scene* scene, Director& director) override;
  size_t lastDrawnNodes() const { return lastDrawn_; }

 private:
  size_t lastDrawn_ = 0;
};

}  // namespace eng
