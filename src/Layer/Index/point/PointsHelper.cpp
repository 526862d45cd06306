// The detail window, the attempt purchase and the slot helpers of the pre-battle screen.
#include "Layer/Index/point/PointsHelper.h"

#include <algorithm>
#include <string>

#include "Layer/Index/PointsLayer.h"
#include "common/CardFactory.h"
#include "common/DataParser.h"
#include "common/ToolFuncs/AudioMgr.h"
#include "common/ToolFuncs/CardInfo.h"
#include "common/ToolFuncs/UIHelper.h"
#include "common/Tools.h"
#include "conf/Constant.h"
#include "engine/base/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Widget.h"
#include "lib/Data.h"
#include "lib/UiHelper.h"
#include "scene/battle/BattleWidgets.h"
#include "socket/Command.h"
#include "socket/socketInit.h"

namespace PointsHelper {

namespace {

using nlohmann::json;

// Fills the detail window for an item or a fighter, runs the purchase of stage attempts, draws
// items into slots and attaches touch handlers. touchEventDetailWindow settles what an id stands
// for and passes it to fillItem or fillFighter, which both read the card catalogue through entryOf
// and itemRow. createBuyTimes wires the purchase panel; its reply changes the shared stage record
// first and then the screen, if that is still the one that asked. The touch helpers skip a null
// node or one that is not a widget, so the result of a lookup can be passed straight in.
constexpr const char* kPartNames[4] = {"天", "地", "玄", "黄"};
constexpr std::string_view kReasonMark = "选择理由";
constexpr const char* kNoDescription = "暂无描述";

// The range test comes before the cast to the map's int key, since a larger id would be cut down
// and could hit another card. The pointer leads into the factory's own map.
const CardFactory::Entry* entryOf(int64_t id) {
  if (id <= 0 || id > 0x7fffffff) return nullptr;
  auto& map = CardFactory::getInstance().m_cardConfig;
  auto it = map.find(static_cast<int>(id));
  return it == map.end() ? nullptr : &it->second;
}

bool isEquip(int64_t id) {
  const CardFactory::Entry* e = entryOf(id);
  return e && std::holds_alternative<const conf::EquipRecord*>(*e);
}

// The texts an item row gives the window.
struct ItemRow {
  std::string name, text;
  // Rows without a level of their own show LV.1.
  int level = 1;
  int gold = 0;
};

// An entry is a variant over the kinds of card. Each branch checks the alternative and also the
// pointer or list inside it, so nullopt means the entry has no usable row. Where a card has
// several rows, the first one gives the texts. Equipment raises a level below 1 to 1 and falls
// back to Des when AttributeDesc is empty.
std::optional<ItemRow> itemRow(const CardFactory::Entry& e) {
  ItemRow r;
  if (const auto* equip = std::get_if<const conf::EquipRecord*>(&e); equip && *equip) {
    r.name = (*equip)->Name;
    r.level = (*equip)->NeedLevel > 0 ? (*equip)->NeedLevel : 1;
    r.text = !(*equip)->AttributeDesc.empty() ? (*equip)->AttributeDesc : (*equip)->Des;
    r.gold = (*equip)->Gold;
    return r;
  }
  if (const auto* tool = std::get_if<const conf::ToolRow*>(&e); tool && *tool) {
    r.name = (*tool)->Name;
    r.text = (*tool)->Des.value_or("");
    r.gold = (*tool)->Gold.value_or(0);
    return r;
  }
  if (const auto* fabao = std::get_if<const std::vector<conf::FaBaoRow>*>(&e); fabao && *fabao && !(*fabao)->empty()) {
    r.name = (*fabao)->front().Name;
    r.text = (*fabao)->front().Des;
    return r;
  }
  // Heroes and monsters give just a name here; fillFighter finds their descriptions elsewhere.
  if (const auto* heroes = std::get_if<std::vector<conf::HeroStarRow>>(&e); heroes && !heroes->empty()) {
    r.name = heroes->front().Name;
    return r;
  }
  if (const auto* monsters = std::get_if<const std::vector<conf::MonsterStarRow>*>(&e); monsters && *monsters && !(*monsters)->empty()) {
    r.name = (*monsters)->front().Name;
    return r;
  }
  return std::nullopt;
}

// A label the layout lacks is passed over, so windows with fewer labels can use the same code.
void setLabel(eng::Node* window, std::string_view name, const std::string& text) {
  if (eng::Node* label = window->findDescendant(name)) BattleWidgets::setText(label, text);
}

// Drops the mark and all that follows it, then the line breaks left at the end. A text without the
// mark loses only its trailing breaks.
std::string cutAtReason(std::string text) {
  if (size_t at = text.find(kReasonMark); at != std::string::npos) text.erase(at);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text;
}

// Never mirrored: our head pictures carry the unit's name, which would read backwards.
void placeHead(eng::Node* image, const std::string& frameName) {
  if (!image) return;
  // The old picture goes before the new one is looked up, so a missing picture leaves the frame
  // empty and does not show the previous card.
  image->removeChildByTag(kIconTag);
  auto sprite = eng::Sprite::create(frameName);
  if (!sprite) return;
  const eng::Size size = image->getContentSize();
  sprite->setPosition(size.width / 2, size.height / 2);
  image->addChild(sprite, 0, kIconTag);
}

void fillItem(eng::Node* window, int64_t id) {
  std::optional<ItemRow> row;
  int part = 0;
  bool equipPiece = false;
  // The id is read in three ways and the first match wins: as an item, as a piece of equipment id
  // / 100, then as a part of item id / 10 with the last digit naming the part. For 4012, if
  // neither 4012 nor equipment 40 exists, item 401 is shown with part 2, "地".
  if (const CardFactory::Entry* e = entryOf(id)) row = itemRow(*e);
  if (!row && isEquip(id / 100)) {
    // isEquip has just found this entry, so the dereference cannot meet null.
    row = itemRow(*entryOf(id / 100));
    equipPiece = true;
  }
  if (!row) {
    if (const CardFactory::Entry* e = entryOf(id / 10)) {
      row = itemRow(*e);
      part = static_cast<int>(id % 10);
      // Any other last digit counts as the first part, which keeps part - 1 inside kPartNames.
      if (part < 1 || part > 4) part = 1;
    }
  }
  if (!row) {
    eng::log::warn("detail window: item " + std::to_string(id) + " has no catalogue row");
    // The window is still filled, with empty texts, level 1 and price 0, so nothing of the item
    // shown before remains.
    row = ItemRow{};
    row->level = 1;
  }
  std::string name = row->name;
  std::string text = row->text;
  if (part > 0) {
    text = "集齐" + row->name + "碎片天、地、玄、黄四种，\n可合成" + row->name;
    name += std::string("（碎片") + kPartNames[part - 1] + "）";
  } else if (equipPiece) {
    text = row->name + "的碎片，可合成" + row->name;
    name += "(碎片)";
  }
  setLabel(window, "Label_detail_window_name", name);
  setLabel(window, "Label_detail_window_level", "LV." + std::to_string(row->level));
  setLabel(window, "Label_detail_window_content", text);
  setLabel(window, "Label_detail_window_seller_gold", std::to_string(row->gold));
  if (eng::Node* boss = window->findDescendant("Label_detail_window_isboss")) boss->setVisible(false);
  // Frame and icon go by the full id, not by the shortened one under which the row may have been
  // found.
  if (eng::Node* frame = window->findDescendant("Image_detail_window_head"))
    BattleWidgets::loadTexture(frame, CardInfo::getItemIconFrame(static_cast<int>(id)));
  placeHead(window->findDescendant("Image_detail_window_head3"), CardInfo::getCardIconName(static_cast<int>(id)));
}

// info already carries the hero's own id when the card is a soul; soulId is the id as it first
// came in and is used for the corner mark.
void fillFighter(eng::Node* window, json& info, bool soul, int64_t soulId) {
  const int64_t id = DataParser::toInt64(info.value("Id", json())).value_or(0);
  std::string name, text;
  const CardFactory::Entry* e = entryOf(id);
  const bool hero = Tools::getCardTypeById(id) == Constant::CardType::Hero;
  if (e) {
    if (auto r = itemRow(*e)) name = r->name;
    if (hero) {
      const auto* extras = CardFactory::getInstance().m_heroEquip;
      if (extras) {
        auto it = extras->find(static_cast<int>(id));
        if (it != extras->end()) text = soul ? it->second.SoulDes : it->second.Des;
      }
    } else if (const auto* monsters = std::get_if<const std::vector<conf::MonsterStarRow>*>(e);
               monsters && *monsters && !(*monsters)->empty()) {
      text = (*monsters)->front().Des.value_or("");
    }
    // A known card without a text gets the placeholder. An unknown one keeps name and text empty
    // and is logged.
    if (text.empty()) text = kNoDescription;
    text = cutAtReason(text);
  } else {
    eng::log::warn("detail window: card " + std::to_string(id) + " has no catalogue row");
  }
  // A soul shows level 1, whatever Lv says.
  const int level = soul ? 1 : DataParser::toInt(info.value("Lv", json())).value_or(1);
  if (soul) name += "（魂魄）";
  setLabel(window, "Label_detail_window_name", name);
  setLabel(window, "Label_detail_window_level", "LV." + std::to_string(level));
  setLabel(window, "Label_detail_window_content", text);
  if (eng::Node* boss = window->findDescendant("Label_detail_window_isboss")) {
    std::optional<int> isBoss = DataParser::toInt(info.value("IsBoss", json()));
    // An IsBoss value in the data decides. Without one, the mark shows for a hero found in the
    // catalogue that is not a soul.
    boss->setVisible(isBoss ? *isBoss == 1 : (hero && !soul && e));
  }
  const int quality = DataParser::toInt(info.value("Quality", json())).value_or(1);
  if (eng::Node* frame = window->findDescendant("Image_detail_window_head2")) {
    // Quality 1, also the value for a missing field, shows no frame; from 2 up the matching frame
    // is loaded.
    frame->setVisible(quality > 1);
    if (quality > 1) BattleWidgets::loadTexture(frame, UiHelper::getHeroIconFrame(quality));
  }
  eng::Node* head = window->findDescendant("Image_detail_window_head3");
  placeHead(head, UiHelper::getHeadPath(id, 2).frameName);
  if (soul && head) UIHelper::createPieceCorner(static_cast<int>(soulId), head);
}

}  // namespace

// Kind 2 is shown as an item and any other kind as a fighter, but a soul counts as a fighter
// whatever kind was passed. The caller's json is rewritten: if 102030 is a catalogued hero, Id
// 10203001 becomes 102030 and Quality becomes 1, while 10203001 goes on as shownId. A caller that
// still needs the first id has to keep it.
void touchEventDetailWindow(int kind, eng::Node* window, json& info) {
  if (!window || !info.is_object()) return;
  int64_t id = DataParser::toInt64(info.value("Id", json())).value_or(0);
  // The flag may arrive as true or as 1. A JSON boolean and a JSON number do not compare equal, so
  // both forms are tested.
  bool soul = info.value("is_soul", json()) == true || info.value("is_soul", json()) == 1;
  const int64_t shownId = id;
  if (Tools::getCardTypeById(id / 100) == Constant::CardType::Hero && entryOf(id / 100)) {
    soul = true;
    kind = 1;
    id /= 100;
    info["Id"] = id;
    info["Quality"] = 1;
  } else if (soul) {
    kind = 1;
  }
  // Has to follow the soul test, which may have turned an item into a fighter.
  if (kind == 2)
    fillItem(window, id);
  else
    fillFighter(window, info, soul, shownId);
}

void createBuyTimes(eng::Node* uiLayer, const Data::StageRecordPtr& points, int chapter, int stage) {
  if (!uiLayer || !points) return;
  eng::Node* panel = uiLayer->findDescendant("Panel_buy");
  if (!panel) return;
  panel->setVisible(true);
  auto hide = [panel] { panel->setVisible(false); };
  onTap(panel, hide);
  onTap(uiLayer->findDescendant("Button_buy_back"), hide);
  // A missing count is stored as 0 in the record itself, so the label below can read it.
  if (!points->BuyTimes) points->BuyTimes = 0;
  setLabel(uiLayer, "Label_buy_times", std::to_string(*points->BuyTimes));
  // The button lies inside the layout: it holds the layout by plain pointer, the request by a
  // counted one, so the layout can go while the request is out.
  onTap(uiLayer->findDescendant("Button_buy_ok"), [uiLayer, points, chapter, stage] {
    eng::Ptr<eng::Node> keep = uiLayer;
    socketInit::new_({{"c", Command::StageBuyTimes}, {"p", {{"Instance", chapter}, {"Class", stage}}}},
                     [keep, points](const json& reply) {
                       // The record is the chapter's own: it keeps the purchase even when the
                       // screen has gone meanwhile.
                       const int given = DataParser::toInt(reply.value("Num", json())).value_or(0);
                       points->BuyTimes = points->BuyTimes.value_or(0) + 1;
                       // The attempts given are taken off LastTimes, which stops at 0: 5 with 3
                       // given becomes 2, and 3 with 5 given becomes 0.
                       points->LastTimes = std::max(points->LastTimes.value_or(0) - given, 0);
                       PointsLayer* layer = PointsLayer::current();
                       // The update calls below are static and take no screen, so they run just
                       // when the current screen is the one that asked and its layout still has a
                       // parent. The player may have moved to another stage before the reply came.
                       if (!layer || layer->uiLayer != keep || !keep->getParent()) return;
                       PointsLayer::updateLastTimes();
                       PointsLayer::updateRaidsTimes();
                       if (eng::Node* panel = keep->findDescendant("Panel_buy")) panel->setVisible(false);
                     });
  });
}

void drawItem(eng::Node* slot, int itemId, bool corner) {
  if (!slot) return;
  const std::string frame = CardInfo::getItemIconFrame(itemId);
  if (auto* button = dynamic_cast<eng::ui::Button*>(slot))
    button->loadTextures(frame, frame, "");
  else
    BattleWidgets::loadTexture(slot, frame);
  // Without this, drawing a slot again would stack icons.
  slot->removeChildByTag(kIconTag);
  auto icon = eng::Sprite::create(CardInfo::getCardIconName(itemId));
  if (!icon) return;
  const eng::Size size = slot->getContentSize();
  icon->setPosition(size.width / 2, size.height / 2);
  // At least 1, so a picture without width cannot cause a division by zero. The scale goes by
  // width alone: a slot 84 wide and a picture 160 wide give 80 / 160 = 0.5.
  const double side = std::max(1.0, icon->getContentSize().width);
  icon->setScale((size.width - 4) / side);
  slot->addChild(icon, -1, kIconTag);
  if (!corner) return;
  // A piece's id is its card's id times 100 plus a remainder, so 10203001 is tested as 102030.
  // Pieces of other card types get no corner.
  const int type = Tools::getCardTypeById(int64_t{itemId / 100});
  // The corner is attached to the icon, not the slot, so it is scaled with the icon and goes when
  // the icon is removed.
  if (type == Constant::CardType::Hero || type == Constant::CardType::Equip)
    UIHelper::createPieceCorner(itemId, icon.get());
}

// Guide data that is missing or has another shape counts as "not there". A Type or Done that
// cannot be read is an empty optional, which equals no number.
bool atGuide(int type, int done) {
  const json& g = Data::GuideList;
  if (!g.is_object() || !g.contains("Guide") || !g["Guide"].is_object()) return false;
  const json& guide = g["Guide"];
  return DataParser::toInt64(guide.value("Type", json())) == type &&
         DataParser::toInt64(guide.value("Done", json())) == done;
}

// Acts on Ended alone, so a cancelled touch does nothing. The widget is made touchable first,
// whatever the layout had set.
void onTap(eng::Node* widget, std::function<void()> fn) {
  auto* w = dynamic_cast<eng::ui::Widget*>(widget);
  if (!w) return;
  w->setTouchEnabled(true);
  w->addTouchEventListener([fn = std::move(fn)](eng::ui::Widget*, eng::ui::TouchEventType type) {
    if (type == eng::ui::TouchEventType::Ended && fn) fn();
  });
}

// Reports a press as true and its end as false. Canceled counts as an end too, so what a press
// opened is also closed when the touch is broken off.
void onTouch(eng::Node* widget, std::function<void(eng::Node*, bool)> fn) {
  auto* w = dynamic_cast<eng::ui::Widget*>(widget);
  if (!w) return;
  w->setTouchEnabled(true);
  w->addTouchEventListener([fn = std::move(fn)](eng::ui::Widget* sender, eng::ui::TouchEventType type) {
    if (!fn) return;
    if (type == eng::ui::TouchEventType::Began) fn(sender, true);
    if (type == eng::ui::TouchEventType::Ended || type == eng::ui::TouchEventType::Canceled) fn(sender, false);
  });
}

}  // namespace PointsHelper
