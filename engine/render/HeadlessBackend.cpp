// The headless backend.
#include "engine/render/HeadlessBackend.h"

#include <algorithm>
#include <cmath>

#include "engine/director/Director.h"
#include "engine/node/Scene.h"

namespace eng {

HeadlessBackend::HeadlessBackend(Size designSize) { ensureSize(designSize); }

// Rebuilds only when the rounded size changes. The compositor holds a reference to the canvas, so
// it is destroyed before the canvas is replaced and then made again on the new one, with an empty
// filtered-picture cache.
void HeadlessBackend::ensureSize(const Size& design) {
  int w = static_cast<int>(std::lround(design.width)), h = static_cast<int>(std::lround(design.height));
  if (canvas_ && canvas_->width() == w && canvas_->height() == h) return;
  compositor_.reset();
  canvas_ = std::make_unique<Canvas>(w, h);
  compositor_ = std::make_unique<Compositor>(*canvas_);
}

void HeadlessBackend::render(Scene* scene, Director& director) {
  if (held_) return;
  ensureSize(director.getWinSize());
  compositor_->beginFrame(clear_);
  if (scene) scene->visit(*compositor_, Affine::identity());
  compositor_->endFrame();
  lastDrawn_ = compositor_->drawnNodes;
  lastComposites_ = compositor_->composites();
  // Counts frames, not checkers: three checkers in one frame add one.
  if (compositor_->placeholderDraws() > 0) ++placeholderFrames_;
}

bool HeadlessBackend::isFlat() const {
  const uint32_t* p = canvas_->data();
  const size_t n = static_cast<size_t>(canvas_->width()) * canvas_->height();
  // Alpha is compared too. Reading p[0] needs a canvas of at least one pixel.
  return std::all_of(p, p + n, [first = p[0]](uint32_t v) { return v == first; });
}

}  // namespace eng
