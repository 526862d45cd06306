// The pre-battle screen's sweeps of three-star stages: the panel paid with sweep scrolls or
// ingots, the request, the gains applied, and the result window filled row by row.
#include <algorithm>
#include <string>

#include "Layer/Index/PointsLayer.h"
#include "Layer/Index/point/PointsHelper.h"
#include "common/DataParser.h"
#include "common/DelayCall.h"
#include "common/PlayerMgr.h"
#include "common/Tools.h"
#include "common/ToolFuncs/UIHelper.h"
#include "conf/Constant.h"
#include "engine/actions/Actions.h"
#include "engine/layout/LayoutCache.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Widget.h"
#include "lib/Data.h"
#include "scene/IndexScene.h"
#include "scene/battle/BattleFieldHelper.h"
#include "scene/battle/BattleWidgets.h"
#include "scene/index/IndexHelper.h"
#include "socket/Command.h"
#include "socket/socketInit.h"

namespace {

using nlohmann::json;
using PointsHelper::onTap;
using PointsHelper::onTouch;

constexpr const char* kTooFew = "数量不足";
constexpr const char* kNoStamina = "体力不足";
constexpr const char* kRaidsLayout = "res/resource/selectPoint_raids.json";
// Seconds between two items appearing in the result window.
constexpr double kItemGap = 0.3;
// Seconds a row from the third on waits before its first item, and the duration of each scroll to
// the bottom.
constexpr double kLead = 0.2;

bool sweepKind(int kind) { return kind == BattleType::Raid || kind == BattleType::HeroicRaid; }

int64_t scrolls() { return PlayerMgr::getInstance().getItemNum(PointsLayer::kSweepScroll); }

// Returns a reference into reply, valid only as long as reply lives, or to a static empty array,
// so callers can loop without testing for a missing or wrongly typed field.
const json& listAt(const json& reply, const char* key) {
  static const json none = json::array();
  auto it = reply.find(key);
  return it != reply.end() && it->is_array() ? *it : none;
}

// The reward lists may be shorter than the list of rounds; a missing or unreadable number shows as
// "0".
std::string numberText(const json& list, size_t k) {
  if (k >= list.size()) return "0";
  return std::to_string(DataParser::toInt64(list[k]).value_or(0));
}

void scrollToBottom(eng::ui::ListView* list) {
  if (list) list->scrollToBottom(kLead);
}

}  // namespace

void PointsLayer::updateRaidsTimes() {
  PointsLayer* layer = current();
  if (!layer || !layer->uiLayer) return;
  layer->drawRaidsPanel();
}

// Hides both panels first and then shows at most one, so a switch from scrolls to ingots leaves no
// old panel behind. Needs uiLayer and m_PointsData to be set.
void PointsLayer::drawRaidsPanel() {
  eng::Node* scrollPanel = uiLayer->findDescendant("Image_raids_bg");
  eng::Node* ingotPanel = uiLayer->findDescendant("Image_raids_bg_yb");
  if (scrollPanel) scrollPanel->setVisible(false);
  if (ingotPanel) ingotPanel->setVisible(false);
  if (m_kind != BattleType::Treasure) updateStar(m_PointsData->ClearanceStar);
  if (!sweepKind(m_kind)) return;
  const int64_t held = scrolls();
  // A single scroll is enough to choose scrolls, and sweep() follows this choice. With 4 scrolls
  // the button for 10 therefore reports too few and does not fall back to ingots.
  m_payWithScrolls = held > 0;
  // An empty star value also differs from 3, so a stage not yet cleared shows no sweep panel.
  if (m_PointsData->ClearanceStar != 3) return;
  eng::Node* panel = m_payWithScrolls ? scrollPanel : ingotPanel;
  if (!panel) return;
  panel->setVisible(true);
  if (eng::Node* label = panel->findDescendant("Label_raids_num")) BattleWidgets::setText(label, std::to_string(held));
  int much = kBigSweep;
  // LastTimes counts attempts already used: 1 leaves a button for 2, and 3 or more gives 0.
  if (m_kind == BattleType::HeroicRaid) much = std::max(allAttackNum - m_PointsData->LastTimes.value_or(0), 0);
  if (eng::Node* single = panel->findDescendant("Button_raids_single")) {
    single->setTag(1);
    onTap(single, [this] { sweep(1); });
  }
  if (eng::Node* many = panel->findDescendant("Button_raids_much")) {
    many->setTag(much);
    if (eng::Node* label = many->findDescendant("BitmapLabel_nums")) BattleWidgets::setText(label, std::to_string(much));
    // The count is bound into the handler, so the panel has to be redrawn whenever LastTimes
    // changes.
    onTap(many, [this, much] { sweep(much); });
  }
}

