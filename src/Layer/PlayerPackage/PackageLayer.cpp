// The bag screen.
#include "Layer/PlayerPackage/PackageLayer.h"

#include "Layer/Alert/AlertLayout.h"
#include "Layer/PlayerPackage/AddExpLayer.h"
#include "Layer/PlayerPackage/ItemDetailLayer.h"
#include "Layer/PlayerPackage/ItemSellLayer.h"
#include "common/PlayerMgr.h"
#include "common/ToolFuncs/CardInfo.h"
#include "common/ToolFuncs/CardPicker.h"
#include "common/ToolFuncs/DocHelper.h"
#include "common/ToolFuncs/UIHelper.h"
#include "conf/Constant.h"
#include "conf/TextFormat.h"
#include "engine/director/Director.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "lib/LoadAsync.h"

namespace {
bool canUse(const PackageItem& item) {
  const conf::ToolRow* prop = item.card.view().prop();
  return prop && prop->CanUse.value_or(0) == 1;
}
}  // namespace

eng::Ptr<PackageLayer> PackageLayer::create() {
  auto layer = eng::make<PackageLayer>();
  layer->init();
  return layer;
}

PackageLayer::PackageLayer() {
  loadGrid(kLayoutFile, "PackageLayer");
  initTabs({{"All_Item_Btn", Constant::CardType::All},
            {"Equip_Btn", Constant::CardType::Equip},
            {"Prop_Btn", Constant::CardType::Props},
            {"Piece_Btn", Constant::CardType::Piece}},
           true);
  m_widget->find("Sell_Btn")->addTouchEventListener(AlertLayout::onEnded([this] { sellBtnOnTouched(); }));
  m_widget->find("Detail_Btn")->addTouchEventListener(AlertLayout::onEnded([this] { detailBtnOnTouched(); }));
  m_widget->find("Return_Btn")->addTouchEventListener(AlertLayout::onEnded([this] { removeFromParent(); }));
}

void PackageLayer::onEnter() {
  ItemGridLayer::onEnter();
  if (auto* d = eng::Director::getInstance())
    d->eventDispatcher().addCustomListener(std::string(Constant::EventName::RefreshPackage), this,
                                           [this](const eng::CustomEvent&) { reload(); });
}

void PackageLayer::onExit() {
  if (auto* d = eng::Director::getInstance()) d->eventDispatcher().removeCustomListenersFor(this);
  LoadAsync::release(LoadAsync::FuncName::Package);
  ItemGridLayer::onExit();
}

void PackageLayer::resetData() {
  m_itemTable = CardPicker::filterCardBySubType(ownedItems(), Constant::CardSubType::EquipPiece);
  m_itemsToDisplay = CardPicker::pickupCardByType(m_itemTable, m_curType);
  adjustCurSelItemId();
  if (m_curSelItemId) {
    showItemInfo();
  } else {
    m_widget->find("Item_Info_Layout")->setVisible(false);
  }
}

void PackageLayer::adjustCurSelItemId() {
  if (m_curSelItemId) {
    const PackageItem& item = PlayerMgr::getInstance().getPackageItem(*m_curSelItemId);
    if (item.count() <= 0 ||
        (m_curType != Constant::CardType::All && CardPicker::cardTypeOf(*m_curSelItemId) != m_curType))
      m_curSelItemId.reset();
  }
  findSelection();
}

void PackageLayer::showItemInfo() {
  PackageItem* item = selectedItem();
  auto* panel = m_widget->find("Item_Info_Layout");
  if (!item) {
    panel->setVisible(false);
    return;
  }
  panel->setVisible(true);
  const int id = item->Id().value_or(0);
  auto* name = panel->find<eng::ui::Text>("Item_Name_Label");
  name->setString(CardInfo::getCardName(id));
  name->setTextColor(UIHelper::textColor(CardInfo::getTextColorByQuality(item->card.Color().value_or(1))));
  auto* frame = panel->find<eng::ui::ImageView>("Item_Frame_Img");
  UIHelper::loadItemIcon(frame, frame->findOptional<eng::ui::ImageView>("Item_Icon_Img"), id);
  panel->find<eng::ui::Text>("Own_Num_Label")->setString(std::to_string(item->count()));

  Calculator::AttrMap attrs;
  if (const conf::EquipRecord* equip = item->card.view().equip())
    for (const auto& [field, value] : equip->Attribute) attrs[field] = conf::Milli::whole(value);
  std::vector<CardInfo::AttrValue> lines = CardInfo::getSortedAttrList(attrs);
  for (int i = 1; i <= kAttrLines; ++i) {
    auto* line = panel->find<eng::ui::Text>("Attr_Name_Label_" + std::to_string(i));
    if (i > static_cast<int>(lines.size())) {
      line->setVisible(false);
      continue;
    }
    const CardInfo::AttrValue& attr = lines[static_cast<std::size_t>(i - 1)];
    line->setVisible(true);
    line->setString(Document::format("%s:", DocHelper::getAttrDesc(attr.AttrField)));
    line->find<eng::ui::Text>("Attr_Val_Label")->setString(Document::format("+%d", attr.Value.floor()));
  }
  panel->find<eng::ui::Text>("Desc_Label")->setString(item->card.Des().value_or(""));
  panel->find<eng::ui::Text>("Price_Label")->setString(std::to_string(item->card.Gold().value_or(0)));
  auto* title = panel->find("Detail_Btn")->find<eng::ui::ImageView>("Btn_Title");
  title->loadTexture(canUse(*item) ? "res/resource/images/PicText/text_use.png"
                                   : "res/resource/images/PicText/text_detail.png");
}

void PackageLayer::sellBtnOnTouched() {
  PackageItem* item = selectedItem();
  if (!item) return;
  if (auto* d = eng::Director::getInstance())
    if (eng::Scene* scene = d->getRunningScene()) scene->addChild(ItemSellLayer::create(*item), kSellZ);
}

void PackageLayer::detailBtnOnTouched() {
  PackageItem* item = selectedItem();
  if (!item) return;
  const int id = item->Id().value_or(0);
  if (canUse(*item)) {
    addChild(AddExpLayer::create(id));
  } else {
    addChild(ItemDetailLayer::create(id));
  }
}
