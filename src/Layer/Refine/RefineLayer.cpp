// The enchant screen: hero area, slot choice, materials on a row timer, preview and request 21.
#include "Layer/Refine/RefineLayer.h"

#include <algorithm>

#include "Layer/Alert/AlertLayout.h"
#include "Layer/Refine/CellFocus.h"
#include "Layer/Refine/RefineMgr.h"
#include "common/GameMgr.h"
#include "common/PlayerMgr.h"
#include "common/ToolFuncs/AudioMgr.h"
#include "common/ToolFuncs/CardInfo.h"
#include "common/ToolFuncs/CardPicker.h"
#include "common/ToolFuncs/DocHelper.h"
#include "common/ToolFuncs/UIHelper.h"
#include "conf/Constant.h"
#include "conf/Document.h"
#include "conf/Equip.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "lib/LoadAsync.h"
#include "socket/Command.h"
#include "socket/socketInit.h"

namespace {

// Turns a chosen slot and chosen materials into a preview, a price and an enchant request. The
// slot sets m_curEquipInfo, and taps on cells change m_curSelMaterial together with its running
// sum m_curProvideExp. recompute derives m_newEnchantInfo from these and refreshInfo draws it, so
// recompute has to run first after a change of slot or materials. The reply updates the hero and
// the bag, and the slot is then read again from the updated hero. A hero switch clears the
// selection before init draws the new hero.
constexpr const char* kChangeHeroTitle = "res/resource/images/PicText/text_change_hero.png";
constexpr int kSlots = 6, kAttrRows = 6;

eng::ui::Text* textOf(eng::ui::Widget* root, const std::string& name) { return root->find<eng::ui::Text>(name); }

}  // namespace

eng::Ptr<RefineLayer> RefineLayer::create(std::optional<int> heroId) {
  auto layer = eng::make<RefineLayer>();
  layer->init(heroId);
  return layer;
}

RefineLayer::RefineLayer() : RefineScreen("RefineLayer", kLayoutFile) {
  // Sets up the list and the row model that rebuildMaterials needs, so it has to happen before
  // init.
  takeMaterialList();
  m_widget->find<eng::ui::Widget>("Change_Btn")->addTouchEventListener(AlertLayout::onEnded([this] {
    addChild(RefineMgr::createSelLayer(RefineMgr::RefineType::Equip), 10);
  }));
  // Slots count from 1 in the widget names, in m_curEquipIdx and in the request's Index; only
  // access to EquipList subtracts 1.
  for (int i = 1; i <= kSlots; ++i) {
    auto* slot = m_widget->find<eng::ui::Widget>("Equip_" + std::to_string(i));
    slot->setTouchEnabled(true);
    slot->addTouchEventListener(AlertLayout::onEnded([this, i] { selectEquip(i); }));
    CellFocus::setFocus(slot, false);
  }
  m_widget->find<eng::ui::Widget>("Refine_Btn")->addTouchEventListener(AlertLayout::onEnded([this] { refine(); }));
}

void RefineLayer::init(std::optional<int> heroId) {
  // A missing or unknown id leaves this null, which the screen draws as no hero chosen. Otherwise
  // it points into the player's hero list, so that entry must stay in place while the screen uses
  // it.
  m_heroInfo = nullptr;
  if (heroId) {
    auto& heroes = PlayerMgr::getInstance().getHeroList();
    if (auto it = heroes.find(*heroId); it != heroes.end()) m_heroInfo = &it->second;
  }
  refreshHero();
  rebuildMaterials();
  refreshInfo();
}

void RefineLayer::onPicked(const std::any& choice) {
  // The pointer form of any_cast gives null instead of throwing, so a choice that is not an int is
  // ignored.
  if (const int* id = std::any_cast<int>(&choice)) switchHero(*id);
}

void RefineLayer::onExit() {
  LoadAsync::release(LoadAsync::FuncName::RefineEquip);
  RefineScreen::onExit();
}

