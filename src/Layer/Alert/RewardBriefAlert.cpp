// The item brief, closed by either button or a touch anywhere on it.
#include "Layer/Alert/RewardBriefAlert.h"

#include <string>

#include "Layer/Alert/AlertLayout.h"
#include "common/PlayerMgr.h"
#include "common/ToolFuncs/CardInfo.h"
#include "common/ToolFuncs/UIHelper.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"

// Shows a single item looked up by its id, with all labels and pictures filled once in init. The
// constructor has to load the layout first, since init finds its widgets there. Opening and
// closing animations both play on m_bg, a plain pointer into the tree under m_widget.
eng::Ptr<RewardBriefAlert> RewardBriefAlert::create(int itemId) {
  auto alert = eng::make<RewardBriefAlert>();
  alert->init(itemId);
  return alert;
}

RewardBriefAlert::RewardBriefAlert() {
  m_widget = AlertLayout::load(kLayoutFile);
  addChild(m_widget);
  m_bg = m_widget->find("Item_Brief_Bg");
}

bool RewardBriefAlert::init(int itemId) {
  m_widget->find<eng::ui::Text>("Item_Name_Label")->setString(CardInfo::getCardName(itemId));
  UIHelper::loadItemIcon(m_widget->find<eng::ui::ImageView>("Item_Frame_Img"),
                         m_widget->find<eng::ui::ImageView>("Icon_Img"), itemId);
  m_widget->find<eng::ui::Text>("Item_Desc_Label")->setString(CardInfo::getCardDesc(itemId));
  // The owned count is read once here, so a change while the popup is open does not show.
  m_widget->find<eng::ui::Text>("Own_Num_Label")->setString(std::to_string(PlayerMgr::getInstance().getItemNum(itemId)));
  AlertLayout::closeOn(m_widget.get(), [this] { UIHelper::playAlertExitAct(this, m_bg); }, {"Close_Btn", "Confirm_Btn"},
                       true);
  return true;
}

void RewardBriefAlert::onEnter() {
  eng::Layer::onEnter();
  UIHelper::playAlertEnterAct(m_bg);
}
