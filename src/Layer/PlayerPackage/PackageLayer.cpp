// The bag screen.
#include "Layer/PlayerPackage/PackageLayer.h"

#include "Layer/Alert/AlertLayout.h"
#include "Layer/PlayerPackage/AddExpLayer.h"
#include "Layer/PlayerPackage/ItemDetailLayer.h"
#include "common/PlayerMgr.h"
#include "common/ToolFuncs/CardInfo.h"
#include "common/ToolFuncs/CardPicker.h"
#include "common/ToolFuncs/DocHelper.h"
#include "conf/Constant.h"
#include "conf/TextFormat.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "lib/LoadAsync.h"

namespace {
// Narrows the inherited grid to one tab's items, keeps the remembered selection valid for that
// tab, and fills the info panel of the selected item. The constructor loads the layout before it
// looks up the detail button in it. The canUse test decides both the button's caption and the
// popup the button opens, so the two agree.
bool canUse(const PackageItem& item) {
  const conf::ToolRow* prop = item.card.view().prop();
  // A prop row that leaves CanUse unset counts as not usable, and an item without a prop row stops
  // at the null test.
  return prop && prop->CanUse.value_or(0) == 1;
}
}  // namespace

eng::Ptr<PackageLayer> PackageLayer::create() {
  auto layer = eng::make<PackageLayer>();
  layer->init();
  return layer;
}

PackageLayer::PackageLayer() {
  loadGrid(kLayoutFile, "PackageLayer", LoadAsync::FuncName::Package);
  initTabs({{"All_Item_Btn", Constant::CardType::All},
            {"Equip_Btn", Constant::CardType::Equip},
            {"Prop_Btn", Constant::CardType::Props},
            {"Piece_Btn", Constant::CardType::Piece}},
           true);
  m_widget->find("Detail_Btn")->addTouchEventListener(AlertLayout::onEnded([this] { detailBtnOnTouched(); }));
}

void PackageLayer::resetData() {
  // The equipment-piece filter fills m_itemTable first, because the tab's pick on the next line
  // reads from that table.
  m_itemTable = CardPicker::filterCardBySubType(ownedItems(), Constant::CardSubType::EquipPiece);
  m_itemsToDisplay = CardPicker::pickupCardByType(m_itemTable, m_curType);
  showSelection();
}

void PackageLayer::adjustCurSelItemId() {
  // A selection survives while its item is held and fits the tab: a selected prop is dropped on
  // the Equip tab, but the All tab skips the type test. The reset must come before findSelection,
  // which would otherwise work with the outdated id.
  if (m_curSelItemId) {
    const PackageItem& item = PlayerMgr::getInstance().getPackageItem(*m_curSelItemId);
    if (item.count() <= 0 ||
        (m_curType != Constant::CardType::All && CardPicker::cardTypeOf(*m_curSelItemId) != m_curType))
      m_curSelItemId.reset();
  }
  findSelection();
}

void PackageLayer::showItemInfo() {
  eng::ui::Widget* panel = showItemHead();
  if (!panel) return;
  PackageItem* item = selectedItem();
  panel->find<eng::ui::Text>("Item_Name_Label")->setString(CardInfo::getCardName(item->Id().value_or(0)));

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
  auto* title = panel->find("Detail_Btn")->find<eng::ui::ImageView>("Btn_Title");
  title->loadTexture(canUse(*item) ? "res/resource/images/PicText/text_use.png"
                                   : "res/resource/images/PicText/text_detail.png");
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