void RefineLayer::refreshHero() {
  auto* nameBg = m_widget->find<eng::ui::Widget>("Name_Bg");
  // A new name node is built for each hero, so the previous one has to go or both names would
  // overlap.
  if (auto* old = nameBg->getChildByName("Hero_Name_Label")) old->removeFromParent();
  auto* icon = m_widget->find<eng::ui::ImageView>("Hero_Icon");
  icon->setVisible(m_heroInfo != nullptr);
  m_widget->find<eng::ui::Widget>("Equip_Info_Layout")->setVisible(m_heroInfo != nullptr);
  if (m_heroInfo) {
    auto name = UIHelper::createHeroNameNode(20, 0, m_heroInfo->Id, m_heroInfo->TotalClass);
    name->setName("Hero_Name_Label");
    const eng::Size& box = nameBg->getContentSize();
    const eng::Size& own = name->getContentSize();
    name->setAnchorPoint({0, 0});
    // With the anchor at the corner, half of the free space on each axis centres the name: a box
    // 200 wide and a name 80 wide give x = 60.
    name->setPosition((box.width - own.width) / 2, (box.height - own.height) / 2);
    nameBg->addChild(name);
    icon->loadTexture(CardInfo::getCardIconName(m_heroInfo->Id));
    UIHelper::loadHeroIconFrame(m_widget->find<eng::ui::ImageView>("Hero_Icon_Frame"), m_heroInfo->TotalClass);
    // The tip asks for a slot, so it is shown only while none is chosen.
    if (!m_curEquipIdx) {
      auto* tip = textOf(m_widget.get(), "Tip_Label");
      tip->setString(std::string(Document::EnchNoSelEquip));
      tip->setVisible(true);
    }
  }
  refreshSlots();
}

void RefineLayer::refreshSlots() {
  for (int i = 1; i <= kSlots; ++i) {
    auto* slot = m_widget->find<eng::ui::Widget>("Equip_" + std::to_string(i));
    auto* frame = slot->find<eng::ui::ImageView>("Icon_Frame");
    const EquipSlot* worn = nullptr;
    // The size is tested before the access: a list of 4 entries leaves worn null for slots 5 and
    // 6, which are then drawn empty.
    if (m_heroInfo && m_heroInfo->EquipList && static_cast<int>(m_heroInfo->EquipList->size()) >= i)
      worn = &(*m_heroInfo->EquipList)[static_cast<std::size_t>(i - 1)];
    // An entry can exist without holding an item, so isEquip is tested as well as the pointer.
    if (!worn || !worn->isEquip) {
      frame->setVisible(false);
      continue;
    }
    frame->setVisible(true);
    UIHelper::loadItemIcon(frame, frame->find<eng::ui::ImageView>("Icon_Img"), worn->Id);
    UIHelper::reloadEnchLvNode(frame, worn->EnchantLv.value_or(0));
  }
}

void RefineLayer::selectEquip(int slot) {
  // A tap on a slot beyond the list, or on an empty one, returns early and leaves the current
  // selection as it was. These tests also make the unchecked access in loadEquip valid.
  if (!m_heroInfo || !m_heroInfo->EquipList || static_cast<int>(m_heroInfo->EquipList->size()) < slot) return;
  if (!(*m_heroInfo->EquipList)[static_cast<std::size_t>(slot - 1)].isEquip) return;
  textOf(m_widget.get(), "Tip_Label")->setVisible(false);
  auto* node = m_widget->find<eng::ui::Widget>("Equip_" + std::to_string(slot));
  // The old highlight goes off before the new one goes on; in the reverse order, a second tap on
  // the same slot would leave it dark.
  if (m_curSelEquipNode) CellFocus::setFocus(m_curSelEquipNode, false);
  CellFocus::setFocus(node, true);
  m_curSelEquipNode = node;
  // Has to be worked out before m_curEquipIdx is overwritten. It is false for the first choice and
  // for a second tap on the same slot, which therefore keeps its materials.
  const bool changed = m_curEquipIdx && *m_curEquipIdx != slot;
  m_curEquipIdx = slot;
  // Another slot starts with nothing chosen, so the preview, the price and the request always
  // speak of the same slot and materials.
  if (changed && !m_curSelMaterial.empty()) {
    m_curSelMaterial.clear();
    m_curProvideExp = 0;
    // Runs after the map is cleared, because the new rows take their chosen counts and highlights
    // from it.
    rebuildMaterials();
  }
  loadEquip(slot);
  recompute();
  refreshInfo();
}

