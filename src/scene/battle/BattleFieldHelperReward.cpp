// Rewards after a battle or a sweep: the player's exp, silver and stamina, each line-up hero's
// level by the hero level table, the items, and the result window's exp bars and tips.
#include <algorithm>

#include "Layer/Index/PointsLayer.h"
#include "common/NavigationMgr.h"
#include "common/DataParser.h"
#include "common/FuncType.h"
#include "common/PlayerMgr.h"
#include "common/ToolFuncs/AudioMgr.h"
#include "common/common.h"
#include "conf/HExp.h"
#include "formula/HeroGrowth.h"
#include "conf/hero.h"
#include "common/ToolFuncs/CardInfo.h"
#include "common/ToolFuncs/UIHelper.h"
#include "common/Tools.h"
#include "engine/ui/Text.h"
#include "engine/actions/Actions.h"
#include "engine/layout/LayoutCache.h"
#include "engine/sprite/ProgressTimer.h"
#include "engine/sprite/ProgressTo.h"
#include "lib/Data.h"
#include "scene/battle/BattleFieldConfig.h"
#include "scene/battle/BattleFieldHelper.h"

namespace BattleFieldHelper {

namespace {

// A key that is absent or holds something other than a number counts as 0, so a reply may leave
// fields out.
int64_t intIn(const nlohmann::json& j, const char* key) {
  auto it = j.find(key);
  return it != j.end() && it->is_number() ? it->get<int64_t>() : 0;
}

// The hero panel of a line-up hero: its own unit's place in the battle, so the exp bar lies
// in the panel the window fills for that unit; the line-up place outside a battle (a sweep).
int panelOf(int heroId, int lineUpPlace) {
  const BattleHeroListPtr& units = state().HeroList;
  if (!units) return lineUpPlace;
  for (int i = 1; i <= units->count(1); ++i)
    if (units->at(1, i)->Id == heroId) return i;
  return lineUpPlace;
}

}  // namespace

// A level below 1 comes back unchanged and the gain is dropped. Otherwise one gain may cross
// several levels: going from 4 to 6 gives levelsGained 2.
HeroExpGain heroExpAfter(int lv, int exp, int gain, int levelCap) {
  if (lv < 1) return {lv, exp, 0, false};
  formula::BattleExp r = formula::addBattleExp({lv, exp}, gain, levelCap);
  const int level = static_cast<int>(r.after.level);
  return {level, static_cast<int>(r.after.exp), level - lv, r.capped};
}

// Adds the reply to what the player already has, so a second call with the same reply would credit
// it again. A null layout skips the bars and marks, while the data is still updated.
void ResultReceiveUpdate(const nlohmann::json& reply, eng::Node* layout) {
  if (!reply.is_object()) return;
  const int64_t power = intIn(reply, "Power");
  // New totals are worked out here, not differences. Power is a cost: 100 with a reply of 6
  // becomes 94.
  Data::setUserList({{"Exp", Data::userInt("Exp") + intIn(reply, "Exp")},
                     {"Gold", Data::userInt("Gold") + intIn(reply, "Gold")},
                     {"Power", Data::userInt("Power") - power}});
  const int gain = static_cast<int>(intIn(reply, "HExp"));
  const int cap = static_cast<int>(Data::userInt("HLevel_max"));
  int k = 0;
  for (const auto& idJson : Data::PlayHeroList.is_array() ? Data::PlayHeroList : nlohmann::json::array()) {
    // Counted before the checks below, so a skipped entry still uses up its line-up place and the
    // heroes after it keep theirs.
    ++k;
    if (!idJson.is_number_integer()) continue;
    const int id = idJson.get<int>();
    HeroData* hero = PlayerMgr::getInstance().getHeroData(id);
    if (!hero) continue;
    const int lv = hero->lvOr1();
    HeroExpGain after = heroExpAfter(lv, hero->Exp.value_or(0), gain, cap);
    const int place = panelOf(id, k);
    eng::Node* panel = layout ? layout->findDescendant("Panel_hero" + std::to_string(place)) : nullptr;
    eng::Node* mark = panel ? panel->findDescendant("Image_update_level") : nullptr;
    // Capped with no level gained swaps in the second picture; a hero who did gain a level shows
    // the mark with the picture it already has.
    if (after.capped && after.Lv == lv && mark) {
      BattleWidgets::loadTexture(mark, "res/resource/images/ui/battle/battle_win_update_level2.png");
      mark->setVisible(true);
    }
    if (after.Lv != lv) {
      PointsLayer::resetHeroDataTable();
      if (mark) mark->setVisible(true);
    }
    if (layout) {
      // The bar is measured against the row of the level reached, not the old one. Without a row
      // the full value is 0, which draws an empty bar.
      const auto* row = conf::HExp::row(after.Lv);
      createResultWindowExpAction({layout, place, after.levelsGained, after.Exp, row ? row->HExp : 0});
    }
    // Stored before this method returns, because showWon fills its level labels afterwards from
    // the same hero data.
    PlayerMgr::getInstance().setHeroDataDetail({{"Id", id}, {"Lv", after.Lv}, {"Exp", after.Exp}});
  }
  if (auto things = reply.find("Things"); things != reply.end() && things->is_array()) {
    nlohmann::json items = nlohmann::json::array();
    for (const auto& t : *things) {
      if (!t.is_object()) continue;
      nlohmann::json item = t;
      // The reply's b and c are copied to Id and Num for addReward; the original fields stay in
      // the entry.
      item["Id"] = t.value("b", nlohmann::json());
      item["Num"] = t.value("c", nlohmann::json());
      items.push_back(item);
    }
    PlayerMgr::getInstance().addReward(items);
  }
}

// Each level gained plays as a full 2 s fill, a sound and a reset to 0; a partial fill ends the
// run. The bar starts empty, not at the hero's former exp. With UpLv 1, HExp 30 and UpExp 120 the
// last fill stops at 25 after 0.5 s, 2.5 s in all.
void createResultWindowExpAction(const ExpBar& bar) {
  eng::Node* holder = bar.uiLayer ? bar.uiLayer->findDescendant("Image_hero_exp" + std::to_string(bar.tag)) : nullptr;
  if (!holder) return;
  auto timer = eng::ProgressTimer::create(eng::Sprite::create("res/resource/images/ui/common/exp_pgr_bar_purple.png"));
  timer->setAnchorPoint({0.5, 0.5});
  timer->setPosition(holder->getContentSize().width / 2, holder->getContentSize().height / 2);
  timer->setPercentage(0);
  holder->addChild(timer);
  eng::ActionList steps;
  for (int n = 0; n < bar.UpLv; ++n) {
    steps.push_back(eng::ProgressTo::create(2, 100));
    steps.push_back(eng::CallFunc::create([] { AudioMgr::playEffect(BattleFieldConfig::Audio::battle_hero_up); }));
    // A raw pointer is enough, as the timer itself runs this action; an owning one would make the
    // timer hold itself through its own action.
    steps.push_back(eng::CallFunc::create([t = timer.get()] { t->setPercentage(0); }));
  }
  const double p = bar.UpExp > 0 ? bar.HExp * 100.0 / bar.UpExp : 0;
  steps.push_back(eng::ProgressTo::create(2 * p / 100, p));
  timer->runAction(eng::Sequence::create(steps));
}

void attackFailJump(eng::Node* layout, std::function<void()> closeAction) {
  if (!layout) return;
  const char* panels[4] = {"skills", "equip", "level_up", "Soaring"};
  // One tip comes from the first pair and one from the second, so the two cannot coincide. Draws
  // of 2 and 3 put equip on the left and level_up on the right.
  int first = math_random(1, 2), second = math_random(3, 4);
  if (auto* p = layout->findDescendant(panels[first - 1])) p->setPosition(368, 259);
  if (auto* p = layout->findDescendant(panels[second - 1])) p->setPosition(768, 259);
  for (const char* name : panels) {
    eng::Node* button = layout->findDescendant(std::string("Button_") + name);
    const bool skills = std::string(name) == "skills";
    BattleWidgets::addTouchEventListener(button, [closeAction, skills](eng::Node*, BattleWidgets::Touch phase) {
      if (phase != BattleWidgets::Touch::Ended) return;
      // Leaving comes before the jump: the result window passes its back action here, which takes
      // down the battle first.
      if (closeAction) closeAction();
      // The conditional yields a temporary vector; binding it to this reference keeps it, and the
      // unit picked from it, alive until the handler ends.
      const auto& own = state().HeroList ? state().HeroList->side(1) : std::vector<BattleUnitPtr>{};
      if (own.empty()) return;
      const auto& unit = own[static_cast<size_t>(math_random(1, static_cast<int>(own.size()))) - 1];
      NavigationMgr::getInstance().jumpToLayer(FuncType::HeroInfo, unit->Id, skills);
    });
  }
}

void showEquipDetail(eng::Node* widget, BattleWidgets::Touch phase) {
  // One detail panel is shared by all buttons: a press opens it, and whatever phase follows closes
  // it. A second press without a release replaces the first panel.
  static eng::Ptr<eng::Node> open;
  if (phase != BattleWidgets::Touch::Began) {
    if (open) open->removeFromParent();
    open = nullptr;
    return;
  }
  if (!widget) return;
  if (open) open->removeFromParent();
  open = eng::layout::LayoutCache::getInstance().widgetFromFile("res/resource/battle_show_detail_window.json");
  if (!open) return;
  widget->addChild(open, 5);
  // The item id travels in the widget's tag, which showItemButton sets; dropping its last two
  // digits gives the key for the hero table.
  const int id = widget->getTag();
  const bool soul = conf::hero::row(id / 100, 1) != nullptr;
  eng::Node* hero = open->findDescendant("Image_detail_window");
  eng::Node* equip = open->findDescendant("Image_detail_window_equip");
  if (hero) hero->setVisible(soul);
  if (equip) equip->setVisible(!soul);
  if (eng::Node* shown = soul ? hero : equip) shown->setPosition(0, widget->getPositionY());
}

int64_t wholeOf(const nlohmann::json& record, const char* key, int64_t fallback) {
  return DataParser::int64Field(record, key).value_or(fallback);
}

void showItemButton(eng::Node* button, int id, int64_t count) {
  if (!button) return;
  BattleWidgets::loadTexture(button, CardInfo::getItemIconFrame(id));
  if (eng::Node* icon = BattleWidgets::findOptional(button, "Image_drop_down1")) {
    // Clears what an earlier item left on the icon, so piece corners do not pile up when a button
    // is filled again.
    icon->removeAllChildren();
    BattleWidgets::loadTexture(icon, CardInfo::getCardIconName(id));
    const int type = Tools::getCardTypeById(id / 100);
    if (type == Constant::CardType::Hero || type == Constant::CardType::Equip)
      UIHelper::createPieceCorner(id, icon);
  }
  if (eng::Node* label = BattleWidgets::findOptional(button, "Label_drop_down_num1")) {
    BattleWidgets::setText(label, std::to_string(count));
    label->setVisible(count > 1);
  }
  button->setTag(id);
  BattleWidgets::addTouchEventListener(button, [](eng::Node* w, BattleWidgets::Touch phase) {
    showEquipDetail(w, phase);
  });
}

}  // namespace BattleFieldHelper
