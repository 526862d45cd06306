// The advance result popup; a tap anywhere closes it and then runs its close action.
#include "Layer/Hero/UpGradeRetAlert.h"

#include <string>

#include "Layer/Alert/AlertLayout.h"
#include "common/ToolFuncs/Calculator.h"
#include "common/ToolFuncs/CardInfo.h"
#include "common/ToolFuncs/DocHelper.h"
#include "common/ToolFuncs/UIHelper.h"
#include "conf/Constant.h"
#include "conf/Document.h"
#include "engine/actions/Actions.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"

namespace {
// Shows a hero before and after an advance and what the step unlocked. init() keeps both records,
// draws the two cards through reloadHeroInfo(), then lets reloadActiveInfo() compare the colours
// of the two classes and choose between a shorter popup, a skill row, a list of bonds or an empty
// list. The old record is a copy while the new one is held by address, so the stored hero must
// outlive the popup. The tap handler passes the close action to the exit animation.
eng::Ptr<eng::ui::Text> text(const std::string& s, int size, const Constant::Rgb& colour) {
  auto t = eng::ui::Text::create(s, std::string(Constant::TEXT_CONFIG::FONT_NAME), size);
  t->setTextColor(UIHelper::textColor(colour));
  return t;
}
}  // namespace

eng::Ptr<UpGradeRetAlert> UpGradeRetAlert::create(const HeroData& before, const HeroData& after,
                                                  std::function<void()> onClose) {
  auto alert = eng::make<UpGradeRetAlert>();
  alert->init(before, after, std::move(onClose));
  return alert;
}

UpGradeRetAlert::UpGradeRetAlert() {
  setName("UpGradeRetAlert");
  m_widget = AlertLayout::load(kLayoutFile);
  addChild(m_widget);
  m_bg = m_widget->find("Bg");
}

bool UpGradeRetAlert::init(const HeroData& before, const HeroData& after, std::function<void()> onClose) {
  m_heroId = after.Id;
  // Copied, because the caller's old record need not live as long as the popup; the new one below
  // is kept by address only.
  m_oldHeroInfo = before;
  m_newHeroInfo = &after;
  m_onClose = std::move(onClose);
  reloadHeroInfo(m_widget->find("Old_Icon_Light_Bg"), m_oldHeroInfo);
  reloadHeroInfo(m_widget->find("New_Icon_Light_Bg"), after);
  // Reads m_heroId and both hero members, so it has to come after they are set above.
  reloadActiveInfo();
  m_widget->setTouchEnabled(true);
  m_widget->addTouchEventListener(AlertLayout::onEnded([this] { UIHelper::playAlertExitAct(this, m_bg, m_onClose); }));
  return true;
}

void UpGradeRetAlert::onEnter() {
  eng::Layer::onEnter();
  UIHelper::playAlertEnterAct(m_bg);
  m_widget->find("Light_Img")->runAction(eng::RepeatForever::create(eng::RotateBy::create(kLightTurnSeconds, 360)));
}

void UpGradeRetAlert::reloadHeroInfo(eng::ui::Widget* card, const HeroData& hero) {
  // The card's root gets the quality background only if it is a picture; for another widget type
  // the cast gives null and the rest is still filled.
  if (auto* picture = dynamic_cast<eng::ui::ImageView*>(card)) picture->loadTexture(CardInfo::getHeroIconLightBg(hero.Quality));
  UIHelper::loadHeroIconFrame(card->find<eng::ui::ImageView>("Frame_Img"), hero.TotalClass);
  card->find<eng::ui::ImageView>("Hero_Icon_Img")->loadTexture(CardInfo::getCardIconName(hero.Id));
  card->find<eng::ui::Text>("Capacity_Label")->setString(std::to_string(Calculator::getHeroCapacity(hero)));
  auto* quality = card->find<eng::ui::Text>("Quality_Desc");
  quality->setString(DocHelper::getQualityDesc(hero.classOr1()));
  // The wording comes from the hero's class, but the colour comes from the quality that TotalClass
  // maps to.
  quality->setTextColor(UIHelper::textColor(CardInfo::getTextColorByQuality(CardInfo::getCardQuality(hero.TotalClass))));
}