void RefineLayer::loadEquip(int slot) {
  const EquipSlot& worn = (*m_heroInfo->EquipList)[static_cast<std::size_t>(slot - 1)];
  EquipInfo info;
  info.Id = worn.Id;
  // Without a catalogue record the colour keeps its default of 1.
  if (const conf::EquipRecord* e = conf::Equip::record(worn.Id)) info.Color = e->Color;
  info.EnchantLv = worn.EnchantLv.value_or(0);
  info.EnchantExp = worn.EnchantExp.value_or(0);
  // This is a copy of the slot's state, so a later change to the hero shows here only after
  // another loadEquip.
  m_curEquipInfo = info;
}

void RefineLayer::recompute() {
  if (!m_curEquipInfo) {
    m_newEnchantInfo.reset();
    return;
  }
  // Starts from the slot's present level and exp plus the whole offered sum, not from the last
  // preview, so removing a material needs no separate undo of levels.
  m_newEnchantInfo = Calculator::getNewEnchantInfo(m_curEquipInfo->Color, m_curEquipInfo->EnchantLv,
                                                   m_curEquipInfo->EnchantExp, m_curProvideExp);
}

std::int64_t RefineLayer::shownPrice() const {
  if (!m_curEquipInfo || !m_newEnchantInfo) return 0;
  // The price follows RealAddExp from the preview, not m_curProvideExp, the sum the materials
  // offer. A negative result is raised to 0.
  return std::max<std::int64_t>(
      Calculator::getEnchantCost(m_curEquipInfo->EnchantLv, m_curEquipInfo->Color, m_newEnchantInfo->RealAddExp), 0);
}

