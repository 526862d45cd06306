// The helper's state by wave, the recorded rolls and the end of a wave; targets, damage, the
// exchange, big attacks, statuses and the tutorial hooks have files of their own.
#include "scene/battle/BattleFieldAttackHelper.h"

#include "common/DelayCall.h"
#include "engine/base/Log.h"
#include "lib/print.h"
#include "scene/BattleFieldScene.h"
#include "scene/battle/BattleFieldAttack.h"
#include "scene/battle/BattleFieldHttp.h"
#include "scene/battle/BattleHitLog.h"
#include "scene/battle/BattleWidgets.h"

namespace BattleFieldAttackHelper {

State& state() {
  static State s;
  return s;
}

void setList(const eng::Ptr<eng::Node>& layer, const BattleHeroListPtr& heroList,
             const BattleSetupTable& setup) {
  State& s = state();
  reverseLeftChanges();
  if (setup.ctorTable && setup.ctorTable->step <= 1) BattleHitLog::hits().clear();
  s.HeroList = heroList;
  s.mLayer = layer;
  s.m_chestRate = setup.m_chestRate;
  s.gameEnd = setup.gameEnd;
  s.ctorTable = setup.ctorTable;
  s.uiLayer = setup.uiLayer;
  s.Label_gold = setup.Label_gold;
  s.Label_chest = setup.Label_chest;
  s.autoAttack = setup.autoAttack;
  s.m_Gold = setup.m_Gold;
  s.m_Chest = setup.m_Chest;
  s.PointXY = setup.PointXY;
  s.heroDiffSize = setup.heroDiffSize;
  s.beforeAfterSpace = setup.beforeAfterSpace;
  s.GuideBigAttack = false;
  s.GuideSprite = nullptr;
  s.fullSendBigAttack = false;
  s.GuideStatus = 0;
  s.GuideTalkDone = false;
  s.last_use_bigAttackId.reset();
  s.layerColor = nullptr;
}

void setAuto(int flag) { state().autoAttack = flag; }

void setGameEnd(int value) { state().gameEnd = value; }

std::optional<std::pair<int, int>> locate(const BattleUnit& unit) {
  const auto& list = state().HeroList;
  if (!list) return std::nullopt;
  for (int side = 1; side <= 2; ++side)
    for (int i = 1; i <= list->count(side); ++i)
      if (list->at(side, i) == &unit) return std::make_pair(side, i);
  return std::nullopt;
}

eng::Node* hudWidget(const std::string& prefix, int index) {
  return BattleWidgets::find(state().uiLayer.get(), prefix + std::to_string(index));
}

namespace {

// An entry of the older record form keeps one flat list of damage factors, read with a counter
// of its own (key 0 of pvpRandTimes, so a wave start clears it with the others).
const nlohmann::json* flatFactors(const BattleUnit& unit) {
  if (!unit.extra.is_object()) return nullptr;
  auto it = unit.extra.find("randTable");
  if (it == unit.extra.end() || !it->is_array() || it->empty() || !it->front().is_number())
    return nullptr;
  return &*it;
}

}  // namespace

int rollRecorded(BattleUnit& unit, int list, int fresh) {
  if (list < 1 || list > 6) return fresh;
  auto& values = unit.randTable[static_cast<size_t>(list) - 1];
  const auto& t = state().ctorTable;
  if (!(t && t->pvpRecord == 1)) {
    values.push_back(fresh);
    return fresh;
  }
  if (const nlohmann::json* flat = flatFactors(unit)) {
    // Only damage factors were kept in that form; the other rolls are drawn afresh.
    if (list != 1) return fresh;
    int& next = unit.pvpRandTimes[0];
    if (next < 1) next = 1;
    const int p = next++;
    const auto& v = static_cast<size_t>(p) <= flat->size() ? (*flat)[static_cast<size_t>(p) - 1]
                                                           : nlohmann::json();
    if (v.is_number_integer()) return v.get<int>();
    eng::log::warn(std::to_string(unit.Id) + " 旧回放随机数出错了 " + std::to_string(p));
    return fresh;
  }
  int& next = unit.pvpRandTimes[list];
  if (next < 1) next = 1;
  const int p = next++;
  if (static_cast<size_t>(p) <= values.size()) return values[static_cast<size_t>(p) - 1];
  eng::log::warn(std::to_string(unit.Id) + " 回放随机数 " + std::to_string(list) + " 出错了 " +
                 std::to_string(p));
  return fresh;
}

void isGameEnd() {
  State& s = state();
  if (s.gameEnd > 0 || !s.HeroList) return;
  auto anyAlive = [&](int side) {
    for (const auto& u : s.HeroList->side(side))
      if (u->blood > 0) return true;
    return false;
  };
  if (!anyAlive(1))
    s.gameEnd = 2;
  else if (!anyAlive(2))
    s.gameEnd = 1;
  else
    return;
  setGameResultData(s.gameEnd);
}

void setGameResultData(int value) {
  State& s = state();
  s.gameEnd = value;
  BattleFieldAttack::setGameEnd(value);
  BattleFieldScene::setGameEnd(value, s.m_Gold, s.m_Chest);
  BattleFieldHttp::setGameEnd(value);
  DelayCall::after(s.mLayer.get(), 0.1, [] { BattleFieldHttp::createGameResult(); });
}

}  // namespace BattleFieldAttackHelper