void PointsLayer::sweep(int count) {
  const bool withScrolls = m_payWithScrolls;
  int64_t held = 0;
  if (withScrolls) {
    held = scrolls();
    if (count <= 0) return;
    if (held < count) {
      UIHelper::showAlertBar(kTooFew);
      return;
    }
  }
  // Power is the cost of one sweep: at 6 each, ten sweeps need 60. The count is widened first so
  // the product is computed in 64 bits.
  if (Data::userInt("Power") < int64_t{count} * m_PointsData->Power) {
    UIHelper::showAlertBar(kNoStamina);
    IndexHelper::exchange_power(this);
    return;
  }
  json p = {{"Type", m_kind}, {"TId", withScrolls ? kSweepScroll : kIngots}, {"IId", m_chapter},
            {"CId", m_stage}, {"Num", count}};
  // The callback holds the screen and the stage record, so both still exist when the reply comes,
  // even if the player has left. How it was paid is captured too, since a redraw may change
  // m_payWithScrolls in the meantime.
  eng::Ptr<PointsLayer> self = this;
  Data::StageRecordPtr points = m_PointsData;
  const int kind = m_kind;
  socketInit::new_({{"c", Command::UseItem}, {"p", p}}, [self, points, kind, count, withScrolls](const json& reply) {
    // The gains are the account's whatever became of the screen; only the drawing needs it.
    BattleFieldHelper::ResultReceiveUpdate(reply);
    if (withScrolls) {
      PlayerMgr::getInstance().setPackageItemNum(kSweepScroll,
                                                 static_cast<int>(std::max<int64_t>(scrolls() - count, 0)));
    } else {
      // The balance in the reply wins; without one the local balance drops by one ingot per sweep.
      const int64_t yb = DataParser::toInt64(reply.value("YB", json())).value_or(Data::userInt("YB") - count);
      Data::setUserList({{"YB", yb}});
      IndexScene::updateGold();
    }
    // Has to come before the redraws below, which read it. After one attempt, a sweep of 2 makes
    // it 3 and the large button then shows 0.
    if (kind == BattleType::HeroicRaid) points->LastTimes = points->LastTimes.value_or(0) + count;
    // Flattens the items of each round and the extra rewards into one list, renaming b and c to
    // the Id and Num handed to addReward.
    json items = json::array();
    for (const json& round : listAt(reply, "SDThings"))
      if (round.is_array())
        for (const json& t : round)
          if (t.is_object()) items.push_back({{"Id", t.value("b", json())}, {"Num", t.value("c", json())}});
    for (const json& t : listAt(reply, "OtherR"))
      if (t.is_object()) items.push_back({{"Id", t.value("b", json())}, {"Num", t.value("c", json())}});
    PlayerMgr::getInstance().addReward(items);
    // The redraw functions work on current(), which may by now be another screen, so they are
    // skipped unless this one is still open.
    if (current() != self.get() || !self->getParent()) return;
    if (kind == BattleType::HeroicRaid) updateLastTimes();
    updateRaidsTimes();
    createRaidsResult(reply);
  });
}

