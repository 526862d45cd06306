// The worn-item popup, closed by either button or a tap anywhere on it.
#include "Layer/Hero/HeroEquipBriefLayer.h"

#include <string>

#include "Layer/Alert/AlertLayout.h"
#include "common/PlayerMgr.h"
#include "common/ToolFuncs/CardInfo.h"
#include "common/ToolFuncs/DocHelper.h"
#include "common/ToolFuncs/UIHelper.h"
#include "conf/Constant.h"
#include "conf/Equip.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"

eng::Ptr<HeroEquipBriefLayer> HeroEquipBriefLayer::create() { return eng::make<HeroEquipBriefLayer>(); }

HeroEquipBriefLayer::HeroEquipBriefLayer() {
  setName("HeroEquipBriefLayer");
  m_widget = AlertLayout::load(kLayoutFile);
  addChild(m_widget);
  m_bg = m_widget->find("Bg");
}

bool HeroEquipBriefLayer::init(const EquipSlot& slot) {
  PackageItem& item = PlayerMgr::getInstance().getPackageItem(slot.Id);
  const int refine = slot.EnchantLv.value_or(0);
  auto* frame = m_widget->find<eng::ui::ImageView>("Item_Frame_Img");
  UIHelper::loadItemIcon(frame, m_widget->find<eng::ui::ImageView>("Icon_Img"), slot.Id);
  UIHelper::reloadEnchLvNode(frame, refine);
  auto* enchant = m_widget->find<eng::ui::Text>("Enchant_Desc_Label");
  const bool refinable = item.card.Color().value_or(1) > Constant::EnchantQualityLimit;
  enchant->setVisible(refinable);
  if (refinable) enchant->setString(DocHelper::getEnchantDesc(refine));
  m_widget->find<eng::ui::Text>("Item_Name_Label")->setString(CardInfo::getCardName(slot.Id));
  m_widget->find<eng::ui::Text>("Own_Num_Label")->setString(std::to_string(item.count()));
  const conf::EquipRecord* equip = item.card.view().equip();
  m_widget->find<eng::ui::Text>("Require_Lv_Label")->setString(DocHelper::getRequireLvDoc(equip ? equip->NeedLevel : 0));
  m_widget->find<eng::ui::Text>("Item_Desc_Label")->setString(item.card.Des().value_or(""));

  std::vector<CardInfo::AttrComponent> attrs = CardInfo::getEquipAttrComponent(slot.Id, refine);
  for (int i = 1; i <= kAttrRows; ++i) {
    auto* row = m_widget->find("Attr_Desc_Bg_" + std::to_string(i));
    auto* name = row->find<eng::ui::Text>("Attr_Name_Label");
    auto* value = row->find<eng::ui::Text>("Attr_Val_Label");
    auto* extra = row->find<eng::ui::Text>("Attr_Extra_Val_Label");
    if (i > static_cast<int>(attrs.size())) {
      name->setVisible(false);
      value->setString("");
      extra->setVisible(false);
      continue;
    }
    const CardInfo::AttrComponent& a = attrs[static_cast<std::size_t>(i - 1)];
    name->setVisible(true);
    name->setString(DocHelper::getAttrDesc(a.AttrField));
    value->setString("+" + std::to_string(a.Base.floor()));
    extra->setVisible(a.Extra.has_value());
    if (a.Extra) extra->setString("+" + std::to_string(a.Extra->floor()));
  }

  AlertLayout::closeOn(m_widget.get(), [this] { UIHelper::playAlertExitAct(this, m_bg); }, {"Close_Btn", "Confirm_Btn"},
                       true);
  return true;
}

void HeroEquipBriefLayer::onEnter() {
  eng::Layer::onEnter();
  UIHelper::playAlertEnterAct(m_bg);
}
