// The four-beasts screen's exploration results: each result applied to the player record, the
// bag and the dungeon slots, the short popup of a single exploration and the list of an
// exploration with every charge, which builds itself row by row.
#include <algorithm>
#include <string>

#include "Layer/Index/FourBeastLayer.h"
#include "Layer/Index/point/PointsHelper.h"
#include "common/DataParser.h"
#include "common/DelayCall.h"
#include "common/PlayerMgr.h"
#include "common/Tools.h"
#include "common/ToolFuncs/CardInfo.h"
#include "common/ToolFuncs/UIHelper.h"
#include "conf/Constant.h"
#include "conf/QiYuName.h"
#include "conf/hero.h"
#include "engine/layout/LayoutCache.h"
#include "engine/sprite/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "lib/Data.h"
#include "scene/IndexScene.h"
#include "scene/battle/BattleWidgets.h"

namespace {

using nlohmann::json;
using BattleWidgets::find;
using BattleWidgets::findOptional;
using BattleWidgets::setText;

constexpr const char* kSingleLayout = "res/resource/four_beast_find_single.json";
constexpr const char* kListLayout = "res/resource/four_beast_find.json";
constexpr const char* kDetailLayout = "res/resource/battle_show_detail_window.json";
constexpr const char* kCrit = "res/resource/images/ui/fourBeast/font_crit";
constexpr double kPieceStep = 0.2;
constexpr double kRevealMax = 2.0;
constexpr int kDetailZ = 10;
constexpr int kMaxPieces = 10;
constexpr int kSilver = 1, kSilverAndExp = 2, kExp = 3, kItems = 4, kDungeon = 5;

// An absent or unreadable number counts as 0, so a result may leave out any gain it does not have.
int64_t field(const json& record, const char* key) {
  return DataParser::toInt64(record.is_object() ? record.value(key, json()) : json()).value_or(0);
}

std::string beastTitle(const json& fb) {
  const conf::ChapterNameRow* row = conf::QiYuName::row(static_cast<int>(field(fb, "Id")));
  return std::string("洪荒四兽之") + (row ? row->InstanceName : std::string());
}

// The crit mark of a group: its picture above 1, else hidden and the group 50 px to the right.
void drawCrit(eng::Node* group, int64_t times) {
  // A multiplier of 2 loads the picture ending in font_crit2.png. The shift for 1 or less is added
  // to the group's present position, so the function must run once per popup.
  eng::Node* crit = findOptional(group, "Image_crit");
  if (times > 1) {
    if (crit) {
      crit->setVisible(true);
      BattleWidgets::loadTexture(crit, std::string(kCrit) + std::to_string(times) + ".png");
    }
    return;
  }
  if (crit) crit->setVisible(false);
  group->setPositionX(group->getPositionX() + 50);
}

// The last two digits of the item id are dropped to get the card id: 150112 is looked up as card
// 1501.
bool equipmentPiece(int id) { return Tools::getCardTypeById(int64_t{id / 100}) == Constant::CardType::Equip; }

// An item's small icon centred on a widget, with the piece corner for an equipment piece.
void drawIcon(eng::Node* holder, int id) {
  if (!holder) return;
  BattleWidgets::loadTexture(holder, CardInfo::getCardIconName(id));
  if (equipmentPiece(id)) UIHelper::createPieceCorner(id, holder);
}

// The pieces of a row: its children named find_content1 to find_content10.
std::vector<eng::Node*> piecesOf(eng::Node* row) {
  // The order follows the number in the name, not the order of the children, and missing numbers
  // are skipped. This order is also the order in which a row's pieces appear.
  std::vector<eng::Node*> out;
  for (int j = 1; j <= kMaxPieces; ++j)
    if (eng::Node* piece = findOptional(row, "find_content" + std::to_string(j))) out.push_back(piece);
  return out;
}

// The time set aside for a row before the next may start: one step of 0.2 s for each piece and one
// more. Three pieces take 0.8 s; nine or more reach the limit of 2 s.
double revealOf(eng::Node* tpl) {
  return std::min(kRevealMax, kPieceStep * (static_cast<double>(piecesOf(tpl).size()) + 1));
}

}  // namespace

