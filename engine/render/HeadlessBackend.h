// Draws every frame into a canvas of the design size and keeps it: tests probe its pixels, the
// game's headless mode saves the last frame as a PNG.
#pragma once

#include <memory>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/render/Backend.h"
#include "engine/render/Canvas.h"
#include "engine/render/Compositor.h"

namespace eng {

class HeadlessBackend : public Backend {
 public:
  explicit HeadlessBackend(Size designSize = {1136, 640});
  void render(Scene* scene, Director& director) override;

  // The last frame drawn (cleared to the clear colour before the first).
  const Canvas& canvas() const { return *canvas_; }
  bool savePng(const std::string& path) const { return canvas_->savePng(path); }
  // While held, frames are not drawn and the canvas keeps the last one.
  void setHeld(bool held) { held_ = held; }
  // True when every pixel of the last frame has one colour (a frame that shows nothing).
  bool isFlat() const;
  // Opaque black unless a test wants to see alpha.
  void setClearColor(Color4B c) { clear_ = c; }
  size_t lastDrawnNodes() const { return lastDrawn_; }
  size_t lastComposites() const { return lastComposites_; }
  // Frames drawn so far that showed the missing-picture checker somewhere.
  size_t framesWithPlaceholders() const { return placeholderFrames_; }
  const Compositor& compositor() const { return *compositor_; }

 private:
  void ensureSize(const Size& design);

  std::unique_ptr<Canvas> canvas_;
  std::unique_ptr<Compositor> compositor_;
  Color4B clear_{0, 0, 0, 255};
  size_t lastDrawn_ = 0, lastComposites_ = 0, placeholderFrames_ = 0;
  bool held_ = false;
};

}  // namespace eng
