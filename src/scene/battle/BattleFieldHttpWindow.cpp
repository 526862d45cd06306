// The result window of the stage kinds (campaign, treasure, elite, four beasts): rewards applied
// once, levels, hero panels, stars, drops, defeat tips, and the way back to the calling screen.
#include <memory>
#include <string>

#include "Layer/Index/BattleLayer.h"
#include "Layer/Index/FourBeastLayer.h"
#include "Layer/Index/GuideLayer.h"
#include "Layer/Index/PointsLayer.h"
#include "Layer/Index/WonderfulLayer.h"
#include "common/DataParser.h"
#include "common/DelayCall.h"
#include "common/PlayerMgr.h"
#include "common/ToolFuncs/AudioMgr.h"
#include "common/ToolFuncs/CardInfo.h"
#include "common/ToolFuncs/UIHelper.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/sprite/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "lib/Data.h"
#include "lib/SendHelper.h"
#include "lib/UiHelper.h"
#include "scene/IndexScene.h"
#include "scene/battle/BattleFieldAttackHelper.h"
#include "scene/battle/BattleFieldConfig.h"
#include "scene/battle/BattleFieldHelper.h"
#include "scene/battle/BattleFieldHttp.h"
#include "scene/battle/BattleWidgets.h"

namespace BattleFieldHttp {

namespace {

using nlohmann::json;
// Used to centre the background and the leave button, at 568 and 320.
constexpr double kW = 1136, kH = 640;
constexpr const char* kDarkStar = "res/resource/images/ui/battle/point_guanka_detail_star.png";
constexpr const char* kLeavePicture = "res/resource/images/ui/battle/battle_pause_out.png";

using BattleFieldHelper::wholeOf;
using BattleWidgets::setText;

bool raidKind(int type) { return type == BattleType::Raid || type == BattleType::HeroicRaid; }

// The leaving every exit shares: the battle scene popped, the music of the hub.
void leaveBattle(bool closePreBattle) {
  BattleFieldHelper::CancelBattle();
  if (closePreBattle) BattleFieldHelper::removeMLayer();
  AudioMgr::playMusic("Background1");
}

// Pops the battle before touching the screens under it. A loss or a four-beast fight also removes
// the layer that removeMLayer handles; a won raid keeps it and has its stars and line refreshed
// instead.
void backAction(int type, bool won, const Data::StageRecordPtr& points) {
  const bool beast = type == BattleType::FourBeast;
  BattleFieldHelper::CancelBattle();
  if (!won || beast) BattleFieldHelper::removeMLayer();
  if (beast) FourBeastLayer::new_();
  if (won && raidKind(type)) {
    // Without a stage record the update is given no star count at all, not 0.
    PointsLayer::updateStar(points ? points->ClearanceStar : std::nullopt);
    BattleLayer::updateLine();
  }
  if (won && type == BattleType::Treasure) WonderfulLayer::updateLastTimes();
  AudioMgr::playMusic("Background1");
  BattleFieldAttackHelper::IsGuide();
}

// Wired to the won window alone, so unlike backAction it has no outcome to check and always
// removes the layer.
void restartAction(int type, const json& reply) {
  BattleFieldHelper::CancelBattle();
  BattleFieldHelper::removeMLayer();
  if (raidKind(type)) {
    BattleLayer::updateLine();
    const int family = static_cast<int>(wholeOf(reply, "Type", type));
    const int chapter = static_cast<int>(wholeOf(reply, "Instance"));
    const int stage = static_cast<int>(wholeOf(reply, "Class"));
    // The family may come from the reply, so its range is checked before it is used to pick a
    // chapter table.
    if (family >= 1 && family <= Data::kFamilies) {
      const auto& chapters = Data::pointsOf(family);
      auto it = chapters.find(chapter);
      // After the last stage of a chapter the next chapter opens: with InstanceLen 10, clearing
      // stage 10 of chapter 3 opens chapter 4 half a second later. Other stages open nothing here.
      if (it != chapters.end() && it->second.InstanceLen == stage)
        DelayCall::after(IndexScene::getScene(), 0.5,
                         [family, chapter] { BattleLayer::new_(family, chapter + 1); });
    }
  }
  if (type == BattleType::Treasure) WonderfulLayer::updateLastTimes();
  AudioMgr::playMusic("Background1");
  BattleFieldAttackHelper::IsGuide();
}

// Drop k (from 1): the first drop button or a clone beside it, showing the item of the entry.
void showDrop(eng::Node* window, const eng::Ptr<eng::ui::Widget>& pattern, int k, const json& entry) {
  eng::Node* first = BattleWidgets::findOptional(window, "Button_drop1");
  eng::Node* bg = BattleWidgets::findOptional(window, "Image_bg");
  if (!first) return;
  eng::Node* button = first;
  if (k > 1) {
    // Later drops need both the pattern and the background to hang on; without either, the drop is
    // not drawn, though its reward is credited elsewhere.
    if (!pattern || !bg) return;
    eng::Ptr<eng::ui::Widget> copy = pattern->clone();
    // Copies stand in a row with gaps of 20: for a button 90 wide, the third lies 220 to the right
    // of the first.
    copy->setPosition(first->getPositionX() + (first->getContentSize().width + 20) * (k - 1),
                      first->getPositionY());
    bg->addChild(copy);
    button = copy.get();
  }
  BattleFieldHelper::showItemButton(button, static_cast<int>(wholeOf(entry, "b")),
                                    wholeOf(entry, "c"));
}

void showDrops(eng::Node* window, eng::Node* layer, const json& reply) {
  eng::Node* first = BattleWidgets::findOptional(window, "Button_drop1");
  const json things = reply.contains("Things") && reply["Things"].is_array() ? reply["Things"] : json::array();
  if (things.empty()) {
    if (first) first->setVisible(false);
    return;
  }
  auto* firstWidget = dynamic_cast<eng::ui::Widget*>(first);
  // Cloned before the first button is filled, so the copies start from the bare layout and not
  // from the first item's pictures.
  eng::Ptr<eng::ui::Widget> pattern = firstWidget ? firstWidget->clone() : nullptr;
  // The delayed calls hold the window through this pointer, so it still exists when the last drop
  // appears.
  eng::Ptr<eng::Node> keep = window;
  int k = 0;
  for (const json& entry : things) {
    if (!entry.is_object() || !DataParser::toInt(entry.value("b", json()))) {
      eng::log::warn("battle: a drop without a whole item id is not shown: " + entry.dump());
      continue;
    }
    // Only valid entries are counted, so a bad one leaves neither a gap in the row nor a pause.
    // The first shows at once, the third after 1 s.
    ++k;
    if (k == 1) {
      showDrop(window, pattern, k, entry);
      continue;
    }
    DelayCall::after(layer, 0.5 * (k - 1), [keep, pattern, k, entry] { showDrop(keep.get(), pattern, k, entry); });
  }
  // The list had entries but none could be shown, so the empty first button is hidden as it is for
  // an empty list.
  if (k == 0 && first) first->setVisible(false);
}

void showWon(eng::Node* window, eng::Node* layer, const json& reply, const BattleCtorTable& t,
             const BattleHeroList& units) {
  AudioMgr::playEffect(BattleFieldConfig::Audio::battle_win1);
  if (raidKind(t.Type))
    PlayerMgr::getInstance().setMaxInstanceInfo(static_cast<int>(wholeOf(reply, "Instance")),
                                                static_cast<int>(wholeOf(reply, "Class")),
                                                t.Type == BattleType::HeroicRaid);
  if (t.Type == BattleType::FourBeast)
    if (eng::Node* coins = BattleWidgets::findOptional(window, "Panel_DFB")) coins->setVisible(false);

  // Has to run before the labels are filled: the player level and hero levels below are read from
  // the stored data it updates.
  BattleFieldHelper::ResultReceiveUpdate(reply, window);
  setText(BattleWidgets::find(window, "Label_level"), "LV:" + std::to_string(Data::userInt("Level")));
  setText(BattleWidgets::find(window, "Label_exp"), "+" + std::to_string(wholeOf(reply, "Exp")));
  setText(BattleWidgets::find(window, "Label_gold"), "+" + std::to_string(wholeOf(reply, "Gold")));

  if (t.Type == BattleType::HeroicRaid) {
    // An unset count is taken as 0, so the first win makes it 1. The stage record must be present
    // for this kind.
    t.m_PointsData->LastTimes = t.m_PointsData->LastTimes.value_or(0) + 1;
    PointsLayer::updateLastTimes();
  }

  const std::string heroExp = "EXP+" + std::to_string(wholeOf(reply, "HExp"));
  for (int k = 1; k <= 5; ++k) {
    const std::string n = std::to_string(k);
    // Panels follow the battle places from 1, the same numbering panelOf uses for the exp bars. A
    // place without a unit has its panel hidden.
    const BattleUnit* unit = units.at(1, k);
    if (!unit) {
      if (eng::Node* panel = BattleWidgets::findOptional(window, "Panel_hero" + n)) panel->setVisible(false);
      continue;
    }
    setText(BattleWidgets::find(window, "Label_hero_exp" + n), heroExp);
    if (eng::Node* head = BattleWidgets::find(window, "Image_hero_head" + n))
      UiHelper::setHeroHeadIconFrame(head, unit->Id, unit->TotalClass.value_or(1), unit->HStar);
    // The stored hero is preferred because it already has the new level; the battle unit still
    // carries the level it fought with.
    const HeroData* hero = PlayerMgr::getInstance().getHeroData(unit->Id);
    setText(BattleWidgets::find(window, "Label_hero_level" + n),
            std::to_string(hero ? hero->lvOr1() : unit->lvOr1()));
  }

  int stars = 3;
  // The dead are counted only for windows that have a third star picture; elsewhere the value
  // stays 3. One dead darkens the third star, two or more darken the second as well.
  if (BattleWidgets::findOptional(window, "Image_star3")) {
    const int dead = deadCount(units);
    if (dead == 1) {
      stars = 2;
      BattleWidgets::loadTexture(BattleWidgets::find(window, "Image_star3"), kDarkStar);
    } else if (dead > 1) {
      stars = 1;
      for (const char* name : {"Image_star2", "Image_star3"})
        BattleWidgets::loadTexture(BattleWidgets::find(window, name), kDarkStar);
    }
  }
  state().stars = stars;
  // Four-beast fights show a result but write no stars into the stage record.
  if (t.Type != BattleType::FourBeast) keepStars(*t.m_PointsData, stars);

  showDrops(window, layer, reply);
}

}  // namespace

void showWayOut() {
  State& s = state();
  // One leave button per battle: wayOut stays set until setList starts the next wave, so repeated
  // calls add nothing.
  if (!s.mLayer || s.wayOut) return;
  eng::log::warn("battle: the end of the battle was not answered; the player may leave");
  auto button = eng::ui::Button::create(kLeavePicture);
  button->setName("Button_battle_leave");
  button->setPosition(kW / 2, kH / 2);
  s.mLayer->addChild(button, 100);
  s.wayOut = button;
  // The flag outlives this function inside the listener and lets a second tap pass without popping
  // another scene.
  auto left = std::make_shared<bool>(false);
  BattleWidgets::addTouchEventListener(button.get(), [left](eng::Node*, BattleWidgets::Touch phase) {
    if (phase != BattleWidgets::Touch::Ended || *left) return;
    *left = true;
    leaveBattle(true);
  });
}

void createResultWindow(const nlohmann::json& replyIn) {
  State& s = state();
  // An open window blocks a second one, which also keeps ResultReceiveUpdate from crediting the
  // same battle twice.
  if (!s.mLayer || !s.ctorTable || !s.HeroList || s.resultWindow) return;
  const json reply = replyIn.is_object() ? replyIn : json::object();
  const BattleCtorTablePtr table = s.ctorTable;
  const BattleCtorTable& t = *table;
  const bool won = s.gameEnd == 1;
  const bool beast = t.Type == BattleType::FourBeast;

  auto background = eng::Sprite::create(BattleFieldHelper::getSceneBgPath(table));
  background->setPosition(kW / 2, kH / 2);
  s.mLayer->addChild(background, 100);
  const std::string name = beast && won ? "pvp_attack_win" : won ? "attack_win" : "attack_fail";
  eng::Ptr<eng::Node> window = BattleWidgets::load("resource/" + name + ".json");
  // Without its layout there is nothing to tap, so the leave button is offered instead. This path
  // returns before the rewards are applied.
  if (!window) {
    showWayOut();
    return;
  }
  s.mLayer->addChild(window, 100);
  s.resultWindow = window;
  if (eng::Node* rotate = BattleWidgets::findOptional(window.get(), "Image_rotate"))
    rotate->runAction(eng::RepeatForever::create(eng::RotateBy::create(1, 140)));

  // One way out, however many of the window's buttons are tapped.
  auto left = std::make_shared<bool>(false);
  // Copies what backAction needs, so a late tap does not depend on the shared state. The flag is
  // the same one the restart button checks, so whichever is tapped first wins.
  auto back = [left, type = t.Type, won, points = t.m_PointsData] {
    if (*left) return;
    *left = true;
    backAction(type, won, points);
  };
  if (eng::Node* button = BattleWidgets::find(window.get(), "Button_back"))
    BattleWidgets::addTouchEventListener(button, [back](eng::Node*, BattleWidgets::Touch phase) {
      if (phase == BattleWidgets::Touch::Ended) back();
    });

  if (atTutorialCheckpoint22()) {
    SendHelper::createGuide(1, 36);
    GuideLayer::new_(35, nullptr, {s.mLayer.get(), std::nullopt});
  }

  // A loss credits nothing and only takes off the stamina named in the reply; if that cannot be
  // read, the stored value stays.
  if (!won) {
    AudioMgr::playEffect(BattleFieldConfig::Audio::battle_fail);
    if (auto power = DataParser::toInt64(reply.value("Power", json())))
      Data::setUserList({{"Power", Data::userInt("Power") - *power}});
    // Back is handed over as the closing step, so tapping a tip leaves the battle under the same
    // single-use flag.
    BattleFieldHelper::attackFailJump(window.get(), back);
    return;
  }
  if (eng::Node* restart = BattleWidgets::findOptional(window.get(), "Button_restart"))
    BattleWidgets::addTouchEventListener(restart, [left, type = t.Type, reply](eng::Node*, BattleWidgets::Touch phase) {
      if (phase != BattleWidgets::Touch::Ended || *left) return;
      *left = true;
      restartAction(type, reply);
    });
  showWon(window.get(), s.mLayer.get(), reply, t, *s.HeroList);
}

}  // namespace BattleFieldHttp