// Decides by colour, not by class: two classes that map to the same quality count as no unlock,
// even though the hero did advance.
void UpGradeRetAlert::reloadActiveInfo() {
  const int oldQuality = CardInfo::getCardQuality(m_oldHeroInfo.TotalClass);
  const int newQuality = CardInfo::getCardQuality(m_newHeroInfo->TotalClass);
  auto* list = m_widget->find<eng::ui::ListView>("Active_List_View");
  eng::Ptr<eng::ui::Widget> skill(m_widget->find("Skill_Unlock_Layout"));
  // Taken out of the layout in every case, so the sample row does not show when there is no skill;
  // the local pointer keeps it alive for the list.
  skill->removeFromParent(false);
  if (newQuality == oldQuality) {
    if (auto* split = m_widget->findOptional("Light_Split")) split->removeFromParent();
    m_bg->setContentSize({m_bg->getContentSize().width, kCompactHeight});
    auto* info = m_widget->find("Info_Layout");
    // Places the info block against the new height: a block 180 high goes to y 31, which is 211 -
    // 180.
    info->setPositionY(kCompactHeight - info->getContentSize().height);
    list->setVisible(false);
    return;
  }
  list->removeAllItems();
  if (newQuality == Constant::Quality::GREEN || newQuality == Constant::Quality::BULE) {
    // The quality number itself serves as the index of the unlocked skill, so the quality
    // constants and the skill order must stay in step.
    const int index = newQuality;
    skill->find<eng::ui::ImageView>("Skill_Img")->loadTexture(CardInfo::getSkillPicByIdx(m_heroId, index));
    skill->find<eng::ui::Text>("Skill_Name_Label")->setString(CardInfo::getSkillName(m_heroId, index));
    skill->find<eng::ui::Text>("Skill_Desc_Label")->setString(DocHelper::getSkillDesc(m_heroId, index));
    skill->find<eng::ui::Text>("Unlock_Relation_Label")->setString(DocHelper::getRelationUnLockCondDesc());
    list->pushBackCustomItem(skill);
    return;
  }
  if (newQuality != Constant::Quality::PURPLE) return;
  UIHelper::Nodes bonds;
  for (const CardInfo::RelationEntry& bond : CardInfo::getRelationInfo(m_heroId, m_newHeroInfo->TotalClass)) {
    const bool active = bond.State == Constant::RelationState::Active;
    // A bond without a value is written as 0%; active bonds are green and the others grey.
    bonds.push_back(text(bond.Des + std::to_string(bond.Value.value_or(0)) + "%", kBondFontSize,
                         active ? Constant::COLOR::GREEN : Constant::COLOR::GRAY));
  }
  auto title = text(std::string(Document::RelationDesc) + ":", kBondFontSize, Constant::COLOR::ORANGE);
  UIHelper::Nodes parts{title};
  // With no bonds only the title is shown, as an empty column is not added.
  if (!bonds.empty()) parts.push_back(UIHelper::wrapLinerVerticalNodes(10, UIHelper::NODES_ALIGNMENT_LEFT, bonds));
  auto content = UIHelper::wrapLinerHorizonNodes(10, UIHelper::VERTICAL_NODES_ALIGNMENT_TOP, parts);
  auto row = eng::ui::Layout::create();
  // The row needs an explicit size: the list's width and the content's height, from which the
  // content is then centred.
  row->setContentSize({list->getContentSize().width, content->getContentSize().height});
  content->setPosition(row->getContentSize().width / 2, row->getContentSize().height / 2);
  row->addChild(content);
  list->pushBackCustomItem(row);
}
