// The workshop tests' world.
#include "tests/game/workshop/WorkshopWorld.h"

#include "Layer/Talisman/TalismanMgr.h"
#include "common/NavigationMgr.h"
#include "common/PlayerMgr.h"
#include "engine/particles/ParticleConfig.h"
#include "engine/texture/SpriteFrameCache.h"
#include "engine/ui/Text.h"
#include "lib/Data.h"
#include "tests/game/support/Probes.h"

namespace workshoptest {

// Builds hero and talisman records, stores them in the models as an account, and drives screens by
// node name. A test calls login before it opens a screen, since the screens read PlayerMgr, and
// then taps and reads labels through the helpers here. The builders return plain json, so the same
// record can serve as login data or as a server reply. Keys in extra are written last and replace
// the defaults of the same name.
json owned(int id, int star, int lv, int totalClass, json extra) {
  json r = {{"Id", id}, {"a", 0}, {"b", star}, {"c", 0}, {"d", lv}, {"g", totalClass}, {"i", 1},
            {"e", {{"1", 1}, {"2", 0}, {"3", 0}}}};
  for (auto it = extra.begin(); it != extra.end(); ++it) r[it.key()] = it.value();
  return r;
}

json talisman(int uq, int id, int lv, int exp, int colour, int wearer, const std::string& skill) {
  return {{"uq", uq}, {"Id", id}, {"hid", wearer}, {"l", lv}, {"exp", exp}, {"c", colour}, {"add", 0}, {"s", skill}};
}

// The base class is built before net, so record() can be called here to bind the reference.
WorkshopWorld::WorkshopWorld() : net(record()) {
  auto& frames = eng::SpriteFrameCache::getInstance();
  for (const char* sheet : {"role", "equip", "prop", "talisman", "skill"})
    frames.addSpriteFramesWithFile(std::string("res/resource/images/small/") + sheet + ".plist");
}

// These singletons outlive a world, so they are dropped here to keep one test's state out of the
// next.
WorkshopWorld::~WorkshopWorld() {
  NavigationMgr::destroyInstance();
  TalismanMgr::destroyInstance();
  eng::ParticleConfigCache::destroyInstance();
}

void WorkshopWorld::login(const json& heroes, const json& bag, const json& talismans, const json& pieces,
                          const json& user) {
  // Keys in user replace these defaults: {"Gold", 1000} leaves Level at 40 and YB at 1000.
  json u = {{"Level", 40}, {"Gold", 100000}, {"YB", 1000}};
  u.update(user);
  Data::setUserList(u);
  PlayerMgr& model = PlayerMgr::getInstance();
  model.setPackage(bag);
  model.setHeroList(heroes);
  model.setTalismanList(talismans);
  model.setTalismanPieces(pieces);
}

// Aims at the middle of the node's content box. The node must exist.
void WorkshopWorld::tapOn(eng::Node* node) {
  const eng::Size& s = node->getContentSize();
  tap(node->convertToWorldSpace({s.width / 2, s.height / 2}));
}

eng::ui::Widget* WorkshopWorld::widget(eng::Node* root, const std::string& name) {
  return dynamic_cast<eng::ui::Widget*>(root->findDescendant(name));
}

std::string WorkshopWorld::textOf(eng::Node* root, const std::string& name) {
  auto* t = dynamic_cast<eng::ui::Text*>(root->findDescendant(name));
  // A missing label gives a text such as "<no Price_Label>", so a failed comparison names what was
  // not found.
  return t ? t->getString() : std::string("<no " + name + ">");
}

std::string WorkshopWorld::screenshot(const std::string& name) {
  std::string folder = std::string(GAME_BINARY_DIR) + "/tests/game/workshop/screenshots";
  return gametest::saveScreenshot(scene(), director(), folder, name);
}

std::vector<std::string> WorkshopWorld::toasts() { return gametest::toastTexts(scene()); }

}  // namespace workshoptest
