// The star-up result popup; a tap anywhere closes it.
#include "Layer/Hero/UpStarRetAlert.h"

#include <string>

#include "Layer/Alert/AlertLayout.h"
#include "common/ToolFuncs/Calculator.h"
#include "common/ToolFuncs/CardInfo.h"
#include "common/ToolFuncs/DocHelper.h"
#include "common/ToolFuncs/UIHelper.h"
#include "engine/actions/Actions.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"

// Shows what one more star gave a hero: stars, icon and the growth of three attributes. Only the
// record after the step is passed in, so init() derives the old state as one star fewer at the
// same level. create() runs init() once, and onEnter() starts the entry animation and the turning
// light.
eng::Ptr<UpStarRetAlert> UpStarRetAlert::create(const HeroData& after) {
  auto alert = eng::make<UpStarRetAlert>();
  alert->init(after);
  return alert;
}

UpStarRetAlert::UpStarRetAlert() {
  setName("UpStarRetAlert");
  m_widget = AlertLayout::load(kLayoutFile);
  addChild(m_widget);
  m_bg = m_widget->find("Bg");
}

bool UpStarRetAlert::init(const HeroData& after) {
  const int star = after.starOr1();
  // A hero now at 3 stars lights 2 in the old row and 3 in the new one.
  const std::pair<const char*, int> layouts[] = {{"Old_Star_Layout", star - 1}, {"New_Star_Layout", star}};
  for (auto [name, shown] : layouts) {
    auto* layout = m_widget->find(name);
    for (int i = 1; i <= 5; ++i) layout->find("Star_Img_" + std::to_string(i))->setVisible(i <= shown);
  }
  for (const char* name : {"Old_Icon_Bg", "New_Icon_Bg"}) {
    auto* bg = m_widget->find(name);
    bg->find<eng::ui::ImageView>("Hero_Icon_Img")->loadTexture(CardInfo::getCardIconName(after.Id));
    UIHelper::loadHeroIconFrame(bg->find<eng::ui::ImageView>("Frame_Img"), after.TotalClass);
  }
  // Both sets use the same level, so the differences shown below come from the star alone.
  Calculator::AttrMap before = Calculator::getHeroBaseAttr(after.Id, star - 1, after.lvOr1());
  Calculator::AttrMap now = Calculator::getHeroBaseAttr(after.Id, star, after.lvOr1());
  auto at = [](const Calculator::AttrMap& m, const std::string& key) {
    // An attribute missing from the map counts as zero.
    auto it = m.find(key);
    return it == m.end() ? Calculator::Milli{} : it->second;
  };
  for (std::string key : {"Strength", "Vitality", "Body"}) {
    auto* row = m_widget->find(key + "_Desc_Label");
    row->find<eng::ui::Text>("Old_Grow_Label")->setString(DocHelper::numberText(at(before, key + "Grow")));
    row->find<eng::ui::Text>("New_Grow_Label")->setString(DocHelper::numberText(at(now, key + "Grow")));
    // Each total is rounded down before subtracting, so the rise is that of the whole numbers:
    // 12.9 to 15.1 gives 15 - 12 = 3, not 2.
    const std::int64_t rise = at(now, key).floor() - at(before, key).floor();
    row->find<eng::ui::Text>("Grow_Desc_Label")->setString("(" + DocHelper::getAttrDesc(key) + "+" + std::to_string(rise) + ")");
  }
  m_widget->setTouchEnabled(true);
  m_widget->addTouchEventListener(AlertLayout::onEnded([this] { UIHelper::playAlertExitAct(this, m_bg); }));
  return true;
}

void UpStarRetAlert::onEnter() {
  eng::Layer::onEnter();
  UIHelper::playAlertEnterAct(m_bg);
  m_widget->find("Light_Img")->runAction(eng::RepeatForever::create(eng::RotateBy::create(kLightTurnSeconds, 360)));
}
