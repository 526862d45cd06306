// Scenes and layers take the design size.
#include "engine/node/Scene.h"

#include "engine/director/Director.h"

namespace eng {

namespace {
Size designSize() {
  if (auto* d = Director::getInstance()) return d->getWinSize();
  return {1136, 640};
}
}  // namespace

Scene::Scene() {
  isScene_ = true;
  setContentSize(designSize());
}
Layer::Layer() { setContentSize(designSize()); }

}  // namespace eng