// Clones the widgets at once but shows them one after another: at is the running time in seconds
// at which the next piece is placed.
void PointsLayer::createRaidsResult(const json& reply) {
  PointsLayer* layer = current();
  if (!layer) return;
  if (layer->m_raidsResult) layer->m_raidsResult->removeFromParent();
  eng::Ptr<eng::Node> window = eng::layout::LayoutCache::getInstance().widgetFromFile(kRaidsLayout);
  if (!window) return;
  layer->m_raidsResult = window;
  layer->addChild(window, kWindowZ);
  eng::Node* w = window.get();
  auto close = [w] { w->removeFromParent(); };
  onTap(window->findDescendant("Panel_raids_result"), close);
  onTap(window->findDescendant("Button_raids_result_close"), close);

  auto* list = dynamic_cast<eng::ui::ListView*>(window->findDescendant("ListView_raids_result"));
  // The copies must be taken before removeAllItems empties the list, because the originals may lie
  // inside it.
  auto take = [&](const char* name) -> eng::Ptr<eng::ui::Widget> {
    auto* t = dynamic_cast<eng::ui::Widget*>(window->findDescendant(name));
    if (!t) return nullptr;
    eng::Ptr<eng::ui::Widget> copy = t->clone();
    t->setVisible(false);
    return copy;
  };
  eng::Ptr<eng::ui::Widget> rowTemplate = take("Panel_raids_result_attack1");
  eng::Ptr<eng::ui::Widget> slotTemplate = take("Button_raids_result_down1_1");
  eng::Ptr<eng::ui::Widget> extraTemplate = take("Panel_raids_result_ewai");
  eng::Ptr<eng::ui::Widget> closingTemplate = take("Panel_raids_result_success_icon");
  if (!list) return;
  list->removeAllItems();
  const json& rounds = reply.value("SDThings", json());
  if (!rounds.is_array() || !rowTemplate) return;
  const json& exps = listAt(reply, "SDExp");
  const json& golds = listAt(reply, "SDGold");
  const json& extras = listAt(reply, "OtherR");

  // Fills one item slot. Holding it opens the detail window and letting go hides it; the number is
  // hidden for a count of 1 or less.
  auto showSlot = [layer](const eng::Ptr<eng::ui::Widget>& slot, const json& thing, bool corner) {
    const int id = DataParser::toInt(thing.value("b", json())).value_or(0);
    const int64_t count = DataParser::toInt64(thing.value("c", json())).value_or(0);
    slot->setVisible(true);
    slot->setTag(id);
    PointsHelper::drawItem(slot.get(), id, corner);
    if (eng::Node* label = slot->findDescendant("Label_raids_result_down_num1_1")) {
      BattleWidgets::setText(label, std::to_string(count));
      label->setVisible(count > 1);
    }
    PointsLayer* keep = layer;  // the slot lies inside the screen
    onTouch(slot.get(), [keep, id](eng::Node*, bool held) {
      if (!held) return keep->hideDetailWindow();
      // The last two digits are dropped before the type lookup, so 120301 is looked up as 1203; a
      // hero type selects the hero form of the window.
      const bool soul = Tools::getCardTypeById(int64_t{id / 100}) == Constant::CardType::Hero;
      keep->showDetailWindow(nullptr, soul, {{"Id", id}}, 2, 10, true);
    });
  };

  // Every placement is a delay on the window, so closing it ends the run.
  double at = 0;
  // With rounds of 2, 3 and 1 items the rows appear at 0, 0.3 and 0.9 s. The third row's item
  // waits until 1.1 s, a first extra comes at 1.4 s and the closing row at 1.7 s. A round without
  // items adds no time.
  for (size_t k = 0; k < rounds.size(); ++k) {
    const json things = rounds[k].is_array() ? rounds[k] : json::array();
    eng::Ptr<eng::ui::Widget> row = rowTemplate->clone();
    row->setVisible(true);
    row->setName("Panel_raids_result_attack" + std::to_string(k + 1) + "_row");
    BattleWidgets::setText(row->findDescendant("Label_raids_result_title"), "第" + std::to_string(k + 1) + "战");
    BattleWidgets::setText(row->findDescendant("Label_raids_result_exp"), numberText(exps, k));
    BattleWidgets::setText(row->findDescendant("Label_raids_result_gold"), numberText(golds, k));
    eng::Node* holder = row->findDescendant("Image_raids_result_down_bg1");
    if (holder) holder->removeAllChildren();
    if (eng::Node* none = row->findDescendant("Label_no_goods")) none->setVisible(things.empty());
    DelayCall::after(w, at, [list, row] { list->pushBackCustomItem(row); });
    const bool lateRow = k >= 2;
    for (size_t j = 0; j < things.size(); ++j) {
      if (j == 0 && lateRow) at += kLead;
      if (j > 0) at += kItemGap;
      if (!slotTemplate) break;
      eng::Ptr<eng::ui::Widget> slot = slotTemplate->clone();
      // With slots 80 wide the items stand at 90, 190 and 290.
      const double x = 90 + (slot->getContentSize().width + 20) * static_cast<double>(j);
      // Copied, because the reply may be gone by the time the delay runs.
      const json thing = things[j];
      eng::Ptr<eng::Node> holderKeep = holder;
      DelayCall::after(w, at, [=] {
        slot->setPosition(x, slot->getPositionY());
        if (holderKeep) holderKeep->addChild(slot);
        showSlot(slot, thing, true);
        // By now the row has been in the list for kLead seconds, so the scroll reaches it. One
        // scroll per row is enough, as further items do not lengthen the list.
        if (lateRow && j == 0) scrollToBottom(list);
      });
    }
  }
  for (size_t j = 0; j < extras.size(); ++j) {
    at += kItemGap;
    if (!extraTemplate || !slotTemplate) break;
    eng::Ptr<eng::ui::Widget> row = extraTemplate->clone();
    row->setVisible(true);
    eng::Ptr<eng::ui::Widget> slot = slotTemplate->clone();
    const double x = 110 + (slot->getContentSize().width + 20) * static_cast<double>(j);
    const json thing = extras[j];
    // Each extra brings its own row, so the list grows and is scrolled every time.
    DelayCall::after(w, at, [=] {
      list->pushBackCustomItem(row);
      slot->setPosition(x, slot->getPositionY());
      row->addChild(slot);
      showSlot(slot, thing, false);
      scrollToBottom(list);
    });
  }
  // Keeps the closing row behind the last item or extra; its picture then turns 140 degrees a
  // second for as long as it exists.
  at += kItemGap;
  if (closingTemplate) {
    eng::Ptr<eng::ui::Widget> closing = closingTemplate->clone();
    DelayCall::after(w, at, [list, closing] {
      closing->setVisible(true);
      list->pushBackCustomItem(closing);
      if (eng::Node* spin = closing->findDescendant("Image_raids_action"))
        spin->runAction(eng::RepeatForever::create(eng::RotateBy::create(1.0, 140)));
      scrollToBottom(list);
    });
  }
}