void RefineLayer::refreshInfo() {
  auto* price = textOf(m_widget.get(), "Price_Label");
  auto* money = m_widget->find<eng::ui::Widget>("Money_Img");
  auto* notMaterial = m_widget->find<eng::ui::Widget>("Not_Material_Label");
  auto* info = m_widget->find<eng::ui::Widget>("Ench_Info_Layout");
  // Without a slot there is nothing to preview, so the price and info are hidden and the hint is
  // shown. Past this test the optionals can be read freely.
  if (!m_curEquipIdx || !m_curEquipInfo || !m_newEnchantInfo) {
    money->setVisible(false);
    price->setVisible(false);
    notMaterial->setVisible(true);
    info->setVisible(false);
    return;
  }
  info->setVisible(true);
  const EquipInfo& equip = *m_curEquipInfo;
  auto* attrs = m_widget->find<eng::ui::Widget>("Attr_Layout");
  attrs->setVisible(true);
  std::vector<CardInfo::AttrComponent> comps = CardInfo::getEquipAttrComponent(equip.Id, equip.EnchantLv);
  // Rows beyond the item's attributes are hidden, since they may still show the previous item:
  // with 2 components, rows 3 to 6 disappear.
  for (int i = 1; i <= kAttrRows; ++i) {
    auto* row = textOf(attrs, "Cur_Val_Label_" + std::to_string(i));
    if (i > static_cast<int>(comps.size())) {
      row->setVisible(false);
      continue;
    }
    const CardInfo::AttrComponent& c = comps[static_cast<std::size_t>(i - 1)];
    row->setVisible(true);
    row->setString(std::to_string(c.Base.floor()));
    row->find<eng::ui::Text>("Attr_Name_Label")->setString(Document::format("%s:", DocHelper::getAttrDesc(c.AttrField)));
    // An extra that floors to 0 or less writes an empty text rather than nothing, which would
    // leave the previous item's bonus standing.
    row->find<eng::ui::Text>("New_Val_Label")
        ->setString(c.Extra && c.Extra->floor() > 0 ? Document::format(" +%d", c.Extra->floor()) : std::string());
  }

  const Calculator::EnchantResult& preview = *m_newEnchantInfo;
  auto* bar = m_widget->find<eng::ui::LoadingBar>("Exp_Pgr_Bar");
  auto* expLabel = textOf(m_widget.get(), "Exp_Pgr_Label");
  auto* refineBtn = m_widget->find<eng::ui::Button>("Refine_Btn");
  // Asked for the previewed level, not the present one, so the bar shows where the enchant would
  // end.
  const int need = CardInfo::upEnchantLvExp(equip.Color, preview.EnchantLv);
  if (need == Constant::LvLimitExp) {
    bar->setPercent(100);
    expLabel->setString(std::string(Document::EnchantLvLimitDesc));
    // At the level limit the button works only if chosen materials led there; an item already at
    // the limit offers no exp and has it disabled.
    UIHelper::setUIBtnEnabled(refineBtn, m_curProvideExp != 0);
  } else {
    // Multiplying as a double keeps the fraction, and the test prevents a division by 0. An exp of
    // 30 out of 120 gives 25 percent.
    bar->setPercent(need > 0 ? static_cast<double>(preview.EnchantExp) * 100.0 / need : 0);
    expLabel->setString(Document::format("%d/%d", preview.EnchantExp, need));
    // Stays enabled with no materials chosen, since refine answers that case with its own alert.
    UIHelper::setUIBtnEnabled(refineBtn, true);
  }
  textOf(m_widget.get(), "Cur_Lv_Label")->setString(DocHelper::getEnchantDesc(equip.EnchantLv));
  const bool rises = preview.EnchantLv > equip.EnchantLv;
  m_widget->find<eng::ui::Widget>("Change_Arrow")->setVisible(rises);
  auto* newLv = textOf(m_widget.get(), "New_Lv_Label");
  newLv->setVisible(rises);
  newLv->setString(std::to_string(preview.EnchantLv));

  const std::int64_t cost = shownPrice();
  price->setString(std::to_string(cost));
  // Red uses the same comparison with which refine turns the request down, so a red price means
  // the enchant will not be sent.
  price->setTextColor(UIHelper::textColor(PlayerMgr::getInstance().m_silver < cost ? Constant::COLOR::RED
                                                                                    : Constant::COLOR::WHITE));
  const bool chosen = !m_curSelMaterial.empty();
  price->setVisible(chosen);
  money->setVisible(chosen);
  notMaterial->setVisible(!chosen);
}

void RefineLayer::rebuildMaterials() {
  // A bag not loaded yet holds no materials.
  PlayerMgr::Package* bag = PlayerMgr::getInstance().getPackage();
  // The list holds pointers to the bag's items and the rows read them later from a timer, so it
  // has to be rebuilt once the bag's items change.
  m_materialList = bag ? CardPicker::pickEnchantMaterial(*bag) : std::vector<PackageItem*>{};
  feedRows(static_cast<int>(m_materialList.size()), [this](eng::ui::Widget* row, int r) { fillMaterialRow(row, r); });
}

