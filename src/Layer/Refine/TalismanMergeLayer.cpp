// The merge screen's slots, rules, price and request 55.
#include "Layer/Refine/TalismanMergeLayer.h"

#include "Layer/Alert/AlertLayout.h"
#include "Layer/Refine/RefineMgr.h"
#include "common/PlayerMgr.h"
#include "common/ToolFuncs/Calculator.h"
#include "common/ToolFuncs/CardPicker.h"
#include "common/ToolFuncs/UIHelper.h"
#include "conf/Constant.h"
#include "conf/Document.h"
#include "engine/director/Director.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "socket/Command.h"
#include "socket/socketInit.h"

namespace {
// Shown by merge() when a slot is empty or its talisman has no key.
constexpr std::string_view kChooseTalisman = "请选择法宝";
// The two values of the request's "ty" field; merge() picks one by m_bMergeSkill.
constexpr int kExpMerge = 1, kSkillMerge = 2;
}  // namespace

eng::Ptr<TalismanMergeLayer> TalismanMergeLayer::create(std::optional<std::string> uk) {
  auto layer = eng::make<TalismanMergeLayer>();
  layer->init(std::move(uk));
  return layer;
}

// Both slots open the same kind of picker and differ only in the flag given to openPicker(). The
// check box goes through setMergeSkill(), which may refuse the tick.
TalismanMergeLayer::TalismanMergeLayer() : RefineScreen("TalismanMergeLayer", kLayoutFile) {
  auto* target = m_widget->find<eng::ui::Widget>("Target_Item_Bg");
  auto* source = m_widget->find<eng::ui::Widget>("Source_Item_Bg");
  target->setTouchEnabled(true);
  source->setTouchEnabled(true);
  target->addTouchEventListener(AlertLayout::onEnded([this] { openPicker(true); }));
  source->addTouchEventListener(AlertLayout::onEnded([this] { openPicker(false); }));
  m_widget->find<eng::ui::CheckBox>("Merge_Skill_Check")->addEventListener(
      [this](eng::ui::CheckBox* box, eng::ui::CheckBox::EventType) { setMergeSkill(box->isSelected()); });
  m_widget->find<eng::ui::Widget>("Merge_Btn")->addTouchEventListener(AlertLayout::onEnded([this] { merge(); }));
}

// Without a key the target slot stays empty until the player picks one; the source slot starts
// empty in either case.
void TalismanMergeLayer::init(std::optional<std::string> uk) {
  if (uk) m_targetInfo = PlayerMgr::getInstance().getTalismanInfo(*uk);
  showSlot("Target_Item_Frame", m_targetInfo);
  showSlot("Source_Item_Frame", m_sourceInfo);
  refresh();
}

void TalismanMergeLayer::onPicked(const std::any& choice) {
  if (const auto* uk = std::any_cast<std::string>(&choice)) setSlot(*uk);
}

// Other screens are told to refresh only if a merge was completed; just looking at this screen
// raises nothing.
void TalismanMergeLayer::onExit() {
  RefineScreen::onExit();
  if (auto* d = eng::Director::getInstance())
    if (m_needRefresh) d->eventDispatcher().dispatchCustomEvent(std::string(Constant::EventName::Global_Refresh));
}

void TalismanMergeLayer::openPicker(bool target) {
  // The picker's event carries a key but not the slot, so the slot is remembered here for
  // setSlot().
  m_bSelTarget = target;
  const TalismanData* other = target ? m_sourceInfo : m_targetInfo;
  RefineMgr::SelTalismanArgs args;
  args.title = std::string(target ? Document::TalismanMergeSelTitle::Main : Document::TalismanMergeSelTitle::Source);
  // A worn talisman may be the target, which is kept, but not the source, which the merge removes.
  args.wornSelectable = target;
  for (TalismanData* t : CardPicker::pickTalismanByState(target, other && other->UK ? *other->UK : std::string()))
    if (t->UK) args.uks.push_back(*t->UK);
  addChild(RefineMgr::createSelLayer(RefineMgr::RefineType::Talisman, std::move(args)), 10);
}

// Fills the slot last opened. A key that is not found stores null, which empties the slot and
// disables the merge button through refresh().
void TalismanMergeLayer::setSlot(const std::string& uk) {
  TalismanData* t = PlayerMgr::getInstance().getTalismanInfo(uk);
  (m_bSelTarget ? m_targetInfo : m_sourceInfo) = t;
  showSlot(m_bSelTarget ? "Target_Item_Frame" : "Source_Item_Frame", t);
  refresh();
}

