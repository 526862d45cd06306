// The talisman refine screen: panel, sacrifices on a row timer, preview and request 54.
#include "Layer/Refine/RefineTalismanLayer.h"

#include "Layer/Alert/AlertLayout.h"
#include "Layer/Refine/CellFocus.h"
#include "Layer/Refine/RefineMgr.h"
#include "Layer/Refine/TalismanAttrLines.h"
#include "common/PlayerMgr.h"
#include "common/ToolFuncs/AudioMgr.h"
#include "common/ToolFuncs/CardInfo.h"
#include "common/ToolFuncs/CardPicker.h"
#include "common/ToolFuncs/DocHelper.h"
#include "common/ToolFuncs/UIHelper.h"
#include "conf/Constant.h"
#include "conf/Document.h"
#include "engine/director/Director.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "socket/Command.h"
#include "socket/socketInit.h"

namespace {
// The layout's attribute rows, numbered from 1. refreshPanel() hides those without an attribute
// and would not show a seventh.
constexpr int kAttrRows = 6;
eng::ui::Text* textOf(eng::ui::Widget* root, const std::string& name) { return root->find<eng::ui::Text>(name); }
}  // namespace

// The constructor wires the buttons and takes the list; init() then loads the talisman and fills
// the panel, so a layer made without init() would show unfilled widgets.
eng::Ptr<RefineTalismanLayer> RefineTalismanLayer::create(std::optional<std::string> uk) {
  auto layer = eng::make<RefineTalismanLayer>();
  layer->init(std::move(uk));
  return layer;
}

RefineTalismanLayer::RefineTalismanLayer() : RefineScreen("RefineTalismanLayer", kLayoutFile) {
  // Must come before the first feedRows(), which needs the list and its row model.
  takeMaterialList();
  m_widget->find<eng::ui::Widget>("Change_Btn")->addTouchEventListener(AlertLayout::onEnded([this] {
    // Worn talismans may be chosen here because the chosen one is improved, not used up;
    // chooseMaterial() refuses worn ones as sacrifices.
    RefineMgr::SelTalismanArgs args{std::string(Document::RefineTalismanTitle), true, {}};
    for (TalismanData* t : CardPicker::pickTalismanByState(true, std::string()))
      if (t->UK) args.uks.push_back(*t->UK);
    addChild(RefineMgr::createSelLayer(RefineMgr::RefineType::Talisman, std::move(args)), 10);
  }));
  m_widget->find<eng::ui::Widget>("Refine_Btn")->addTouchEventListener(AlertLayout::onEnded([this] { refine(); }));
}

// Also serves to start over with another talisman. The order matters: clearChoice() recomputes the
// preview from m_talismanInfo, and refreshPanel() draws that preview. With no key, or one that is
// not found, the info is null and the panel's details are hidden, but the materials are still
// listed.
void RefineTalismanLayer::init(std::optional<std::string> uk) {
  m_curTalismanUK = std::move(uk);
  m_talismanInfo = m_curTalismanUK ? PlayerMgr::getInstance().getTalismanInfo(*m_curTalismanUK) : nullptr;
  clearChoice();
  refreshPanel();
  rebuildMaterials();
}

void RefineTalismanLayer::onPicked(const std::any& choice) {
  // The pointer form of any_cast gives null for another type, so a hero id sent under the same
  // event name is ignored instead of throwing.
  if (const auto* uk = std::any_cast<std::string>(&choice)) switchTalisman(*uk);
}

// Raises the refresh event on leaving whether or not anything was refined, unlike the merge
// screen, which first checks for a merge.
void RefineTalismanLayer::onExit() {
  RefineScreen::onExit();
  if (auto* d = eng::Director::getInstance())
    d->eventDispatcher().dispatchCustomEvent(std::string(Constant::EventName::Global_Refresh));
}

// The chosen keys and their summed exp describe the same choice and must be reset together;
// recompute() then brings preview and price back to the talisman's present state.
void RefineTalismanLayer::clearChoice() {
  m_curSelMaterial.clear();
  m_curProvideExp = 0;
  recompute();
}

