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

// No pixels. By default it visits the scene as drawing would (the same code paths, nothing
// shown); a simulation (balance fights, benchmarks of the game's rules) skips the visit, which
// only works out drawing state that no game rule reads.
class NullBackend : public Backend {
 public:
  enum class Mode { Visit, Simulation };
  explicit NullBackend(Mode mode = Mode::Visit) : mode_(mode) {}
  void render(Scene* scene, Director& director) override;
  size_t lastDrawnNodes() const { return lastDrawn_; }

 private:
  Mode mode_;
  size_t lastDrawn_ = 0;
};

}  // namespace eng
