// The soul source popup, filled once when it is made.
#include "Layer/Hero/SoulAcquireAlert.h"

#include <string>

#include "Layer/Alert/AlertLayout.h"
#include "Layer/Hero/WearEquipAlert.h"
#include "common/PlayerMgr.h"
#include "common/ToolFuncs/CardInfo.h"
#include "common/ToolFuncs/UIHelper.h"
#include "conf/Constant.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"

// Fills a popup with a hero's name, soul icon, souls held against souls needed, and the places
// those souls come from. The constructor loads the layout, create() then runs init() once, and
// nothing here redraws it later, so the count is that of the moment it was made. Special sources
// replace the stage list; otherwise its rows come from WearEquipAlert::pushBackChannelCell().
eng::Ptr<SoulAcquireAlert> SoulAcquireAlert::create(int heroId) {
  auto alert = eng::make<SoulAcquireAlert>();
  alert->init(heroId);
  return alert;
}

SoulAcquireAlert::SoulAcquireAlert() {
  setName("SoulAcquireAlert");
  m_widget = AlertLayout::load(kLayoutFile);
  addChild(m_widget);
  m_bg = m_widget->find("Bg");
}

bool SoulAcquireAlert::init(int heroId) {
  const int soulId = CardInfo::getPieceId(heroId);
  m_widget->find<eng::ui::Text>("Hero_Name_Label")->setString(CardInfo::getCardName(heroId));
  UIHelper::loadItemIcon(m_widget->find<eng::ui::ImageView>("Icon_Frame"),
                         m_widget->find<eng::ui::ImageView>("Icon_Img"), soulId);

  PlayerMgr& model = PlayerMgr::getInstance();
  const HeroData* hero = model.getHeroData(heroId);
  // -1 marks a hero without a record, whose need is then drawn as a dash: 12 souls held read
  // (12/-), against (12/30) when 30 are needed.
  const int need = hero ? hero->NeedSoulNum : -1;
  auto part = [](const std::string& text, std::optional<Constant::Rgb> colour) {
    auto t = eng::ui::Text::create(text, std::string(Constant::TEXT_CONFIG::FONT_NAME), kCountFontSize);
    if (colour) t->setTextColor(UIHelper::textColor(*colour));
    return eng::Ptr<eng::Node>(t);
  };
  auto line = UIHelper::wrapLinearHorizonNodes(
      0, {part("(", std::nullopt), part(std::to_string(model.getItemNum(soulId)), Constant::COLOR::GREEN),
          part("/" + (need < 0 ? std::string("-") : std::to_string(need)) + ")", std::nullopt)});
  auto* desc = m_widget->find<eng::ui::Text>("Acquire_Desc_Label");
  // Centred under the description.
  const eng::Rect box = desc->getBoundingBox();
  // Half the box width is added to its left edge: a box at x 100 and 200 wide puts the line at x
  // 200.
  line->setPosition(box.origin.x + box.size.width / 2, box.origin.y - kCountFontSize);
  line->setName("Soul_Count_Line");
  desc->getParent()->addChild(line);

  CardInfo::AcquireChannel channels = CardInfo::getEquipAcquireChannel(soulId);
  auto* special = m_widget->find<eng::ui::Text>("Special_Way_Desc_Label");
  auto* list = m_widget->find<eng::ui::ListView>("Channel_ListView");
  eng::Ptr<eng::ui::Widget> cell(m_widget->find("Channel_Cell"));
  if (!channels.Special.empty()) {
    std::string text;
    // The break goes before an entry once there is text, so two sources give two lines with no
    // trailing break.
    for (const std::string& s : channels.Special) text += (text.empty() ? "" : "\n") + s;
    special->setString(text);
    list->removeFromParent();
    cell->removeFromParent();
  } else {
    special->removeFromParent();
    // Detached without cleanup and kept alive by the local pointer, the cell becomes the model for
    // the stage rows.
    cell->removeFromParent(false);
    list->removeAllItems();
    WearEquipAlert::pushBackChannelCell(list, cell.get(), channels);
  }

  AlertLayout::closeOn(m_widget.get(), [this] { UIHelper::playAlertExitAct(this, m_bg); }, {"Return_Btn", "Close_Btn"},
                       false);
  return true;
}

void SoulAcquireAlert::onEnter() {
  eng::Layer::onEnter();
  UIHelper::playAlertEnterAct(m_bg);
}
