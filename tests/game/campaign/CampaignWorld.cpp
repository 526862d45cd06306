// The campaign tests' client.
#include "tests/game/campaign/CampaignWorld.h"

#include <stdexcept>

#include "Layer/Index/PointsLayer.h"
#include "common/PlayerMgr.h"
#include "lib/Data.h"
#include "tests/game/support/Probes.h"

namespace campaigntest {

using nlohmann::json;

// The user record, the line-up queue and the hero table are static and outlive one test's client,
// so each client sets them anew. Without this a line-up left by an earlier test would be kept by
// the next one.
CampaignWorld::CampaignWorld(const json& user) {
  net_ = &world_.record();
  json record = {{"Level", 10}, {"Exp", 0}, {"Gold", 500}, {"YB", 100}, {"Power", 50}, {"HLevel_max", 30},
                 {"MaxIns", 1}, {"MaxClass", 0}, {"MaxJIns", 1}, {"MaxJClass", 0}};
  // The given fields are laid over the defaults key by key: {"MaxIns", 2} replaces that one value
  // and leaves Level at 10.
  for (const auto& [k, v] : user.items()) record[k] = v;
  Data::setUserList(record);
  PlayerMgr::getInstance().initPackage();
  PlayerMgr::getInstance().initHeroList();
  PointsLayer::getQueue().clear();
  PointsLayer::resetHeroDataTable();
}

eng::Node* CampaignWorld::scene() { return Data::mScene.get(); }

void CampaignWorld::ownHeroes(const std::vector<int64_t>& ids) {
  json heroes = json::array();
  int site = 0;
  // Sites count from 1 in the order of the ids, so the second id gets "a" 2.
  for (int64_t id : ids) heroes.push_back({{"Id", id}, {"a", ++site}, {"b", 3}, {"c", 0}, {"d", 10}, {"g", 2}, {"i", 1}});
  PlayerMgr::getInstance().setHeroList(heroes);
}

void CampaignWorld::holdChapter(int family, int chapter, int stages, const json& stars) {
  json a = json::object();
  // Stages are keyed by their number as text, "1" up to the count.
  for (int k = 1; k <= stages; ++k) a[std::to_string(k)] = json::object();
  Data::setPointsList(family, {{"Type", family}, {"i", chapter}, {"a", a}, {"r", stars}});
}

eng::Node* CampaignWorld::find(eng::Node* root, const std::string& name) {
  // A null root counts as a missing widget. As find throws and never returns null, callers use its
  // result unchecked.
  eng::Node* w = root ? root->findDescendant(name) : nullptr;
  if (!w) throw std::runtime_error("no widget " + name);
  return w;
}

void CampaignWorld::tap(eng::Node* root, const std::string& name) {
  eng::Rect box = find(root, name)->getWorldBoundingBox();
  world_.tap({box.midX(), box.midY()});
  world_.step(2);
}

std::vector<std::string> CampaignWorld::toasts() { return gametest::toastTexts(scene()); }

std::vector<int> CampaignWorld::commands() {
  std::vector<int> out;
  for (const auto& e : net_->sent()) out.push_back(e.c);
  return out;
}

}  // namespace campaigntest
