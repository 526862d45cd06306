// Arena and robbing top bar and result window: both players on the bar (sides swapped in a
// replay the player defended), the rewards of a won fight, and the way back to the mode's screen.
#include "scene/battle/BattleFieldPvp.h"

#include <memory>
#include <string>

#include "Layer/Index/PvpLayer.h"
#include "common/DataParser.h"
#include "common/PlayerMgr.h"
#include "common/Tools.h"
#include "common/ToolFuncs/AudioMgr.h"
#include "common/ToolFuncs/CardInfo.h"
#include "common/ToolFuncs/UIHelper.h"
#include "conf/Constant.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/sprite/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"
#include "engine/ui/TextBMFont.h"
#include "engine/ui/Widget.h"
#include "lib/Data.h"
#include "lib/UiHelper.h"
#include "scene/battle/BattleFieldAttackHelper.h"
#include "scene/battle/BattleFieldConfig.h"
#include "scene/battle/BattleFieldHelper.h"
#include "scene/battle/BattleWidgets.h"
#include "socket/Command.h"
#include "socket/socketInit.h"

namespace BattleFieldPvp {

namespace {

using nlohmann::json;
// The extent the backdrop is centred in: createResultWindow puts it at half of each, 568 and 320.
constexpr double kW = 1136, kH = 640;
// Used twice: when a record gives no HeadId, and when its id is neither a hero nor a monster.
constexpr int64_t kDefaultHead = 101020;

using BattleFieldHelper::wholeOf;
using BattleWidgets::setText;

// Names may arrive as text or as numbers: 123 gives "123". A record that is not an object, a
// missing key, null or a nested value gives an empty string, so the label is blanked instead of
// keeping its layout text.
std::string textOf(const json& record, const char* key) {
  auto it = record.is_object() ? record.find(key) : record.end();
  if (it == record.end()) return "";
  if (it->is_string()) return it->get<std::string>();
  if (it->is_number()) return it->dump();
  return "";
}

// The avatar of a head id: its head picture at scale 0.8; an id of neither a hero nor a
// monster shows the default hero.
eng::Ptr<eng::Sprite> heroHead(int64_t headId) {
  const int type = Tools::getCardTypeById(headId);
  if (type != Constant::CardType::Hero && type != Constant::CardType::Monster) headId = kDefaultHead;
  auto head = UiHelper::getHeadPath(headId).sprite;
  head->setScale(0.8);
  return head;
}

// The second side's list comes either as element 1 of an array or under the key "2" of an object.
// The result points into Data::PvpHeroList, so it holds only until that value is replaced. An
// empty list counts as none, which lets playerDefended take element 0 unchecked.
const json* enemyRecordList() {
  const json& lists = Data::PvpHeroList;
  const json* enemies = nullptr;
  if (lists.is_array() && lists.size() > 1) enemies = &lists[1];
  else if (lists.is_object() && lists.contains("2")) enemies = &lists["2"];
  return enemies && enemies->is_array() && !enemies->empty() ? enemies : nullptr;
}

// Currency ids of rewards and the player-record key each raises.
const char* currencyKey(int64_t id) {
  switch (id) {
    case 299995: return "Power";
    case 299996: return "Exp";
    case 299997: return "Gold";
    case 299998: return "YB";
    // Null marks an id that is no currency; getsEntryNotYetStored then reports the entry as still
    // to be added.
    default: return nullptr;
  }
}

// Presence alone counts: a key in User with a null value still means carried. Without a User
// object the answer is false and the gains stay in force.
bool userCarries(const json& reply, const char* key) {
  auto user = reply.find("User");
  return user != reply.end() && user->is_object() && user->contains(key);
}

void showReward(eng::Node* button, const json& entry) {
  BattleFieldHelper::showItemButton(button, static_cast<int>(wholeOf(entry, "Id")),
                                    wholeOf(entry, "Num"));
}

// The reward entries: each added at once, its icon on the first drop button or a clone of it.
void applyGets(eng::Node* window, const json& reply) {
  eng::Node* first = BattleWidgets::findOptional(window, "Button_drop1");
  auto* firstWidget = dynamic_cast<eng::ui::Widget*>(first);
  // Cloned before a reward is drawn on the first button, so later copies start from the untouched
  // layout and not from the first reward's icon.
  eng::Ptr<eng::ui::Widget> pattern = firstWidget ? firstWidget->clone() : nullptr;
  eng::Node* bg = BattleWidgets::findOptional(window, "Image_bg");
  const json gets = reply.is_object() && reply.contains("Gets") && reply["Gets"].is_array()
                        ? reply["Gets"] : json::array();
  // Counts accepted entries, not positions in the list, so a skipped entry leaves no gap in the
  // row.
  int k = 0;
  for (const json& raw : gets) {
    if (!raw.is_object() || !DataParser::toInt(raw.value("Id", json())) ||
        !DataParser::toInt(raw.value("Num", json()))) {
      eng::log::warn("battle: a reward entry without a whole Id and Num is skipped: " + raw.dump());
      continue;
    }
    json entry = raw;
    // An entry of Id 299997 is passed over here when User already has Gold, since adding it would
    // count it twice. The package call below does not depend on this test.
    if (getsEntryNotYetStored(reply, entry)) Data::setMoneyDetailById(entry);
    PlayerMgr::getInstance().addPackageItemNum(static_cast<int>(wholeOf(entry, "Id")),
                                               static_cast<int>(wholeOf(entry, "Num")));
    ++k;
    eng::Node* button = first;
    // Copies line up to the right with a gap of 20: for a button 80 wide, the third reward sits
    // (80 + 20) x 2 = 200 from the first.
    if (k > 1 && pattern && bg) {
      eng::Ptr<eng::ui::Widget> copy = pattern->clone();
      copy->setPosition(first->getPositionX() + (first->getContentSize().width + 20) * (k - 1),
                        first->getPositionY());
      bg->addChild(copy);
      button = copy.get();
    } else if (k > 1) {
      // With no pattern or background to build on, the reward has been added all the same and only
      // its icon is left out.
      button = nullptr;
    }
    if (button) showReward(button, entry);
  }
  // Also reached when the list had entries but each was malformed.
  if (k == 0 && first) first->setVisible(false);
}

// Takes its own copy of the reply because missing gains are filled in and Exp is overwritten
// before the labels read them.
void showWon(eng::Node* window, json reply, const std::vector<BattleUnitPtr>& ownUnits, int kind) {
  if (!reply.contains("HExp")) reply["HExp"] = 0;
  reply["Exp"] = wholeOf(reply, "AddExp");
  if (!reply.contains("Gold")) reply["Gold"] = 0;
  // Runs before the labels, so Label_level reads the player's record after the update. Only the
  // update gets the reduced copy: with Gold 200 and a User that carries Gold, it adds 0 while the
  // label still shows +200.
  if (reply.contains("User")) BattleFieldHelper::ResultReceiveUpdate(gainsNotYetStored(reply), window);
  AudioMgr::playEffect(BattleFieldConfig::Audio::battle_win4);

  setText(BattleWidgets::find(window, "Label_level"), "LV:" + std::to_string(Data::userInt("Level")));
  setText(BattleWidgets::find(window, "Label_exp"), "+" + std::to_string(wholeOf(reply, "Exp")));
  setText(BattleWidgets::find(window, "Label_gold"), "+" + std::to_string(wholeOf(reply, "Gold")));
  eng::Node* coins = BattleWidgets::find(window, "Label_DFB");
  // GDFB is shown for the arena only; a robbing result hides both the label and its icon.
  if (kind == 1) {
    setText(coins, "+" + std::to_string(wholeOf(reply, "GDFB")));
  } else {
    if (coins) coins->setVisible(false);
    if (eng::Node* icon = BattleWidgets::find(window, "Image_DFB")) icon->setVisible(false);
  }

  const std::string heroExp = "EXP+" + std::to_string(wholeOf(reply, "HExp"));
  for (size_t k = 1; k <= 5; ++k) {
    const std::string n = std::to_string(k);
    // Panel k belongs to ownUnits[k - 1]. A short list and a null entry are treated alike: the
    // panel is hidden.
    const BattleUnitPtr unit = k <= ownUnits.size() ? ownUnits[k - 1] : nullptr;
    if (!unit) {
      if (eng::Node* panel = BattleWidgets::find(window, "Panel_hero" + n)) panel->setVisible(false);
      continue;
    }
    setText(BattleWidgets::find(window, "Label_hero_exp" + n), heroExp);
    if (eng::Node* head = BattleWidgets::find(window, "Image_hero_head" + n))
      UiHelper::setHeroHeadIconFrame(head, unit->Id, unit->classOr1(), unit->HStar);
    // The player's stored hero gives the level; the level the unit fought at is used when no such
    // hero is held.
    const HeroData* hero = PlayerMgr::getInstance().getHeroData(unit->Id);
    setText(BattleWidgets::find(window, "Label_hero_level" + n),
            std::to_string(hero ? hero->lvOr1() : unit->lvOr1()));
  }
  // Needs the reply with User still in it, since that is what tells which currencies are already
  // stored.
  applyGets(window, reply);
}

void openArenaFrom(const json& reply) {
  if (!reply.is_object()) {
    eng::log::warn("battle: the arena reply is not a record; the arena stays closed");
    return;
  }
  json pvp = reply;
  // An empty array still counts as a loaded Team in backAction, so a reply without one does not
  // cause another request at the next return. The list must be stored before PvpLayer is created.
  if (!pvp["Team"].is_array()) pvp["Team"] = json::array();
  Data::PvpList = std::move(pvp);
  PvpLayer::new_();
}

}  // namespace

bool playerDefended() {
  const json* enemies = enemyRecordList();
  if (!enemies || !Data::userHas("UId")) return false;
  const json& first = (*enemies)[0];
  // The owner id of the first enemy decides for the whole team. If either id does not parse, the
  // fight counts as one the player did not defend.
  auto owner = first.is_object() ? DataParser::toInt64(first.value("a", json())) : std::nullopt;
  auto uid = DataParser::toInt64(Data::userList["UId"]);
  return owner && uid && *owner == *uid;
}

void setTopBg(eng::Node* uiLayer, const json& opponent) {
  if (!uiLayer) return;
  // With no user record both fields are null, which ends in an empty name.
  json player = {{"HeadId", Data::userList.is_object() ? Data::userList.value("HeadId", json()) : json()},
                 {"Name", Data::userList.is_object() ? Data::userList.value("Name", json()) : json()}};
  const bool swapped = playerDefended();
  // Slot 1 is the attacking side and slot 2 the defending one, so the player moves to slot 2 when
  // playerDefended holds.
  const json* sides[2] = {swapped ? &opponent : &player, swapped ? &player : &opponent};
  for (int i = 1; i <= 2; ++i) {
    const json& who = *sides[i - 1];
    const std::string n = std::to_string(i);
    if (eng::Node* image = BattleWidgets::find(uiLayer, "Image_pvp_top_head" + n)) {
      auto head = heroHead(wholeOf(who, "HeadId", kDefaultHead));
      head->setPosition(image->getContentSize().width / 2, image->getContentSize().height / 2 + 3);
      // The negative scale mirrors the second head and keeps the 0.8 size set by heroHead.
      if (i == 2) head->setScaleX(-0.8);
      image->addChild(head);
    }
    setText(BattleWidgets::find(uiLayer, "Label_pvp_top_name" + n), textOf(who, "Name"));
  }
}

json gainsNotYetStored(const json& reply) {
  json out = reply;
  if (!out.is_object()) return out;
  // Exp and Gold are set to 0 and stay present, while Power is removed altogether. The test reads
  // the untouched reply, so edits to the copy cannot affect it.
  for (const char* key : {"Exp", "Gold"})
    if (userCarries(reply, key)) out[key] = 0;
  if (userCarries(reply, "Power")) out.erase("Power");
  return out;
}

bool getsEntryNotYetStored(const json& reply, const json& entry) {
  const char* key = currencyKey(wholeOf(entry, "Id"));
  return !key || !userCarries(reply, key);
}

void backAction(eng::Node* widget, int kind) {
  // Read before the battle is torn down, so the widget is not touched afterwards. A null widget
  // counts as untagged.
  const bool openAnew = widget && widget->getTag() == 1;
  BattleFieldHelper::CancelBattle();
  BattleFieldHelper::removeMLayer();
  if (kind == 1) {
    if (!openAnew) {
      PvpLayer::reloadCd();
    } else if (!Data::PvpList.is_object() || !Data::PvpList.contains("Team") ||
               Data::PvpList["Team"].is_null()) {
      // No usable list is stored, so the arena is opened by openArenaFrom from the reply.
      socketInit::new_({{"c", Command::ArenaInfo}, {"p", json::object()}}, openArenaFrom);
    } else {
      PvpLayer::new_();
    }
  }
  AudioMgr::playMusic("Background1");
  BattleFieldAttackHelper::IsGuide();
}

void createResultWindow(eng::Node* layer, const json& reply, int gameEnd,
                        const std::vector<BattleUnitPtr>& ownUnits, int kind,
                        const BattleCtorTablePtr& ctorTable) {
  if (!layer) return;
  const bool won = gameEnd == 1;
  auto background = eng::Sprite::create(BattleFieldHelper::getSceneBgPath(ctorTable));
  background->setPosition(kW / 2, kH / 2);
  layer->addChild(background, 100);
  eng::Ptr<eng::Node> window =
      BattleWidgets::load(std::string("resource/") + (won ? "pvp_attack_win" : "attack_fail") + ".json");
  if (!window) {
    // No window to leave by: the player still gets back to the mode's screen.
    eng::log::warn("battle: the result window is missing; leaving the battle");
    backAction(nullptr, kind);
    return;
  }
  // Added after the backdrop with the same order value, so it is drawn above it.
  layer->addChild(window, 100);
  if (eng::Node* rotate = BattleWidgets::findOptional(window.get(), "Image_rotate"))
    rotate->runAction(eng::RepeatForever::create(eng::RotateBy::create(1, 140)));

  // One way out, however many of the window's buttons are tapped.
  auto left = std::make_shared<bool>(false);
  // The flag is shared, not captured by value: each handler holds its own copy of this lambda, and
  // a plain bool would let every button leave once.
  auto leave = [left, kind](eng::Node* widget) {
    if (*left) return;
    *left = true;
    backAction(widget, kind);
  };
  if (eng::Node* back = BattleWidgets::find(window.get(), "Button_back")) {
    // Marks the button for backAction as the one that opens the arena anew.
    back->setTag(1);
    BattleWidgets::addTouchEventListener(back, [leave](eng::Node* w, BattleWidgets::Touch phase) {
      if (phase == BattleWidgets::Touch::Ended) leave(w);
    });
  }

  if (won) {
    showWon(window.get(), reply.is_object() ? reply : json::object(), ownUnits, kind);
    return;
  }
  AudioMgr::playEffect(BattleFieldConfig::Audio::battle_fail);
  // After a defeat the reply's Power is an amount to take off: 120 stored and 6 in the reply leave
  // 114. Without a readable value the record is untouched.
  if (auto power = reply.is_object() ? DataParser::toInt64(reply.value("Power", json())) : std::nullopt)
    Data::setUserList({{"Power", Data::userInt("Power") - *power}});
  // The defeat tips leave with the window itself as widget, not with Button_back and its tag.
  eng::Node* w = window.get();
  BattleFieldHelper::attackFailJump(w, [leave, w] { leave(w); });
}

}  // namespace BattleFieldPvp
