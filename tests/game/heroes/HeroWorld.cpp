// The hero tests' world.
#include "tests/game/heroes/HeroWorld.h"

#include "Layer/Alert/ConfirmAlert.h"
#include "common/NavigationMgr.h"
#include "common/PlayerMgr.h"
#include "engine/texture/SpriteFrameCache.h"
#include "lib/Data.h"
#include "tests/game/support/Probes.h"

namespace herotest {

// Builds hero records and a logged-in player for the hero tests, and acts on the screens with taps
// at the middle of a node. The icon sheets are loaded when the world is made, before a screen can
// ask for their frames; login() then fills Data and PlayerMgr, which has to happen before a screen
// reads them.
json owned(int id, int star, int lv, int totalClass, json extra) {
  json r = {{"Id", id}, {"a", 0}, {"b", star}, {"c", 0}, {"d", lv}, {"g", totalClass}, {"i", 1},
            {"e", {{"1", 1}, {"2", 0}, {"3", 0}}}};
  for (auto it = extra.begin(); it != extra.end(); ++it) r[it.key()] = it.value();
  return r;
}

json allWorn() {
  json f = json::object();
  for (int i = 1; i <= 6; ++i) f[std::to_string(i)] = {{"L", 0}, {"E", 0}};
  return f;
}

HeroWorld::HeroWorld() : net(record()) {
  auto& frames = eng::SpriteFrameCache::getInstance();
  for (const char* sheet : {"role", "equip", "prop", "talisman", "skill"})
    frames.addSpriteFramesWithFile(std::string("res/resource/images/small/") + sheet + ".plist");
}

// The navigation manager is a singleton and would otherwise carry its state into the next test.
HeroWorld::~HeroWorld() { NavigationMgr::destroyInstance(); }

void HeroWorld::login(const json& heroes, const json& bag, const json& user) {
  json u = {{"Level", 40}, {"Gold", 100000}, {"YB", 1000}, {"SkillPoint", 5}, {"SkillTime", 300}, {"SkillCost", 50}};
  // Keys given by the test win over the defaults: {"Level", 5} replaces 40 and leaves Gold at
  // 100000.
  u.update(user);
  Data::setUserList(u);
  // A player past the whole tutorial: no step covers the hero screens.
  Data::setGuide({{"done", 75}, {"ty", 6}, {"data", R"({"complete":{"76":1,"80":1,"82":1},"detail":{}})"}});
  PlayerMgr::getInstance().setPackage(bag);
  PlayerMgr::getInstance().setHeroList(heroes);
}

void HeroWorld::tapOn(eng::Node* node) {
  const eng::Size& s = node->getContentSize();
  tap(node->convertToWorldSpace({s.width / 2, s.height / 2}));
}

// The first wait lets the dialog finish opening so that it takes the tap. Without a dialog nothing
// is tapped, and both waits still run.
void HeroWorld::confirm() {
  runFor(0.35);
  for (const auto& c : scene()->getChildren())
    if (auto* dialog = dynamic_cast<ConfirmAlert*>(c.get())) {
      tapOn(dialog->findDescendant("Confirm_Btn"));
      // The tap can change the child list that this loop walks, so the loop ends at once.
      break;
    }
  runFor(0.4);
}

eng::ui::Widget* HeroWorld::widget(eng::Node* root, const std::string& name) {
  return dynamic_cast<eng::ui::Widget*>(root->findDescendant(name));
}

std::string HeroWorld::screenshot(const std::string& name) {
  std::string folder = std::string(GAME_BINARY_DIR) + "/tests/game/heroes/screenshots";
  return gametest::saveScreenshot(scene(), director(), folder, name);
}

}  // namespace herotest