void RefineLayer::fillMaterialRow(eng::ui::Widget* row, int rowIndex) {
  const int n = static_cast<int>(m_materialList.size());
  for (int k = 1; k <= kCellsPerRow; ++k) {
    auto* cell = row->find<eng::ui::Widget>("Item_Node_" + std::to_string(k));
    auto* frame = cell->find<eng::ui::ImageView>("Item_Frame");
    auto* sub = cell->find<eng::ui::Widget>("Sub_Btn");
    sub->setVisible(false);
    CellFocus::setFocus(cell, false);
    // Cells count from 1 and the list from 0, hence the - 1: the first cell of row 2 gets index 2
    // * kCellsPerRow.
    const int index = rowIndex * kCellsPerRow + k - 1;
    // Padding cells past the last item have their frame hidden and get no touch handler.
    if (index >= n) {
      frame->setVisible(false);
      continue;
    }
    const PackageItem& item = *m_materialList[static_cast<std::size_t>(index)];
    const int id = item.Id().value_or(0);
    textOf(cell, "Name_Label")->setString(CardInfo::getCardName(id));
    UIHelper::loadItemIcon(frame, cell->find<eng::ui::ImageView>("Item_Icon_Img"), id);
    auto chosen = m_curSelMaterial.find(id);
    const bool picked = chosen != m_curSelMaterial.end();
    // A chosen item shows chosen and held counts, such as 2/5; an item not chosen shows just 5.
    textOf(cell, "Num_Label")
        ->setString(picked ? Document::format("%d/%d", chosen->second, item.count()) : std::to_string(item.count()));
    sub->setVisible(picked);
    CellFocus::setFocus(cell, picked);
    cell->setTouchEnabled(true);
    // The handlers keep the item id rather than the list index, so they do not depend on positions
    // in m_materialList.
    cell->addTouchEventListener(AlertLayout::onEnded([this, cell, id] { addMaterial(cell, id); }));
    sub->addTouchEventListener(AlertLayout::onEnded([this, cell, id] { subMaterial(cell, id); }));
  }
}

void RefineLayer::addMaterial(eng::ui::Widget* cell, int itemId) {
  // The exp a material gives depends on the item's colour, so materials can be added only once a
  // slot is loaded.
  if (!m_curEquipIdx || !m_curEquipInfo || !m_newEnchantInfo) return;
  // Tests the previewed level, so adding stops as soon as the materials already chosen reach the
  // limit, even if the item itself is still below it.
  if (CardInfo::upEnchantLvExp(m_curEquipInfo->Color, m_newEnchantInfo->EnchantLv) == Constant::LvLimitExp) {
    UIHelper::showAlertBar(Document::RefineEquip::ExpFull);
    return;
  }
  const int owned = PlayerMgr::getInstance().getPackageItem(itemId).count();
  // Indexing inserts a count of 0 for a new id. If none is held, that entry must be erased again,
  // because a map that is not empty counts as a choice in refine and refreshInfo.
  int& chosen = m_curSelMaterial[itemId];
  if (chosen >= owned) {
    if (chosen == 0) m_curSelMaterial.erase(itemId);
    UIHelper::showAlertBar(Document::RefineEquip::OutOfMaterial);
    return;
  }
  ++chosen;
  textOf(cell, "Num_Label")->setString(Document::format("%d/%d", chosen, owned));
  cell->find<eng::ui::Widget>("Sub_Btn")->setVisible(true);
  CellFocus::setFocus(cell, true);
  // subMaterial takes off the same amount by asking with the same colour. This balances because
  // selectEquip clears the materials when the slot changes.
  m_curProvideExp += CardInfo::getMaterailEnchExp(itemId, m_curEquipInfo->Color);
  recompute();
  refreshInfo();
}

void RefineLayer::subMaterial(eng::ui::Widget* cell, int itemId) {
  auto it = m_curSelMaterial.find(itemId);
  if (it == m_curSelMaterial.end()) return;
  const int owned = PlayerMgr::getInstance().getPackageItem(itemId).count();
  // With no slot loaded, the colour falls back to 1, the default of EquipInfo.
  m_curProvideExp -= CardInfo::getMaterailEnchExp(itemId, m_curEquipInfo ? m_curEquipInfo->Color : 1);
  // The entry is erased at 0 so that an empty map means nothing chosen. The iterator is invalid
  // after that, so only the other branch reads it again.
  if (--it->second <= 0) {
    m_curSelMaterial.erase(it);
    cell->find<eng::ui::Widget>("Sub_Btn")->setVisible(false);
    textOf(cell, "Num_Label")->setString(std::to_string(owned));
    CellFocus::setFocus(cell, false);
  } else {
    textOf(cell, "Num_Label")->setString(Document::format("%d/%d", it->second, owned));
  }
  recompute();
  refreshInfo();
}