// Turns the offered exp into the preview and the price. Call it after each change to
// m_curProvideExp or m_talismanInfo and before refreshPanel(), which only reads the results.
void RefineTalismanLayer::recompute() {
  if (!m_talismanInfo) {
    m_newExpInfo = {};
    m_curPrice = 0;
    return;
  }
  m_newExpInfo = Calculator::getTalismanExpInfo(m_talismanInfo->Lv.value_or(1), m_talismanInfo->Exp.value_or(0),
                                                m_curProvideExp);
  // The price follows the exp the calculation reports as added, not the sum offered by the
  // materials.
  m_curPrice = Calculator::getTalismanEnchPrice(m_newExpInfo.RealAddExp);
}

// Draws the talisman with the previewed level next to the present one. It computes neither preview
// nor price itself, so stale values would be drawn if recompute() had not run.
void RefineTalismanLayer::refreshPanel() {
  auto* panel = m_widget->find<eng::ui::Widget>("Item_Info_Bg");
  auto* name = textOf(panel, "Item_Name_Label");
  auto* frame = panel->find<eng::ui::ImageView>("Item_Frame_Img");
  auto* attrs = panel->find<eng::ui::Widget>("Attr_Layou");
  auto* extra = panel->find<eng::ui::Widget>("Extra_Attr_Layout");
  auto* price = textOf(m_widget.get(), "Price_Label");
  const bool shown = m_talismanInfo != nullptr;
  for (eng::Node* n : {static_cast<eng::Node*>(name), static_cast<eng::Node*>(frame), static_cast<eng::Node*>(attrs),
                       static_cast<eng::Node*>(extra), static_cast<eng::Node*>(price)})
    n->setVisible(shown);
  if (!shown) return;
  const TalismanData& t = *m_talismanInfo;
  const int id = t.Id.value_or(0), colour = t.Color.value_or(1), lv = t.Lv.value_or(1);
  name->setString(CardInfo::getCardName(id));
  name->setTextColor(UIHelper::textColor(CardInfo::getTextColorByQuality(colour)));
  UIHelper::loadItemIcon(frame, panel->find<eng::ui::ImageView>("Item_Icon_Img"), id, colour);

  const int previewLv = m_newExpInfo.Lv;
  // Exp that does not reach another level leaves this false: arrows and new values stay hidden,
  // and only the bar and its label show the gain.
  const bool rises = previewLv != lv;
  // Both lists come from the same talisman at two levels and are paired by position; where the
  // second is shorter, the present value is repeated.
  auto now = CardInfo::getTalismanBasicAttr(t, lv), then = CardInfo::getTalismanBasicAttr(t, previewLv);
  for (int i = 1; i <= kAttrRows; ++i) {
    auto* row = textOf(attrs, "Attr_Name_Label_" + std::to_string(i));
    if (i > static_cast<int>(now.size())) {
      row->setVisible(false);
      continue;
    }
    const auto idx = static_cast<std::size_t>(i - 1);
    row->setVisible(true);
    row->setString(Document::format("%s:", DocHelper::getAttrDesc(now[idx].AttrField)));
    row->find<eng::ui::Text>("Cur_Val_Label")->setString(std::to_string(now[idx].Value));
    row->find<eng::ui::Widget>("Attr_Change_Arrow")->setVisible(rises);
    auto* next = row->find<eng::ui::Text>("New_Val_Label");
    next->setVisible(rises);
    next->setString(std::to_string(idx < then.size() ? then[idx].Value : now[idx].Value));
  }

  textOf(extra, "Cur_Lv_Label")->setString(Document::format("Lv%d", lv));
  extra->find<eng::ui::Widget>("Change_Arrow")->setVisible(rises);
  auto* newLv = textOf(extra, "New_Lv_Label");
  newLv->setVisible(rises);
  newLv->setString(Document::format("Lv%d", previewLv));
  const int need = CardInfo::upTalismanLvExp(previewLv);
  auto* bar = extra->find<eng::ui::LoadingBar>("Exp_Pgr_Bar");
  auto* expLabel = textOf(extra, "Exp_Pgr_Label");
  // The bar shows progress within the previewed level: 30 exp of 120 needed gives 25 percent and
  // "30/120". A need of zero or less is drawn as a full bar with the limit text, which also avoids
  // dividing by zero.
  if (need > 0) {
    bar->setPercent(static_cast<double>(m_newExpInfo.Exp) * 100.0 / need);
    expLabel->setString(Document::format("%d/%d", m_newExpInfo.Exp, need));
  } else {
    bar->setPercent(100);
    expLabel->setString(std::string(Document::EnchantLvLimitDesc));
  }
  auto* anchor = extra->find<eng::ui::Widget>("Extra_Attr_Desc_Label");
  // The previous block must go first, or each refresh would lay another one over it.
  if (auto* old = anchor->getChildByName("Extra_Attr_Node")) old->removeFromParent();
  auto lines = TalismanAttrLines::create(t, previewLv, {});
  lines->setName("Extra_Attr_Node");
  lines->setPosition(0, 0);
  anchor->addChild(lines);
  price->setString(std::to_string(m_curPrice));
}

