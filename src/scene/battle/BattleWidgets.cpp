// Battle layout widgets on engine nodes: a picture node that may be a button, a bar, and the
// reader that builds them from the layout's JSON.
#include "scene/battle/BattleWidgets.h"

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/input/TouchListener.h"
#include "engine/sprite/LayerColor.h"
#include "engine/sprite/ProgressTimer.h"
#include "engine/sprite/Sprite.h"

namespace BattleWidgets {

namespace {

using nlohmann::json;

// A panel, picture or button: a sprite that may have no picture, and its touch switch.
class Widget : public eng::Sprite {
 public:
  TouchHandler handler;
  bool touchEnabled = false;
  eng::Ptr<eng::TouchListener> listener;
};

class Bar : public eng::ProgressTimer {};

bool inside(eng::Node* node, const eng::Vec2& p) {
  return node->getWorldBoundingBox().containsPoint(p);
}

void listen(Widget* w) {
  if (w->listener) return;
  auto l = eng::TouchListener::create();
  l->setSwallowTouches(true);
  l->onTouchBegan = [w](const eng::Touch& t) {
    if (!w->touchEnabled || !w->handler || !w->isVisibleInTree() || !inside(w, t.location))
      return false;
    eng::Ptr<eng::Node> keep(w);
    w->handler(w, Touch::Began);
    return true;
  };
  l->onTouchEnded = [w](const eng::Touch& t) {
    if (!w->handler) return;
    eng::Ptr<eng::Node> keep(w);
    w->handler(w, inside(w, t.location) ? Touch::Ended : Touch::Cancelled);
  };
  l->onTouchCancelled = [w](const eng::Touch&) {
    if (!w->handler) return;
    eng::Ptr<eng::Node> keep(w);
    w->handler(w, Touch::Cancelled);
  };
  w->listener = l;
  w->addTouchListener(l);
}

double num(const json& j, const char* key, double fallback) {
  auto it = j.find(key);
  return it != j.end() && it->is_number() ? it->get<double>() : fallback;
}

eng::Ptr<eng::Node> build(const json& j, const std::string& path) {
  if (!j.is_object()) throw std::runtime_error("a widget is not an object");
  std::string type = j.value("type", "Panel");
  std::string picture = j.value("picture", "");
  eng::Ptr<eng::Node> node;
  if (type == "LoadingBar") {
    auto bar = eng::make<Bar>();
    bar->setSprite(eng::Sprite::create(picture));
    bar->setPercentage(num(j, "percent", 100));
    node = bar;
  } else if (type == "Panel" || type == "ImageView" || type == "Button") {
    auto w = eng::make<Widget>();
    if (!picture.empty()) w->setTexture(picture);
    if (type == "Button") {
      w->touchEnabled = j.value("touch", true);
      listen(w.get());
    }
    node = w;
    if (auto c = j.find("colour"); c != j.end() && c->is_array() && c->size() == 4) {
      auto fill = eng::LayerColor::create(
          {c->at(0).get<uint8_t>(), c->at(1).get<uint8_t>(), c->at(2).get<uint8_t>(),
           c->at(3).get<uint8_t>()},
          num(j, "width", 0), num(j, "height", 0));
      w->addChild(fill, -1);
    }
  } else {
    throw std::runtime_error("unknown widget type \"" + type + "\"");
  }
  node->setName(j.value("name", ""));
  if (j.contains("width") || j.contains("height"))
    node->setContentSize({num(j, "width", node->getContentSize().width),
                          num(j, "height", node->getContentSize().height)});
  if (auto a = j.find("anchor"); a != j.end() && a->is_array() && a->size() == 2)
    node->setAnchorPoint({a->at(0).get<double>(), a->at(1).get<double>()});
  else
    node->setAnchorPoint({0, 0});
  node->setPosition(num(j, "x", 0), num(j, "y", 0));
  node->setScale(num(j, "scale", 1));
  node->setVisible(j.value("visible", true));
  if (j.contains("tag")) node->setTag(j["tag"].get<int>());
  if (auto kids = j.find("children"); kids != j.end()) {
    if (!kids->is_array()) throw std::runtime_error("children is not a list");
    for (const json& k : *kids) node->addChild(build(k, path), static_cast<int>(num(k, "z", 0)));
  }
  return node;
}

}  // namespace

eng::Ptr<eng::Node> load(const std::string& path) {
  auto* director = eng::Director::getInstance();
  std::optional<std::string> text = director ? director->fileUtils().getStringFromFile(path)
                                             : std::nullopt;
  if (!text) {
    eng::log::error("layout " + path + " cannot be read");
    return nullptr;
  }
  try {
    return build(json::parse(*text), path);
  } catch (const std::exception& e) {
    eng::log::error("layout " + path + ": " + e.what());
    return nullptr;
  }
}

eng::Node* findOptional(eng::Node* root, std::string_view name) {
  if (!root) return nullptr;
  if (root->getName() == name) return root;
  return root->findDescendant(name);
}

eng::Node* find(eng::Node* root, std::string_view name) {
  if (!root) return nullptr;
  eng::Node* n = findOptional(root, name);
  if (!n) eng::log::error("layout widget \"" + std::string(name) + "\" is missing");
  return n;
}

void setPercent(eng::Node* bar, double percent) {
  if (auto* b = dynamic_cast<eng::ProgressTimer*>(bar)) b->setPercentage(percent);
}

double getPercent(eng::Node* bar) {
  auto* b = dynamic_cast<eng::ProgressTimer*>(bar);
  return b ? b->getPercentage() : 0;
}

void loadTexture(eng::Node* widget, const std::string& picture) {
  if (auto* s = dynamic_cast<eng::Sprite*>(widget)) {
    eng::Size keep = s->getContentSize();
    s->setTexture(picture);
    if (keep.width > 0 && keep.height > 0) s->setContentSize(keep);
  }
}

void addTouchEventListener(eng::Node* widget, TouchHandler handler) {
  auto* w = dynamic_cast<Widget*>(widget);
  if (!w) return;
  w->handler = std::move(handler);
  w->touchEnabled = true;
  listen(w);
}

void setTouchEnabled(eng::Node* widget, bool enabled) {
  if (auto* w = dynamic_cast<Widget*>(widget)) w->touchEnabled = enabled;
}

bool isTouchEnabled(eng::Node* widget) {
  auto* w = dynamic_cast<Widget*>(widget);
  return w && w->touchEnabled;
}

}  // namespace BattleWidgets