void RefineLayer::refine() {
  if (!m_curEquipIdx || !m_heroInfo) return;
  if (m_curSelMaterial.empty()) {
    UIHelper::showAlertBar(Document::RefineEquip::NoMaterial);
    return;
  }
  // Compares with the same shownPrice that the label displays, so the player is held to the price
  // on screen.
  if (PlayerMgr::getInstance().m_silver < shownPrice()) {
    UIHelper::showAlertBar(Document::CommonMsg::SilverShortage);
    return;
  }
  nlohmann::json use = nlohmann::json::object();
  // JSON object keys are text, so each id is converted: 3 of item 12 become "12": 3.
  for (const auto& [id, n] : m_curSelMaterial) use[std::to_string(id)] = n;
  // The overlay goes up before the request is sent, and both the reply and the refusal take it
  // down.
  GameMgr::getInstance().showWaitingLayer(true);
  // Held by the reply callback, this keeps the layer alive if the screen is closed while waiting,
  // so onRefined can still update the player data.
  eng::Ptr<RefineLayer> self(this);
  socketInit::new_({{"c", Command::EquipEnchant}, {"p", {{"Id", m_heroInfo->Id}, {"Index", *m_curEquipIdx}, {"Use", use}}}},
                   [self](const nlohmann::json& reply) { self->onRefined(reply); }, 0,
                   // A refusal keeps hero, slot and materials; only the overlay goes.
                   [](const nlohmann::json&) { GameMgr::getInstance().showWaitingLayer(false); });
}

void RefineLayer::onRefined(const nlohmann::json& reply) {
  AudioMgr::playEffect("refine_success");
  GameMgr::getInstance().showWaitingLayer(false);
  UIHelper::showAlertBar(Document::EnchSuccess);
  PlayerMgr& model = PlayerMgr::getInstance();
  if (reply.is_object() && reply.contains("hero")) model.setHeroData(reply["hero"]);
  // Has to run before the clear below, because the map tells which materials to take off the bag.
  for (const auto& [id, n] : m_curSelMaterial) model.subPackageItemNum(id, n);
  m_curSelMaterial.clear();
  m_curProvideExp = 0;
  // A screen already closed keeps the data and touches no widget.
  if (m_left || !getParent()) return;
  // m_curEquipInfo still holds the level from before the enchant, so it is copied anew before
  // recompute builds on it.
  if (m_curEquipIdx && m_heroInfo) loadEquip(*m_curEquipIdx);
  recompute();
  refreshSlots();
  refreshInfo();
  // Comes after the used items have left the bag, so the new rows show the reduced counts.
  rebuildMaterials();
}

void RefineLayer::resetSelection() {
  // The highlight is turned off while the node is still known; after the next line it could not be
  // found again.
  if (m_curSelEquipNode) CellFocus::setFocus(m_curSelEquipNode, false);
  m_curSelEquipNode = nullptr;
  m_curEquipIdx.reset();
  m_curEquipInfo.reset();
  m_curSelMaterial.clear();
  m_curProvideExp = 0;
  m_newEnchantInfo.reset();
}

void RefineLayer::switchHero(int heroId) {
  // Picking the present hero again keeps its slot and materials.
  if (m_heroInfo && m_heroInfo->Id == heroId) return;
  auto* tip = textOf(m_widget.get(), "Tip_Label");
  tip->setString(std::string(Document::EnchNoSelEquip));
  tip->setVisible(true);
  if (auto* title = m_widget->find<eng::ui::Widget>("Change_Btn")->findOptional<eng::ui::ImageView>("Btn_Title"))
    title->loadTexture(kChangeHeroTitle);
  // Must precede init, which reads m_curEquipIdx and m_curEquipInfo: the old hero's slot would
  // otherwise be shown for the new one.
  resetSelection();
  init(heroId);
}
