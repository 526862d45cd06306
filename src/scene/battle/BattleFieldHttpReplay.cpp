// The end of a replayed arena fight: its own window, to watch the record again or go back to
// the arena record list. Nothing is reported.
#include "common/ToolFuncs/AudioMgr.h"
#include "engine/director/Director.h"
#include "scene/BattleFieldScene.h"
#include "scene/battle/BattleFieldHelper.h"
#include "scene/battle/BattleFieldHttp.h"
#include "scene/battle/BattleWidgets.h"

namespace BattleFieldHttp {

namespace {

constexpr const char* kLayout = "resource/attack_pvp_result.json";
constexpr int kWindowZ = 100;

// The record from its first roll: the new battle scene takes the finished one's place, so
// watching again and again never piles scenes up under it.
void restart(const BattleCtorTablePtr& table, const std::shared_ptr<const BattleHeroLists>& lists) {
  auto layer = BattleFieldScene::new_(table, std::nullopt, lists);
  if (auto* director = eng::Director::getInstance(); director && layer && layer->mScene)
    director->replaceScene(eng::Ptr<eng::Scene>(layer->mScene));
}

}  // namespace

void createReplayWindow() {
  State& s = state();
  if (!s.mLayer || !s.ctorTable) return;
  eng::Ptr<eng::Node> window = BattleWidgets::load(kLayout);
  if (!window) return;
  s.mLayer->addChild(window, kWindowZ);
  BattleCtorTablePtr table = s.ctorTable;
  std::shared_ptr<const BattleHeroLists> lists = s.oldHeroList;
  if (auto* again = BattleWidgets::find(window.get(), "Button_restart"))
    BattleWidgets::addTouchEventListener(again, [table, lists](eng::Node*, BattleWidgets::Touch phase) {
      if (phase == BattleWidgets::Touch::Ended) restart(table, lists);
    });
  if (auto* back = BattleWidgets::find(window.get(), "Button_back"))
    BattleWidgets::addTouchEventListener(back, [](eng::Node*, BattleWidgets::Touch phase) {
      if (phase != BattleWidgets::Touch::Ended) return;
      BattleFieldHelper::CancelBattle();
      AudioMgr::playMusic("Background1");
    });
}

}  // namespace BattleFieldHttp