void TalismanMergeLayer::showSlot(const char* frameName, const TalismanData* t) {
  auto* frame = m_widget->find<eng::ui::ImageView>(frameName);
  frame->setVisible(t != nullptr);
  if (t) UIHelper::loadItemIcon(frame, frame->find<eng::ui::ImageView>("Item_Icon"), t->Id.value_or(0), t->Color);
}

// Needs both slots filled, equal levels and at least the skill merge level; a missing level counts
// as 1. A true result also guarantees that both pointers are set, which refresh() relies on.
bool TalismanMergeLayer::skillMergePossible() const {
  return m_targetInfo && m_sourceInfo && m_targetInfo->Lv.value_or(1) == m_sourceInfo->Lv.value_or(1) &&
         m_targetInfo->Lv.value_or(1) >= Constant::TalismanMergeSkillLv;
}

// A tick that is not allowed is stored as false, and refresh() then clears the box to match.
void TalismanMergeLayer::setMergeSkill(bool on) {
  m_bMergeSkill = on && skillMergePossible();
  refresh();
}

// Brings check box, button, currency and price in line with the slots. Call it after each change
// to a slot or to m_bMergeSkill.
void TalismanMergeLayer::refresh() {
  const bool both = m_targetInfo && m_sourceInfo;
  const bool skill = skillMergePossible();
  auto* check = m_widget->find<eng::ui::CheckBox>("Merge_Skill_Check");
  // A tick made for an earlier pair must not survive a change to a pair that does not allow it.
  if (!skill) m_bMergeSkill = false;
  check->setSelected(m_bMergeSkill);
  check->setTouchEnabled(skill);
  // For a pair that allows the skill merge the button stays off until the box is ticked, so such a
  // pair is not merged for exp. Any other complete pair can be merged at once.
  UIHelper::setUIBtnEnabled(m_widget->find<eng::ui::Button>("Merge_Btn"), both && (!skill || m_bMergeSkill));
  auto* cost = m_widget->find<eng::ui::ImageView>("Cost_Img");
  std::int64_t price = 0;
  if (skill) {
    cost->loadTexture(std::string(Constant::ResName::Icon_Gold));
    // Until the box is ticked the gold price stays at 0.
    if (m_bMergeSkill) price = Calculator::getTalismanMergeSkillPrice(m_targetInfo->Color.value_or(1));
  } else {
    cost->loadTexture(std::string(Constant::ResName::Icon_Silver));
    if (both) price = Calculator::getTalismanMergePrice(m_sourceInfo->Lv.value_or(1), m_sourceInfo->Exp.value_or(0));
  }
  m_widget->find<eng::ui::Text>("Price_Label")->setString(std::to_string(price));
}

void TalismanMergeLayer::merge() {
  if (!m_targetInfo || !m_sourceInfo || !m_targetInfo->UK || !m_sourceInfo->UK) {
    UIHelper::showAlertBar(kChooseTalisman);
    return;
  }
  // Copied because the source slot may change before the reply, and onMerged() must remove the
  // talisman that was sent.
  const std::string sourceUK = *m_sourceInfo->UK;
  eng::Ptr<TalismanMergeLayer> self(this);
  socketInit::new_({{"c", Command::TalismanMerge},
                    {"p", {{"Id", *m_targetInfo->UK}, {"IdB", sourceUK}, {"ty", m_bMergeSkill ? kSkillMerge : kExpMerge}}}},
                   [self, sourceUK](const nlohmann::json& reply) { self->onMerged(reply, sourceUK); });
}

// Updates the player's data before looking at the screen, so a merge counts even if the screen was
// closed while waiting.
void TalismanMergeLayer::onMerged(const nlohmann::json& reply, const std::string& sourceUK) {
  PlayerMgr& model = PlayerMgr::getInstance();
  TalismanData* stored = model.setTalismanData(reply);
  // Cleared before the removal below, so the slot does not keep pointing at a removed record. A
  // different source picked in the meantime is left in place.
  if (m_sourceInfo && m_sourceInfo->UK && *m_sourceInfo->UK == sourceUK) m_sourceInfo = nullptr;
  model.removeTalisman(sourceUK);
  m_needRefresh = true;
  // Off the scene only the pointer is renewed; the widgets are left alone.
  if (m_left || !getParent()) {
    m_targetInfo = stored;
    return;
  }
  m_targetInfo = stored;
  showSlot("Target_Item_Frame", m_targetInfo);
  showSlot("Source_Item_Frame", nullptr);
  refresh();
}