// Stores the gains without drawing them, so it also serves a reply that arrives after the screen
// has closed, with a null screen. The list popup calls it with parts of a result and
// withCurrencies false, since it adds silver and exp itself in one sum.
void FourBeastLayer::applyResult(const json& result, FourBeastLayer* screen, bool withCurrencies) {
  if (!result.is_object()) return;
  if (withCurrencies && (field(result, "gold") || field(result, "exp"))) {
    Data::setUserList({{"Gold", Data::userInt("Gold") + field(result, "gold")},
                       {"Exp", Data::userInt("Exp") + field(result, "exp")}});
    IndexScene::updateInfo();
  }
  // The pack gets a name because listOf returns pointers into it; they must not outlive it.
  const json pack = result.value("pack", json());
  for (const json* item : DataParser::listOf(pack))
    PlayerMgr::getInstance().addPackageItemNum(static_cast<int>(field(*item, "b")), static_cast<int>(field(*item, "c")));
  const json& found = result.value("fb", json());
  if (found.is_object()) {
    json& kept = keptRecord();
    if (!kept.is_object()) kept = json::object();
    if (!kept["fb"].is_array()) kept["fb"] = json::array();
    // The reply's short keys are copied under the long names that the slots read. They must exist
    // from the start, because setBeastFbList only overwrites keys an entry already has. Without
    // "s" the status is null, which reads as 0 and leaves the slot disabled.
    json entry = found;
    entry["status"] = found.value("s", json());
    entry["result_star"] = found.value("r", json());
    entry["status_name"] = "正常";
    // A new dungeon goes to the end of the list, so the slots already filled keep their places.
    kept["fb"].push_back(std::move(entry));
    if (screen) screen->createFbDetail();
  }
}

// Shows the first result only. The gains are stored as soon as the popup is up, before its texts
// are filled, so an unknown kind still counts although no group is shown for it.
void FourBeastLayer::findGoodsResultSingle(const json& results) {
  if (!m_ui || !results.is_array() || results.empty()) return;
  const json& result = results[0];
  eng::Ptr<eng::Node> popup = eng::layout::LayoutCache::getInstance().widgetFromFile(kSingleLayout);
  if (!popup) return;
  popup->setName("four_beast_find_single");
  m_ui->addChild(popup, kPopupZ);
  // The delay runs on the layout, which outlives the popup it removes.
  DelayCall::after(m_ui.get(), kSinglePopupSeconds, [popup] { popup->removeFromParent(); });
  applyResult(result, this);

  const int64_t kind = field(result, "rty");
  const int64_t times = field(result, "ty");
  const char* groups[] = {"Label_gold", "Label_expAndgold", "Label_exp", "Label_equip", "Label_fb"};
  // The kinds run from 1 to 5 and the names from 0, so kind 4 shows "Label_equip". The groups of
  // the other kinds are hidden.
  for (int k = 1; k <= 5; ++k)
    if (eng::Node* g = findOptional(popup.get(), groups[k - 1])) g->setVisible(k == kind);
  if (kind < 1 || kind > 5) return;
  eng::Node* group = findOptional(popup.get(), groups[kind - 1]);
  if (!group) return;
  switch (kind) {
    case kSilver:
      setText(findOptional(group, "Label_num"), "x" + std::to_string(field(result, "gold")));
      drawCrit(group, times);
      break;
    case kSilverAndExp:
      setText(findOptional(group, "Label_num"), "x" + std::to_string(field(result, "gold")));
      setText(findOptional(group, "Label_num2"), "x" + std::to_string(field(result, "exp")));
      drawCrit(group, times);
      break;
    case kExp:
      setText(findOptional(group, "Label_num2"), "x" + std::to_string(field(result, "exp")));
      drawCrit(group, times);
      break;
    case kItems: {
      const json pack = result.value("pack", json());
      const auto items = DataParser::listOf(pack);
      int empty = 0;
      // The popup has room for four items. Further ones are not drawn, though applyResult has
      // already put them into the bag.
      for (int j = 1; j <= 4; ++j) {
        eng::Node* slot = findOptional(group, "Image_icon" + std::to_string(j));
        if (!slot) continue;
        if (static_cast<size_t>(j) > items.size()) {
          slot->setVisible(false);
          ++empty;
          continue;
        }
        const int id = static_cast<int>(field(*items[static_cast<size_t>(j) - 1], "b"));
        BattleWidgets::loadTexture(slot, CardInfo::getItemIconFrame(id));
        drawIcon(findOptional(slot, "Image_equip"), id);
        setText(findOptional(slot, "Label_equip_num"), "x" + std::to_string(field(*items[static_cast<size_t>(j) - 1], "c")));
      }
      // Each empty place moves the group 50 px to the right to keep the rest near the middle: two
      // items leave two places empty and shift it by 100 px.
      group->setPositionX(group->getPositionX() + 50 * empty);
      break;
    }
    case kDungeon:
      setText(findOptional(group, "Label_fb_name"), beastTitle(result.value("fb", json())));
      break;
  }
}

