// The ranking view: rows on a timer, the badge, the head and the detail request per row.
#include "Layer/Index/pvp/PvpRank.h"

#include <string>

#include "Layer/Alert/AlertLayout.h"
#include "Layer/Index/pvp/PvpBadge.h"
#include "Layer/Index/pvp/PvpView.h"
#include "common/DataParser.h"
#include "common/DelayCall.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"
#include "lib/UiHelper.h"
#include "scene/index/IndexHelper.h"
#include "socket/Command.h"
#include "socket/socketInit.h"

namespace {

using nlohmann::json;

// Builds the ranking list and, on request, one entrant's detail window over it. updateData stores
// the reply in m_list and sets a delayed createRow for each entry; a row's look button leads to
// askDetail, whose reply is stored in the entry and passed to createDataDetail. All of them share
// m_list and count positions from 1, so entry k is read at index k - 1. The position also serves
// as the displayed rank, so the order of the list decides the badge.
std::string textOf(const json& entry, const char* key) {
  if (!entry.is_object()) return "";
  return DataParser::textField(entry, key).value_or("");
}

int intOf(const json& entry, const char* key) {
  return entry.is_object() ? DataParser::intField(entry, key).value_or(0) : 0;
}

// Takes a plain Node and casts it, so a null root, a node that is no widget and a missing label
// all end in no change.
void setText(eng::Node* root, const char* name, const std::string& text) {
  if (auto* w = dynamic_cast<eng::ui::Widget*>(root))
    if (auto* label = w->findOptional<eng::ui::Text>(name)) label->setString(text);
}

}  // namespace

PvpRank* PvpRank::updateData(eng::Node* arenaLayout, const json& reply) {
  auto view = eng::make<PvpRank>();
  view->setName(kName);
  view->m_widget = PvpView::lay(arenaLayout, view.get(), kLayoutFile, "Button_rank_close");
  // A reply that is no array leaves m_list as the empty array it starts as, so the loop below sets
  // no timers.
  if (reply.is_array()) view->m_list = reply;
  for (size_t k = 1; k <= view->m_list.size(); ++k) {
    const int position = static_cast<int>(k);
    PvpRank* self = view.get();
    // Staggered delays spread the building over time and keep the order: row 3 is due at 0.03
    // seconds, after rows 1 and 2. The position is captured by value because each row needs its
    // own.
    DelayCall::after(view.get(), kRowSeconds * position, [self, position] { self->createRow(position); });
  }
  return view.get();
}

void PvpRank::createRow(int position) {
  // The template stays in the layout and is only cloned. Without it or the list widget no row can
  // be built, so the call ends quietly.
  auto* templ = m_widget->findOptional("Image_rank_bg1");
  auto* list = m_widget->findOptional<eng::ui::ListView>("ListView_rank");
  if (!templ || !list) return;
  // No range check here: positions come from the loop over m_list in updateData, and the list
  // keeps its length afterwards.
  const json& entry = m_list[static_cast<size_t>(position) - 1];
  eng::Ptr<eng::ui::Widget> row = templ->clone();
  row->setVisible(true);
  PvpBadge::draw(row->findOptional<eng::ui::ImageView>("Image_rank_icon_result"),
                 row->findOptional<eng::ui::TextAtlas>("AtlasLabel_rank_icon_result"), position);
  PvpView::centreIn(row->findOptional("Image_rank_head_bg"), UiHelper::getHeadPath(intOf(entry, "i")).sprite,
                    kHeadScale);
  setText(row.get(), "Label_rank_name", textOf(entry, "n"));
  setText(row.get(), "Label_rank_level", std::to_string(intOf(entry, "l")));
  // Read as 64 bits, unlike the level, so a large value is not cut to an int.
  if (auto* capa = row->findOptional<eng::ui::TextAtlas>("AtlasLabel_rank_rank"))
    capa->setString(std::to_string(DataParser::int64Field(entry, "capa").value_or(0)));
  if (auto* look = row->findOptional<eng::ui::Button>("Button_rank_look"))
    look->addTouchEventListener(AlertLayout::onEnded([this, position] { askDetail(position); }));
  // Appending is what puts the rows in rank order, so they must be built in ascending position.
  list->pushBackCustomItem(row);
}