// The list has to be stored before the feed starts, because fillMaterialRow() reads it again for
// each row as the rows arrive.
void RefineTalismanLayer::rebuildMaterials() {
  m_materialList = CardPicker::pickTalismanRefineMaterail(m_curTalismanUK.value_or(std::string()));
  feedRows(static_cast<int>(m_materialList.size()), [this](eng::ui::Widget* row, int r) { fillMaterialRow(row, r); });
}

void RefineTalismanLayer::fillMaterialRow(eng::ui::Widget* row, int rowIndex) {
  const int n = static_cast<int>(m_materialList.size());
  for (int k = 1; k <= kCellsPerRow; ++k) {
    auto* cell = row->find<eng::ui::Widget>("Item_Node_" + std::to_string(k));
    auto* frame = cell->find<eng::ui::ImageView>("Item_Frame");
    auto* sub = cell->find<eng::ui::Widget>("Sub_Btn");
    // Button, count and highlight are cleared before the check for an empty cell, since padding
    // cells skip the rest of the loop.
    sub->setVisible(false);
    cell->find<eng::ui::Widget>("Num_Bg")->setVisible(false);
    CellFocus::setFocus(cell, false);
    // Row 2, cell 3 gives 2 * 4 + 3 - 1 = 10, so it shows the eleventh material.
    const int index = rowIndex * kCellsPerRow + k - 1;
    if (index >= n || !m_materialList[static_cast<std::size_t>(index)]->UK) {
      // Only the frame is hidden, so the cell itself remains as an empty slot; the feed adds such
      // rows when there are few materials.
      frame->setVisible(false);
      continue;
    }
    const TalismanData& t = *m_materialList[static_cast<std::size_t>(index)];
    const std::string uk = *t.UK;
    UIHelper::loadItemIcon(frame, cell->find<eng::ui::ImageView>("Item_Icon_Img"), t.Id.value_or(0), t.Color);
    textOf(cell, "Name_Label")->setString(CardInfo::getCardName(t.Id.value_or(0)));
    cell->find<eng::ui::Widget>("Equiped_Tip")->setVisible(t.HId.has_value());
    const bool picked = m_curSelMaterial.count(uk) != 0;
    sub->setVisible(picked);
    CellFocus::setFocus(cell, picked);
    cell->setTouchEnabled(true);
    // The handlers keep the key and not the record's pointer, so each tap looks the talisman up
    // afresh.
    cell->addTouchEventListener(AlertLayout::onEnded([this, cell, uk] { chooseMaterial(cell, uk); }));
    sub->addTouchEventListener(AlertLayout::onEnded([this, sub, uk] { unchooseMaterial(sub, uk); }));
  }
}

