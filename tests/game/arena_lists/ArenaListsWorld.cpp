// The arena list views' test world.
#include "tests/game/arena_lists/ArenaListsWorld.h"

#include "Layer/Alert/AlertLayout.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"
#include "lib/Data.h"
#include "tests/game/support/Probes.h"

namespace arenatest {

// Builds the running world that the arena list tests share, with the recording transport bound
// first, then the layout loaded and put on the scene, and one step run before a view is laid on
// it. The helpers read results back: toasts, requests filtered by command, and the text or picture
// of a named widget.
ArenaListsWorld::ArenaListsWorld() : net(record()), arena(AlertLayout::load("pvp.json")) {
  scene()->addChild(arena, 5);
  step();
}

std::vector<std::string> ArenaListsWorld::toasts() { return gametest::toastTexts(Data::mScene.get()); }

std::vector<gametest::Envelope> ArenaListsWorld::sent(int c) {
  std::vector<gametest::Envelope> out;
  for (const auto& e : net.sent())
    if (e.c == c) out.push_back(e);
  return out;
}

namespace {

// The widget to search from: the node itself, or the first widget child of a view layer.
eng::ui::Widget* widgetOf(eng::Node* root) {
  // A null root falls through to null, which the readers below turn into an empty string.
  if (auto* w = dynamic_cast<eng::ui::Widget*>(root)) return w;
  if (root)
    for (const auto& c : root->getChildren())
      if (auto* w = dynamic_cast<eng::ui::Widget*>(c.get())) return w;
  return nullptr;
}

}  // namespace

std::string ArenaListsWorld::textOf(eng::Node* root, const std::string& name) {
  auto* w = widgetOf(root);
  if (!w) return "";
  // Text is tried before TextAtlas. A missing widget reads the same as an empty one, so a test
  // that must tell them apart looks the widget up itself.
  if (auto* t = w->findOptional<eng::ui::Text>(name)) return t->getString();
  if (auto* a = w->findOptional<eng::ui::TextAtlas>(name)) return a->getString();
  return "";
}

std::string ArenaListsWorld::pictureOf(eng::Node* root, const std::string& name) {
  auto* w = widgetOf(root);
  if (!w) return "";
  auto* image = w->findOptional<eng::ui::ImageView>(name);
  return image ? image->getTextureName() : "";
}

}  // namespace arenatest