void PvpRank::askDetail(int position) {
  const json& entry = m_list[static_cast<size_t>(position) - 1];
  // The owning pointer goes into the reply callback and keeps the view and its m_list alive until
  // the answer arrives, even if the view is closed first.
  eng::Ptr<PvpRank> self(this);
  socketInit::new_({{"c", Command::ArenaPlayerDetail}, {"p", {{"UId", DataParser::int64Field(entry, "a").value_or(0)}}}},
                   [self, position](const json& reply) {
                     // The view may have closed meanwhile: the detail is kept, nothing drawn.
                     self->m_list[static_cast<size_t>(position) - 1]["detail"] = reply;
                     if (PvpView::shown(self.get())) self->createDataDetail(position, reply);
                   });
}

void PvpRank::createDataDetail(int position, const json& reply) {
  // Position 0 needs the first test: it would pass the size comparison and then index one before
  // the start.
  if (position < 1 || static_cast<size_t>(position) > m_list.size()) return;
  const json& entry = m_list[static_cast<size_t>(position) - 1];
  while (eng::Node* old = m_widget->getChildByName(kDetailName)) old->removeFromParent();
  eng::Ptr<eng::ui::Widget> detail = AlertLayout::load(kDetailFile);
  // The name is how the loop above finds the window on the next call, which keeps at most one
  // detail open.
  detail->setName(kDetailName);
  m_widget->addChild(detail, kDetailZ);
  eng::ui::Widget* closer = detail->findOptional("Panel_rank_detail_bg1");
  // Without the background panel the whole window becomes the area that closes it.
  if (!closer) closer = detail.get();
  closer->setTouchEnabled(true);
  eng::ui::Widget* shown = detail.get();
  closer->addTouchEventListener(AlertLayout::onEnded([shown] {
    // Removal may drop the last other reference to the window while its own listener is still
    // running, so this one holds it until the lambda ends. The capture is a raw pointer because an
    // owning one, stored in the window's own widgets, would keep the window alive forever.
    eng::Ptr<eng::Node> keep(shown);
    shown->removeFromParent();
  }));

  PvpBadge::draw(detail->findOptional<eng::ui::ImageView>("Image_rank_detail_num"),
                 detail->findOptional<eng::ui::TextAtlas>("AtlasLabel_rank_detail_num"), position);
  PvpView::centreIn(detail->findOptional("Image__rank_detail_head"), IndexHelper::createHeroHead(intOf(entry, "i")),
                    kDetailHeadScale);
  setText(detail.get(), "Label_rank_detail_level", std::to_string(intOf(entry, "l")));
  setText(detail.get(), "Label_rank_detail_name", textOf(entry, "n"));
  // Wins and fights come from the detail reply, while head, name, level and badge come from the
  // ranking entry.
  setText(detail.get(), "Label_rank_detail_win_times", std::to_string(intOf(reply, "c")));
  setText(detail.get(), "Label_rank_detail_all_times", std::to_string(intOf(reply, "b")));

  auto* first = detail->findOptional<eng::ui::ImageView>("Image_rank_detail_hero1");
  auto* bg = detail->findOptional("Image_rank_detail_bg");
  if (!first) return;
  // Cloned before the first slot is filled, so the copies start from the bare layout widget and
  // not from the first hero's drawing.
  eng::Ptr<eng::ui::Widget> pattern = first->clone();
  std::vector<const json*> heroes = DataParser::listField(reply, "d");
  first->setVisible(!heroes.empty());
  for (size_t j = 0; j < heroes.size(); ++j) {
    const json& hero = *heroes[j];
    eng::Node* slot = first;
    if (j > 0) {
      if (!bg) break;
      eng::Ptr<eng::ui::Widget> copy = pattern->clone();
      // Each copy is offset from the first slot by whole steps of width plus gap: with a width of
      // 100 and a gap of 5, the third hero (j = 2) sits 210 to the right.
      copy->setPosition(first->getPositionX() + (first->getContentSize().width + kHeroGap) * static_cast<double>(j),
                        first->getPositionY());
      bg->addChild(copy);
      slot = copy.get();
    }
    UiHelper::setHeroHeadIconFrame(slot, intOf(hero, "c"), std::max(1, intOf(hero, "i")), intOf(hero, "d"),
                                   kHeroScale, 2);
  }
}