// Adds one sacrifice, unless no talisman is being refined or the material is already chosen, gone
// or worn. Set, exp sum, preview and panel are then updated in that order.
void RefineTalismanLayer::chooseMaterial(eng::ui::Widget* cell, const std::string& uk) {
  if (!m_talismanInfo || m_curSelMaterial.count(uk)) return;
  TalismanData* t = PlayerMgr::getInstance().getTalismanInfo(uk);
  if (!t || t->HId) return;
  // The test uses the previewed level, which counts the materials already chosen, so further picks
  // are refused as soon as the preview reaches the limit.
  if (CardInfo::upTalismanLvExp(m_newExpInfo.Lv) == Constant::LvLimitExp) {
    UIHelper::showAlertBar(Document::RefineEquip::ExpFull);
    return;
  }
  m_curSelMaterial.insert(uk);
  cell->find<eng::ui::Widget>("Sub_Btn")->setVisible(true);
  CellFocus::setFocus(cell, true);
  m_curProvideExp += CardInfo::getMaterailEnchExp(t->Id.value_or(0), t->Color.value_or(1));
  recompute();
  refreshPanel();
}

// Undoes chooseMaterial(). A key that is not in the set ends the call at once, so a repeated tap
// cannot subtract its exp twice.
void RefineTalismanLayer::unchooseMaterial(eng::ui::Widget* subBtn, const std::string& uk) {
  if (!m_curSelMaterial.erase(uk)) return;
  // The cell is expected two levels above the button. If the layout nests it differently, the
  // highlight is cleared on the wrong widget or not at all.
  auto* cell = dynamic_cast<eng::ui::Widget*>(subBtn->getParent() ? subBtn->getParent()->getParent() : nullptr);
  if (cell) CellFocus::setFocus(cell, false);
  subBtn->setVisible(false);
  if (TalismanData* t = PlayerMgr::getInstance().getTalismanInfo(uk))
    m_curProvideExp -= CardInfo::getMaterailEnchExp(t->Id.value_or(0), t->Color.value_or(1));
  recompute();
  refreshPanel();
}

// Checks silver first, then that there is something to refine, so a player short of both sees the
// silver message. Nothing changes locally until the reply arrives.
void RefineTalismanLayer::refine() {
  if (PlayerMgr::getInstance().m_silver < m_curPrice) {
    UIHelper::showAlertBar(Document::CommonMsg::SilverShortage);
    return;
  }
  if (m_curProvideExp == 0 || !m_talismanInfo || !m_curTalismanUK) {
    UIHelper::showAlertBar(Document::RefineEquip::NoMaterial);
    return;
  }
  // A copy of the choice as sent: the player may change the set before the reply, and onRefined()
  // must remove exactly these talismans.
  std::vector<std::string> used(m_curSelMaterial.begin(), m_curSelMaterial.end());
  // The callback holds this reference, so the layer still exists when the reply comes after the
  // screen was closed.
  eng::Ptr<RefineTalismanLayer> self(this);
  socketInit::new_({{"c", Command::TalismanRefine},
                    {"p", {{"Id", *m_curTalismanUK}, {"UFB", used}, {"UTool", nlohmann::json::object()}}}},
                   [self, used](const nlohmann::json& reply) { self->onRefined(reply, used); });
}

// Applies the reply to the player's data first and to the screen second, so the stored talisman is
// updated and the sacrifices removed even if the screen has gone.
void RefineTalismanLayer::onRefined(const nlohmann::json& reply, const std::vector<std::string>& used) {
  AudioMgr::playEffect("refine_success");
  PlayerMgr& model = PlayerMgr::getInstance();
  TalismanData* stored = model.setTalismanData(reply);
  for (const std::string& uk : used) model.removeTalisman(uk);
  if (m_left || !getParent()) return;
  if (stored) m_talismanInfo = stored;
  // The chosen keys were just used up, so the choice must be emptied before the panel and the list
  // are rebuilt.
  clearChoice();
  refreshPanel();
  rebuildMaterials();
}

void RefineTalismanLayer::switchTalisman(const std::string& uk) {
  // Picking the talisman already shown keeps the chosen materials; another one starts with an
  // empty choice.
  if (m_curTalismanUK && *m_curTalismanUK == uk) return;
  clearChoice();
  init(uk);
}
