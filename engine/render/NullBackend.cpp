// The null backend.
#include "engine/render/Backend.h"
#include "engine/render/RenderContext.h"
#include "engine/node/Scene.h"

namespace eng {

// Simulation mode skips the visit and leaves the last count alone; otherwise the base context
// counts without drawing.
void NullBackend::render(Scene* scene, Director&) {
  if (mode_ == Mode::Simulation) return;
  RenderContext ctx;
  if (scene) scene->visit(ctx, Affine::identity());
  lastDrawn_ = ctx.drawnNodes;
}

}  // namespace eng
