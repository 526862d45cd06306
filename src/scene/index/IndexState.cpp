// The badge table: flag, node and where its dot sits.
#include "scene/index/IndexState.h"

#include <functional>

#include "common/ToolFuncs/AudioMgr.h"
#include "lib/Data.h"
#include "lib/SendHelper.h"
#include "scene/IndexScene.h"
#include "scene/index/IndexHelper.h"

namespace IndexState {

// The name given here is what carriesDot looks for, so a dot made without it would be added again
// at the next refresh.
eng::Ptr<eng::Sprite> createSprite() {
  auto dot = eng::Sprite::create(kRedPoint);
  dot->setName(kDotName);
  return dot;
}

namespace {

using Place = std::function<eng::Vec2(double w, double h)>;

// Looks at direct children only, which is where badge puts the dot.
bool carriesDot(eng::Node* node) {
  for (const auto& child : node->getChildren())
    if (child->getName() == kDotName) return true;
  return false;
}

// Brings one node in line with its flag and can be called again at every refresh: a dot already
// there stays. A null node, from a missing widget or animation, is skipped.
void badge(eng::Node* node, int flag, const Place& at) {
  if (!node) return;
  if (flag != 1) {
    // Clears every child, not just the dot, so a node given to badge should have no other children
    // that must survive.
    node->removeAllChildren();
    return;
  }
  if (carriesDot(node)) return;
  auto dot = createSprite();
  eng::Size size = node->getContentSize();
  dot->setPosition(at(size.width, size.height));
  node->addChild(dot, kDotZ);
}

eng::Node* widget(eng::ui::Widget* root, const char* name) { return root ? root->findOptional(name) : nullptr; }

// Uses find rather than the index operator: the map is const, and a building without an animation
// must give null.
eng::Node* anim(const std::map<std::string, eng::Ptr<eng::SkeletonNode>>& a, const char* key) {
  auto it = a.find(key);
  return it == a.end() ? nullptr : it->second.get();
}

}  // namespace

void create(eng::Node* hubLayer, eng::ui::Widget* root, eng::ui::Widget* dropPanel,
            const std::map<std::string, eng::Ptr<eng::SkeletonNode>>& animations) {
  const Data::StateFlags& s = Data::State;
  // Places are measured from the lower left, so a button of 100 by 80 gets its dot at (85, 65).
  const Place corner = [](double w, double h) { return eng::Vec2{w - 15, h - 15}; };
  badge(widget(dropPanel, "Button_drop_task"), s.GTaskState, corner);
  badge(widget(dropPanel, "Button_drop_task_today"), s.DTaskState, corner);
  badge(widget(root, "Button_signin"), s.QdState, corner);
  // The two animated buildings use fixed points and ignore the node's size.
  badge(anim(animations, "call"), s.ZMState, [](double, double) { return eng::Vec2{85, 85}; });
  badge(anim(animations, "fourbeast"), s.FourBeastState, [](double, double) { return eng::Vec2{105, 85}; });
  badge(widget(root, "Button_mailbox"), s.MailState, [](double w, double h) { return eng::Vec2{w - 45, h - 15}; });
  if (s.MailState == 1) AudioMgr::playEffect("mailbox_new");
  badge(widget(root, "Button_dtfd"), s.DTFDState, [](double w, double h) { return eng::Vec2{w - 65, h - 15}; });
  // Dividing by 1.2 puts the dot at five sixths of the width: 200 on a node 240 wide.
  badge(widget(root, "Button_pvp"), s.DFTState, [](double w, double h) { return eng::Vec2{w / 1.2, h / 2 + 70}; });
  badge(widget(dropPanel, "Button_drop_hero"), s.EquipState, corner);
  badge(widget(root, "Button_activity"), s.ActState, [](double w, double h) { return eng::Vec2{w - 25, h - 25}; });
  if (s.GNewsState == 1) {
    IndexScene* hub = IndexScene::live();
    // The fetch answers later, so the hub seen now is remembered and compared with the live one
    // before its layer is used.
    SendHelper::createNewNotice([hub, hubLayer] {
      // A hub gone meanwhile keeps the notices and starts nothing.
      if (hub && IndexScene::live() == hub && hubLayer == hub) IndexHelper::createScrollNotice(hubLayer);
    });
  }
}

}  // namespace IndexState
