// The buy-silver and buy-stamina windows; for now an empty window of the right name and place.
#include "scene/index/IndexHelper.h"

#include "engine/node/Scene.h"

namespace IndexHelper {

namespace {
void openWindow(eng::Node* parent, const char* name) {
  if (!parent) return;
  auto window = eng::Layer::create();
  window->setName(name);
  parent->addChild(window, kWindowZ);
}
}  // namespace

void exchange_gold(eng::Node* parent, std::function<void()> callback) {
  (void)callback;
  openWindow(parent, "exchange_gold");
}

void exchange_power(eng::Node* parent) { openWindow(parent, "exchange_power"); }

}  // namespace IndexHelper
