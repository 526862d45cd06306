// The arena tests' client: a campaign world with three owned heroes, an arena state to open the
// arena from, and probes of its widgets.
#pragma once

#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Layer/Alert/ConfirmAlert.h"
#include "Layer/Index/PvpLayer.h"
#include "lib/Data.h"
#include "tests/game/campaign/CampaignWorld.h"
#include "tests/game/support/Probes.h"

namespace arenatest {

using nlohmann::json;

// Capa and the name both follow from the uid, so opponent 12 has 1012 and can be told from the
// others in any text on the screen.
inline json opponent(int uid, int rank) {
  return {{"UId", uid}, {"Rank", rank}, {"Capa", 1000 + uid}, {"Level", 30}, {"Name", "对手" + std::to_string(uid)},
          {"HeadId", 101020}};
}

inline json state(json extra = json::object()) {
  json s = {{"Team", json::array({101020, 102020, 103020})},
            {"FTeam", json::array({101020})},
            {"Capa", 4321},
            {"Rank", 2001},
            {"Times", 5},
            {"Time", 0},
            {"BNum", 0},
            {"OUser", json::array({opponent(11, 1500), opponent(12, 1600), opponent(13, 1700), opponent(14, 1900)})},
            {"State", 0},
            {"DFB", 0},
            {"BYB", 50}};
  // A key is replaced whole, not merged: an extra OUser of one opponent leaves one, not five.
  // Unknown keys are added.
  for (const auto& [k, v] : extra.items()) s[k] = v;
  return s;
}

class Arena : public ::testing::Test {
 protected:
  // The owned heroes are the same three that state() puts in Team, so the line-up can be filled
  // from them.
  Arena() : w(json{{"Level", 20}, {"YB", 1000}}) { w.ownHeroes({101020, 102020, 103020}); }

  // The screen takes no argument; its state goes through Data::PvpList, which must therefore be
  // set before new_().
  PvpLayer* open(const json& s = state()) {
    Data::PvpList = s;
    PvpLayer::new_();
    w.world().step(2);
    return PvpLayer::current();
  }
  eng::Node* at(const std::string& name) { return w.find(PvpLayer::current(), name); }
  // A missing widget and a hidden one both count as not shown.
  bool shown(const std::string& name) {
    eng::Node* n = PvpLayer::current()->findDescendant(name);
    return n && n->isVisible();
  }
  std::string text(eng::Node* root, const std::string& name) {
    return gametest::allTextUnder(w.find(root, name));
  }
  // The last child is the newest alert; null when none is open.
  ConfirmAlert* confirm() {
    auto all = gametest::childrenOf<ConfirmAlert>(Data::mScene.get());
    return all.empty() ? nullptr : all.back();
  }
  std::string confirmText() {
    ConfirmAlert* c = confirm();
    return c ? gametest::allTextUnder(c->m_widget.get()) : "";
  }
  // Call this only while an alert is open, since confirm() is used without a null check.
  void accept() {
    w.world().runFor(0.35);
    w.tap(confirm()->m_widget.get(), "Confirm_Btn");
    w.world().runFor(0.5);
  }
  // Keeps the order of sending and gives an empty list when the command was never sent.
  std::vector<gametest::Envelope> sent(int c) {
    std::vector<gametest::Envelope> out;
    for (const auto& e : w.net().sent())
      if (e.c == c) out.push_back(e);
    return out;
  }

  campaigntest::CampaignWorld w;
};

}  // namespace arenatest
