// The battle's widget operations on the engine's widgets and layout cache; the floating life
// bars over the units are bar-type progress timers and take a percent the same way.
#include "scene/battle/BattleWidgets.h"

#include "engine/base/Log.h"
#include "engine/layout/LayoutCache.h"
#include "engine/sprite/ProgressTimer.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"
#include "engine/ui/TextBMFont.h"
#include "engine/ui/Widget.h"

namespace BattleWidgets {

eng::Ptr<eng::Node> load(const std::string& path) {
  auto root = eng::layout::LayoutCache::getInstance().widgetFromFile(path);
  // The failure is logged once here with the path; callers only have to check for null.
  if (!root) eng::log::error("layout " + path + " could not be built");
  return root;
}

eng::Node* findOptional(eng::Node* root, std::string_view name) {
  if (!root) return nullptr;
  // The root itself may be the widget asked for, so it is compared before its descendants.
  if (root->getName() == name) return root;
  return root->findDescendant(name);
}

eng::Node* find(eng::Node* root, std::string_view name) {
  // A null root gives null without a log line: when it came from load, the failure was logged
  // there, and a line for each widget looked up would only bury it.
  if (!root) return nullptr;
  eng::Node* n = findOptional(root, name);
  if (!n) eng::log::error("layout widget \"" + std::string(name) + "\" is missing");
  return n;
}

void setText(eng::Node* label, const std::string& text) {
  // The label classes take text through separate setString methods, so the cast picks the class. A
  // null label fails each cast and is ignored, which lets the result of find be passed in
  // unchecked.
  if (auto* t = dynamic_cast<eng::ui::Text*>(label))
    t->setString(text);
  else if (auto* a = dynamic_cast<eng::ui::TextAtlas*>(label))
    a->setString(text);
  else if (auto* b = dynamic_cast<eng::ui::TextBMFont*>(label))
    b->setString(text);
}

void setPercent(eng::Node* bar, double percent) {
  if (auto* b = dynamic_cast<eng::ui::LoadingBar*>(bar))
    b->setPercent(percent);
  else if (auto* t = dynamic_cast<eng::ProgressTimer*>(bar))
    t->setPercentage(percent);
}

double getPercent(eng::Node* bar) {
  if (auto* b = dynamic_cast<eng::ui::LoadingBar*>(bar)) return b->getPercent();
  if (auto* t = dynamic_cast<eng::ProgressTimer*>(bar)) return t->getPercentage();
  // Null and nodes that are no bar also read as 0, so a caller cannot tell them from an empty bar.
  return 0;
}

void loadTexture(eng::Node* widget, const std::string& picture) {
  // A button takes a set of pictures where an image view takes one, so the same picture is passed
  // for its first two states.
  if (auto* b = dynamic_cast<eng::ui::Button*>(widget))
    b->loadTextures(picture, picture, "");
  else if (auto* i = dynamic_cast<eng::ui::ImageView*>(widget))
    i->loadTexture(picture);
}

void addTouchEventListener(eng::Node* widget, TouchHandler handler) {
  auto* w = dynamic_cast<eng::ui::Widget*>(widget);
  if (!w) return;
  // Adding a handler also switches touch on, even for a widget disabled before; a button that must
  // start disabled needs setTouchEnabled(false) after this call.
  w->setTouchEnabled(true);
  // The handler moves into the listener and outlives this call, so whatever it captures must stay
  // valid for as long as the widget can be touched.
  w->addTouchEventListener([handler = std::move(handler)](eng::ui::Widget* sender,
                                                          eng::ui::TouchEventType type) {
    switch (type) {
      case eng::ui::TouchEventType::Began: handler(sender, Touch::Began); break;
      case eng::ui::TouchEventType::Ended: handler(sender, Touch::Ended); break;
      case eng::ui::TouchEventType::Canceled: handler(sender, Touch::Cancelled); break;
      // Moves are dropped, as Touch has no phase for them.
      case eng::ui::TouchEventType::Moved: break;
    }
  });
}

void setTouchEnabled(eng::Node* widget, bool enabled) {
  if (auto* w = dynamic_cast<eng::ui::Widget*>(widget)) w->setTouchEnabled(enabled);
}

bool isTouchEnabled(eng::Node* widget) {
  auto* w = dynamic_cast<eng::ui::Widget*>(widget);
  // Null and nodes that are not widgets count as not touchable.
  return w && w->isTouchEnabled();
}

}  // namespace BattleWidgets
