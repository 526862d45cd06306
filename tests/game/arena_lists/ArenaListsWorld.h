// A world for the arena's list views: the toolkit's runtime with a recording transport and the
// arena layout on the running scene, which the views are laid onto.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/ui/Widget.h"
#include "tests/game/support/RecordingTransport.h"
#include "tests/game/uikit/UikitWorld.h"

namespace arenatest {

class ArenaListsWorld : public uikit::UikitWorld {
 public:
  ArenaListsWorld();

  gametest::RecordingTransport& net;
  eng::Ptr<eng::ui::Widget> arena;  // "pvp.json" on the scene at z 5

  std::vector<std::string> toasts();
  std::vector<gametest::Envelope> sent(int c);
  // The text of a Text or TextAtlas widget named under root, or under a view layer's layout ("" when
  // absent).
  static std::string textOf(eng::Node* root, const std::string& name);
  // The picture an ImageView named under root shows.
  static std::string pictureOf(eng::Node* root, const std::string& name);
};

}  // namespace arenatest