// Called with held true on press and false on release. The old window is removed in both cases, so
// one at most is open and a release just closes it.
void FourBeastLayer::showItemDetail(eng::Node* widget, bool held) {
  if (m_detail) m_detail->removeFromParent();
  m_detail = nullptr;
  if (!held || !widget) return;
  m_detail = eng::layout::LayoutCache::getInstance().widgetFromFile(kDetailLayout);
  if (!m_detail) return;
  addChild(m_detail, kDetailZ);
  // The button carries the item id as its tag, set when its row was built.
  const int id = widget->getTag();
  // An id whose card number has a row in the hero table gets the hero window; the rest get the
  // equipment window.
  const bool soul = conf::hero::row(id / 100, 1) != nullptr;
  eng::Node* hero = findOptional(m_detail.get(), "Image_detail_window");
  eng::Node* equip = findOptional(m_detail.get(), "Image_detail_window_equip");
  if (hero) hero->setVisible(soul);
  if (equip) equip->setVisible(!soul);
  eng::Node* shown = soul ? hero : equip;
  if (!shown) return;
  shown->setPosition(568, 320);
  json info = {{"Id", id}};
  PointsHelper::touchEventDetailWindow(2, shown, info);
}

// Gains are stored while the loop runs, and only the drawing is delayed. s is the moment of the
// latest row and p the time its pieces need. Closing the popup early therefore loses rows from
// view but no gains.
void FourBeastLayer::findGoodsResult(const json& results) {
  if (!m_ui || !results.is_array()) return;
  eng::Ptr<eng::Node> popup = eng::layout::LayoutCache::getInstance().widgetFromFile(kListLayout);
  if (!popup) return;
  popup->setName("four_beast_find");
  m_ui->addChild(popup, kPopupZ);
  eng::Node* raw = popup.get();
  // The handlers belong to widgets inside the popup, so a plain pointer is enough; a counted one
  // would make the popup hold itself.
  auto close = [raw] { raw->removeFromParent(); };
  eng::Node* panel = find(raw, "Panel_find");
  PointsHelper::onTap(panel, close);
  PointsHelper::onTap(findOptional(raw, "Button_back"), close);
  PointsHelper::onTap(findOptional(raw, "Button_ok"), close);
  auto* list = dynamic_cast<eng::ui::ListView*>(find(raw, "ListView"));
  if (!panel || !list) return;

  // The templates lie in the panel itself and are hidden there; the list shows clones of them.
  auto tpl = [panel](const char* name) -> eng::ui::Widget* {
    auto* w = dynamic_cast<eng::ui::Widget*>(findOptional(panel, name));
    if (w) w->setVisible(false);
    return w;
  };
  eng::ui::Widget* title = tpl("Panel_find_content_title");
  eng::ui::Widget* silver = tpl("Panel_find_content_silve");
  eng::ui::Widget* exp = tpl("Panel_find_content_exp");
  eng::ui::Widget* dungeon = tpl("Panel_find_content_fb");
  eng::ui::Widget* equip = tpl("Panel_find_content_equip");
  eng::ui::Widget* line = tpl("Panel_find_content_line");

  // A copy of a template appended at moment `at`, its pieces then shown one by one.
  auto plan = [this, list](eng::ui::Widget* source, double at, std::function<void(eng::Node*)> fill, bool jump) {
    // A layout without this template skips the row, while the loop's timing and the stored gains
    // go on.
    if (!source) return;
    eng::Ptr<eng::ui::Widget> row = source->clone();
    // The clone inherits the template's hidden state and has to be shown again. Its pieces start
    // hidden and are uncovered after it joins the list.
    row->setVisible(true);
    for (eng::Node* piece : piecesOf(row.get())) piece->setVisible(false);
    // The texts are filled at planning time, before the row appears, so the callbacks may use
    // values of the current loop pass.
    if (fill) fill(row.get());
    // The wait runs on the list, so rows still to come are dropped with the popup. The captured
    // reference keeps the clone alive until it is appended.
    DelayCall::after(list, at, [list, row, jump] {
      list->pushBackCustomItem(row);
      const auto pieces = piecesOf(row.get());
      for (size_t j = 0; j < pieces.size(); ++j) {
        // The first piece shows with the row and the others 0.2 s apart: the third comes 0.4 s
        // after the row.
        eng::Node* piece = pieces[j];
        if (j == 0)
          piece->setVisible(true);
        else
          DelayCall::after(row.get(), kPieceStep * static_cast<double>(j), [piece] { piece->setVisible(true); });
      }
      if (jump) list->jumpToBottom();
    });
  };

  const bool many = results.size() > 1;
  double s = 0;
  int64_t silverSum = 0, expSum = 0;
  int k = 0;
  for (const json& result : results) {
    ++k;
    double p = 0;
    if (many) {
      // Titles with the number of the exploration appear only when there is more than one result.
      plan(title, s, [k](eng::Node* row) {
        setText(findOptional(row, "Label_find_title"), "第" + std::to_string(k) + "次");
      }, false);
      setText(findOptional(raw, "Label_find_find_title"), "一键探索");
      DelayCall::after(list, s, [list] { list->scrollToBottom(0.1); });
    }
    const int64_t times = field(result, "ty");
    const int64_t gold = field(result, "gold"), gained = field(result, "exp");
    // A silver or exp row: the amount and the crit mark of the result's multiplier.
    auto amountRow = [&](eng::ui::Widget* tpl, int64_t amount) {
      // A row starts 0.2 s after the previous one has finished. If the silver row has three pieces
      // and starts at 0.2, its p is 0.8 and an exp row after it starts at 1.2.
      s += 0.2 + p;
      p = revealOf(tpl);
      plan(tpl, s, [amount, times](eng::Node* row) {
        setText(findOptional(row, "find_content3"), "x" + std::to_string(amount));
        if (eng::Node* crit = findOptional(row, "Image_crit")) {
          crit->setVisible(times > 1);
          if (times > 1) BattleWidgets::loadTexture(crit, std::string(kCrit) + std::to_string(times) + ".png");
        }
      }, false);
    };
    if (gold > 0) amountRow(silver, gold);
    if (gained > 0) amountRow(exp, gained);
    // Negative amounts count as 0 here and get no row above, so the sums match the amounts on the
    // list.
    silverSum += std::max<int64_t>(gold, 0);
    expSum += std::max<int64_t>(gained, 0);
    const json& found = result.value("fb", json());
    if (found.is_object()) {
      // The dungeon enters the record and its slot at once, ahead of its row. The part passed on
      // holds "fb" alone, so nothing else is counted twice.
      applyResult({{"fb", found}}, this, false);
      s += 0.2 + p;
      p = revealOf(dungeon);
      plan(dungeon, s, [found](eng::Node* row) { setText(findOptional(row, "find_content2"), beastTitle(found)); }, false);
    }
    const json pack = result.value("pack", json());
    for (const json* item : DataParser::listOf(pack)) {
      const int id = static_cast<int>(field(*item, "b"));
      const int64_t count = field(*item, "c");
      // Items are stored one by one, each wrapped as a pack of its own, in the same pass that
      // plans their rows.
      applyResult({{"pack", json::array({*item})}}, this, false);
      s += 0.2 + p;
      p = revealOf(equip);
      plan(equip, s, [this, id, count](eng::Node* row) {
        if (auto* button = dynamic_cast<eng::ui::Button*>(findOptional(row, "find_content2"))) {
          const std::string frame = CardInfo::getItemIconFrame(id);
          button->loadTextures(frame, frame, "");
          button->setTag(id);
          PointsHelper::onTouch(button, [this](eng::Node* w, bool held) { showItemDetail(w, held); });
        }
        drawIcon(findOptional(row, "find_content2_1"), id);
        setText(findOptional(row, "find_content3"), "x" + std::to_string(count));
      }, false);
    }
    // The closing line waits for the last row's pieces and then jumps the list to its end. The
    // next result's title starts from this same moment.
    s += p;
    plan(line, s, nullptr, true);
  }
  // Silver and exp are written once for the whole list, so the player record and the info display
  // are updated a single time.
  if (silverSum || expSum) {
    Data::setUserList({{"Gold", Data::userInt("Gold") + silverSum}, {"Exp", Data::userInt("Exp") + expSum}});
    IndexScene::updateInfo();
  }
}
