// The friend screens' entry (an empty layer of its name for now).
#include "Layer/Social/FriendMgr.h"

#include "engine/director/Director.h"
#include "engine/node/Scene.h"

namespace FriendMgr {

void jumpTo(int kind) {
  auto* d = eng::Director::getInstance();
  eng::Scene* running = d ? d->getRunningScene() : nullptr;
  if (!running) return;
  auto layer = eng::Layer::create();
  layer->setName("FriendLayer");
  layer->setTag(kind);
  running->addChild(layer, kScreenZ);
}

}  // namespace FriendMgr
