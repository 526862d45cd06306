// The hero detail screen: the refresh of its upper part, paging, closing, the tab switch, the
// slots and the talisman, the change animations and the tutorial steps. The tab fills are in
// HeroInfoTabs.cpp and the promotions in HeroInfoPromote.cpp.
#include "Layer/Hero/HeroInfoLayer.h"

#include <algorithm>
#include <any>
#include <string>

#include "Layer/Alert/AlertLayout.h"
#include "Layer/Hero/HeroEquipBriefLayer.h"
#include "Layer/Hero/HeroListLayer.h"
#include "Layer/Hero/WearEquipAlert.h"
#include "Layer/Index/GuideLayer.h"
#include "Layer/Refine/RefineMgr.h"
#include "common/DelayCall.h"
#include "common/PlayerMgr.h"
#include "common/ToolFuncs/AudioMgr.h"
#include "common/ToolFuncs/CardInfo.h"
#include "common/ToolFuncs/CardPicker.h"
#include "common/ToolFuncs/DocHelper.h"
#include "common/ToolFuncs/UIHelper.h"
#include "conf/Constant.h"
#include "conf/Document.h"
#include "engine/actions/Actions.h"
#include "engine/director/Director.h"
#include "engine/skeleton/SkeletonNode.h"
#include "engine/sprite/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextBMFont.h"
#include "lib/Data.h"
#include "lib/SendHelper.h"
#include "lib/UiHelper.h"
#include "socket/Command.h"
#include "socket/socketInit.h"

namespace {

constexpr const char* kPic = "res/resource/images/";
constexpr const char* kNameNode = "Hero_Name_Label";
constexpr const char* kExpAnim = "Hero_Exp_Anim";
constexpr const char* kGainLabel = "Attr_Gain_Label";
constexpr const char* kLvLight = "Up_Lv_Light";
constexpr const char* kLvBg = "Up_Lv_Bg";
constexpr const char* kGainFont = "res/resource/font/Up_Lv_Anim_Attr.fnt";
constexpr double kSkeletonScale = 1.3;
constexpr double kStandTimeScale = 0.6;
constexpr double kGainRise = 54;
constexpr std::uint8_t kGainFadeOpacity = 77;  // 76.5 of 255
constexpr int kCapacityTag = 7101;
constexpr int kSoulLightTag = 7102;

std::string pic(const std::string& tail) { return std::string(kPic) + tail; }

template <class T>
T* memoryOf(eng::Node* node) {
  return std::any_cast<T>(&node->getUserData());
}

int guideInt(const char* key) {
  if (!Data::GuideList.is_object()) return 0;
  auto g = Data::GuideList.find("Guide");
  if (g == Data::GuideList.end() || !g->is_object()) return 0;
  auto it = g->find(key);
  return it != g->end() && it->is_number() ? it->get<int>() : 0;
}

std::string countText(int have, int need) {
  return std::to_string(have) + "/" + (need < 0 ? std::string("-") : std::to_string(need));
}

}  // namespace

eng::Ptr<HeroInfoLayer> HeroInfoLayer::create(std::size_t index, std::vector<int> heroIds, bool skillTab) {
  auto layer = eng::make<HeroInfoLayer>();
  layer->init(index, std::move(heroIds), skillTab);
  return layer;
}

HeroInfoLayer::HeroInfoLayer() {
  setName("HeroInfoLayer");
  m_widget = AlertLayout::load(kLayoutFile);
  addChild(m_widget);
  m_showDetailAct = eng::Node::create();
  addChild(m_showDetailAct);
}

bool HeroInfoLayer::init(std::size_t index, std::vector<int> heroIds, bool skillTab) {
  m_heroIdList = std::move(heroIds);
  m_curIdx = static_cast<int>(std::min(index, m_heroIdList.empty() ? 0 : m_heroIdList.size() - 1)) + 1;

  const std::pair<const char*, const char*> tabs[] = {{"Attribute_Btn", "Attribute_Layer"},
                                                      {"Skill_Btn", "Skill_Layer"},
                                                      {"Relation_Btn", "Relation_Layer"},
                                                      {"Add_Exp_Btn", "Add_Exp_Layer"}};
  const std::function<void()> fills[] = {[this] { reloadAttributeLayer(); }, [this] { reloadSkillLayer(); },
                                         [this] { reloadRelationLayer(); }, [this] { reloadAddExpLayer(); }};
  for (std::size_t i = 0; i < 4; ++i) {
    auto* button = m_widget->find<eng::ui::Button>(tabs[i].first);
    auto* panel = m_widget->find(tabs[i].second);
    m_subLayers[button] = panel;
    m_reloadFuncs[panel] = fills[i];
    button->addTouchEventListener([this](eng::ui::Widget* b, eng::ui::TouchEventType type) {
      toggleBtnOnTouched(static_cast<eng::ui::Button*>(b), type);
    });
    panel->setVisible(false);
  }
  m_panelHome = m_widget->find("Attribute_Layer")->getPosition();
  m_curSelBtn = m_widget->find<eng::ui::Button>(skillTab ? "Skill_Btn" : "Attribute_Btn");
  UIHelper::setUIBtnEnabled(m_curSelBtn, false);
  m_subLayers[m_curSelBtn]->setVisible(true);
  m_subLayers[m_curSelBtn]->setLocalZOrder(2);

  m_expPropCell = eng::Ptr<eng::ui::Widget>(m_widget->find("Exp_Prop_Cell"));
  m_expPropCell->removeFromParent(false);

  m_widget->find<eng::ui::Button>("Close_Btn")->addTouchEventListener(AlertLayout::onEnded([this] { close(); }));
  m_widget->find<eng::ui::Button>("Left_Btn")->addTouchEventListener(AlertLayout::onEnded([this] { page(-1); }));
  m_widget->find<eng::ui::Button>("Right_Btn")->addTouchEventListener(AlertLayout::onEnded([this] { page(1); }));
  for (int i = 1; i <= kSlots; ++i)
    m_widget->find<eng::ui::Button>("Equip_Btn_" + std::to_string(i))
        ->addTouchEventListener(AlertLayout::onEnded([this, i] { equipBtnOnTouched(i); }));
  auto* talisman = m_widget->find("Talisman_Frame");
  talisman->setTouchEnabled(true);
  talisman->addTouchEventListener(AlertLayout::onEnded([this] { talismanOnTouched(); }));
  auto* image = m_widget->find("Hero_Image_Layout");
  image->setTouchEnabled(true);
  image->addTouchEventListener(AlertLayout::onEnded([this] { upGrade(); }));
  auto* soul = m_widget->find("Soul_Frame");
  soul->setTouchEnabled(true);
  soul->addTouchEventListener(AlertLayout::onEnded([this] { upStar(); }));
  initTabs();

  reloadLater(kFirstReloadSeconds);
  startTutorial();
  return true;
}

void HeroInfoLayer::reloadLater(double seconds) {
  DelayCall::after(this, seconds, [this] { reload(); });
}

void HeroInfoLayer::onEnter() {
  eng::Layer::onEnter();
  m_pointTimer = schedule([this](double) { updateSkillPoint(); }, 1);
  if (auto* d = eng::Director::getInstance()) {
    d->eventDispatcher().addCustomListener(std::string(Constant::EventName::RefreshHeroInfo), this,
                                           [this](const eng::CustomEvent&) {
                                             m_needReloadList = true;
                                             reload();
                                           });
    d->eventDispatcher().addCustomListener(std::string(Constant::EventName::RefreshEnchant), this,
                                           [this](const eng::CustomEvent& e) {
                                             if (const auto* uk = std::any_cast<std::string>(&e.userData)) {
                                               wearTalisman(*uk);
                                             } else if (const auto* n = std::any_cast<int>(&e.userData)) {
                                               wearTalisman(std::to_string(*n));
                                             }
                                           });
  }
}

void HeroInfoLayer::onExit() {
  dropGuide();
  if (m_pointTimer) unschedule(m_pointTimer);
  m_pointTimer = 0;
  if (auto* d = eng::Director::getInstance()) {
    d->eventDispatcher().removeCustomListenersFor(this);
    if (m_needReloadList) d->eventDispatcher().dispatchCustomEvent(std::string(Constant::EventName::RefreshHeroList));
  }
  eng::Layer::onExit();
}

void HeroInfoLayer::dropGuide() {
  if (!GuideSprite) return;
  GuideSprite->removeFromParent();
  GuideSprite = nullptr;
}

// ---- the refresh ----

void HeroInfoLayer::reload() {
  if (m_heroIdList.empty()) return;
  const int id = m_heroIdList[static_cast<std::size_t>(m_curIdx - 1)];
  m_heroInfo = PlayerMgr::getInstance().getHeroData(id);
  if (!m_heroInfo) return;
  reloadTalisman();
  reloadCapacity();
  reloadStars();
  m_upGradeEnable = true;
  for (int i = 1; i <= kSlots; ++i) {
    const auto& list = m_heroInfo->EquipList;
    if (list && static_cast<int>(list->size()) >= i) {
      reloadHeroEquipNode(i, (*list)[static_cast<std::size_t>(i - 1)]);
    } else {
      m_upGradeEnable = false;
    }
  }
  reloadName();
  m_widget->find<eng::ui::ImageView>("Type_Img")->loadTexture(CardInfo::getHeroTypePic(m_heroInfo->HType));
  m_widget->find<eng::ui::Text>("Lv_Label")->setString("LV:" + std::to_string(m_heroInfo->lvOr1()));
  reloadExp();
  reloadSoul();
  reloadHeroImg();
  reloadSubLayer();
}

void HeroInfoLayer::reloadTalisman() {
  auto* frame = m_widget->find<eng::ui::ImageView>("Talisman_Frame");
  auto* icon = m_widget->find<eng::ui::ImageView>("Talisman_Icon");
  auto* desc = m_widget->find<eng::ui::ImageView>("Talisman_Desc");
  const auto& t = m_heroInfo->Talisman;
  if (t && t->UK && t->Id) {
    icon->setVisible(true);
    UIHelper::loadItemIcon(frame, icon, *t->Id, t->Color);
    desc->loadTexture(std::string(Constant::ResName::TEXT_TALISMAN_H));
  } else {
    icon->setVisible(false);
    frame->loadTexture(pic("ui/common/icon_frame_1.png"));
    desc->loadTexture(std::string(Constant::ResName::TEXT_TALISMAN_DARK));
  }
}

void HeroInfoLayer::reloadCapacity() {
  auto* label = m_widget->find<eng::ui::Text>("Capacity_Label");
  const std::int64_t power = m_heroInfo->Capacity.value_or(0);
  ChangeMemory* mem = memoryOf<ChangeMemory>(label);
  const bool pulse = mem && mem->heroId == m_heroInfo->Id && mem->a != power;
  label->stopActionByTag(kCapacityTag);
  if (pulse) {
    eng::ui::Text* target = label;
    std::string text = std::to_string(power);
    auto act = eng::Sequence::create({eng::ScaleTo::create(0.2, 1.5),
                                      eng::CallFunc::create([target, text] { target->setString(text); }),
                                      eng::ScaleTo::create(0.2, 1)});
    act->setTag(kCapacityTag);
    label->runAction(act);
  } else {
    label->setScale(1);
    label->setString(std::to_string(power));
  }
  label->setUserData(ChangeMemory{m_heroInfo->Id, power, 0});
}

void HeroInfoLayer::reloadStars() {
  for (int i = 1; i <= kStars; ++i)
    m_widget->find<eng::ui::ImageView>("Hero_Star_Img_" + std::to_string(i))
        ->loadTexture(i <= m_heroInfo->HStar ? pic("ui/common/star.png") : pic("ui/common/dark_star.png"));
}

void HeroInfoLayer::reloadHeroEquipNode(int slot, const EquipSlot& equip) {
  auto* button = m_widget->find("Equip_Btn_" + std::to_string(slot));
  auto* frame = button->find<eng::ui::ImageView>("Icon_Frame");
  auto* icon = frame->find<eng::ui::ImageView>("Icon_Img");
  auto* state = button->find<eng::ui::ImageView>("State_Desc");
  auto* stateImg = state->find<eng::ui::ImageView>("State_Img");
  if (equip.isEquip) {
    icon->setVisible(true);
    UIHelper::loadItemIcon(frame, icon, equip.Id);
    state->setVisible(false);
    UIHelper::resetGLState(frame);
  } else {
    m_upGradeEnable = false;
    frame->loadTexture(CardInfo::getCardIconName(equip.Id));
    UIHelper::setGreyFadeEffect(frame);
    icon->setVisible(false);
    state->setVisible(true);
    switch (CardInfo::getEquipState(equip.Id, m_heroInfo->lvOr1())) {
      case Constant::EquipState::UnEquip:
        stateImg->setVisible(true);
        stateImg->loadTexture(pic("ui/common/equip_disable_tip.png"));
        state->loadTexture(pic("PicText/text_unequip.png"));
        break;
      case Constant::EquipState::CanEquip:
        stateImg->setVisible(true);
        stateImg->loadTexture(pic("ui/common/equip_enable_tip.png"));
        state->loadTexture(pic("PicText/text_can_equip.png"));
        break;
      case Constant::EquipState::ToSynthesis:
        stateImg->setVisible(true);
        stateImg->loadTexture(pic("ui/common/equip_enable_tip.png"));
        state->loadTexture(pic("PicText/text_can_synth.png"));
        break;
      default:
        stateImg->setVisible(false);
        state->loadTexture(pic("PicText/text_no_equip.png"));
        break;
    }
  }
  UIHelper::reloadEnchLvNode(button, equip.isEquip ? equip.EnchantLv.value_or(0) : 0);
}

void HeroInfoLayer::reloadName() {
  auto* frame = m_widget->find<eng::ui::ImageView>("Hero_Name_Frame_Img");
  frame->loadTexture(CardInfo::getHeroNameFrame(m_heroInfo->TotalClass));
  frame->removeChildByName(kNameNode);
  auto name = UIHelper::createHeroNameNode(18, 5, m_heroInfo->Id, m_heroInfo->TotalClass);
  name->setName(kNameNode);
  name->setPosition(frame->getContentSize().width / 2, frame->getContentSize().height / 2);
  frame->addChild(name);
}

void HeroInfoLayer::reloadExp() {
  const int exp = m_heroInfo->Exp.value_or(0);
  const int need = CardInfo::upLvExp(m_heroInfo->lvOr1());
  double percent = need > 0 ? std::min(100.0, 100.0 * exp / need) : 0;
  m_widget->find<eng::ui::LoadingBar>("Exp_Progress_Bar")->setPercent(std::max(0.0, percent));
  auto* label = m_widget->find<eng::ui::Text>("Exp_Progress_Label");
  label->setString(countText(exp, need));
  reloadExpPgrAnim(label);
}

void HeroInfoLayer::reloadExpPgrAnim(eng::ui::Text* label) {
  const std::int64_t lv = m_heroInfo->lvOr1(), exp = m_heroInfo->Exp.value_or(0);
  ChangeMemory* mem = memoryOf<ChangeMemory>(label);
  if (mem && mem->heroId == m_heroInfo->Id) {
    const bool same = mem->a == lv && mem->b == exp;
    label->removeChildByName(kExpAnim);
    if (!same) {
      auto anim = UIHelper::createHeroInfoExpAnim();
      anim->setName(kExpAnim);
      anim->setPosition(label->getContentSize().width / 2, label->getContentSize().height / 2);
      label->addChild(anim);
    }
  }
  label->setUserData(ChangeMemory{m_heroInfo->Id, lv, exp});
}

void HeroInfoLayer::reloadSoul() {
  const int have = m_heroInfo->CurSoulNum, need = m_heroInfo->NeedSoulNum;
  m_widget->find<eng::ui::Text>("Soul_Progress_Label")->setString(countText(have, need));
  UIHelper::loadItemIcon(m_widget->find<eng::ui::ImageView>("Soul_Frame"),
                         m_widget->find<eng::ui::ImageView>("Soul_Icon"), CardInfo::getPieceId(m_heroInfo->Id));
  const bool possible = need != -1 && have >= need;
  auto* light = m_widget->findOptional("Soul_Full_Light");
  if (light) {
    light->stopActionByTag(kSoulLightTag);
    light->setVisible(possible);
    if (possible) {
      light->setOpacity(255);
      auto pulse = eng::RepeatForever::create(eng::Sequence::create(
          {eng::FadeTo::create(0.12, 191), eng::FadeTo::create(0.12, 128), eng::FadeTo::create(0.12, 191),
           eng::FadeTo::create(0.12, 255)}));
      pulse->setTag(kSoulLightTag);
      light->runAction(pulse);
    }
  }
  m_widget->find<eng::ui::ImageView>("Soul_Desc")
      ->loadTexture(std::string(possible ? Constant::ResName::TEXT_SOUL_H : Constant::ResName::TEXT_SOUL_DARK));
}

// ---- the hero image ----

void HeroInfoLayer::reloadHeroImg() {
  auto* layout = m_widget->find("Hero_Image_Layout");
  playAttrChangeAct();
  ChangeMemory* mem = memoryOf<ChangeMemory>(layout);
  const bool sameHero = mem && mem->heroId == m_heroInfo->Id;
  const std::int64_t lastLevel = mem ? mem->a : 0;
  if (!sameHero) {
    layout->removeAllChildren();
    m_upGradeTip = nullptr;
    auto skeleton = UiHelper::createSkeleton(m_heroInfo->Id, kSkeletonScale);
    skeleton->setPosition(layout->getContentSize().width / 2, layout->getContentSize().height * 0.12);
    skeleton->setAnimation(0, "stand", true);
    skeleton->setTimeScale(kStandTimeScale);
    skeleton->setName("Hero_Skeleton");
    layout->addChild(skeleton);
  }
  reloadUpGradeTipAnim();
  reloadUpLvAnim(sameHero, lastLevel);
  layout->setUserData(ChangeMemory{m_heroInfo->Id, m_heroInfo->lvOr1(), 0});
}

void HeroInfoLayer::playAttrChangeAct() {
  auto* layer = m_widget->find("Attr_Change_Layout");
  const std::int64_t power = m_heroInfo->Capacity.value_or(0);
  GainMemory* mem = memoryOf<GainMemory>(layer);
  if (!mem || mem->heroId != m_heroInfo->Id || mem->power == power) {
    const bool heroChanged = !mem || mem->heroId != m_heroInfo->Id;
    std::vector<eng::Node*> labels;
    for (const auto& c : layer->getChildren())
      if (c->getName() == kGainLabel) labels.push_back(c.get());
    for (eng::Node* n : labels) n->removeFromParent();
    if (heroChanged) layer->stopAllActions();
    layer->setUserData(GainMemory{m_heroInfo->Id, power, *m_heroInfo});
    return;
  }
  std::vector<Calculator::AttrChange> gains = Calculator::getAttrChange(mem->hero, *m_heroInfo);
  layer->setUserData(GainMemory{m_heroInfo->Id, power, *m_heroInfo});
  eng::ActionList steps;
  for (std::size_t k = 0; k < gains.size(); ++k) {
    if (k > 0) steps.push_back(eng::DelayTime::create(kGainSeconds));
    std::string text = DocHelper::getAttrDesc(gains[k].AttrField) + "+" + std::to_string(gains[k].Value.floor());
    steps.push_back(eng::CallFunc::create([layer, text] {
      auto label = eng::ui::TextBMFont::create(text, kGainFont);
      label->setName(kGainLabel);
      label->setPosition(layer->getContentSize().width / 2, layer->getContentSize().height / 2);
      layer->addChild(label, 10);
      label->runAction(eng::Sequence::create(
          {eng::MoveBy::create(0.2, {0, kGainRise}),
           eng::Spawn::create({eng::MoveBy::create(0.2, {0, kGainRise}), eng::FadeTo::create(0.2, kGainFadeOpacity)}),
           eng::RemoveSelf::create()}));
    }));
  }
  if (!steps.empty()) layer->runAction(eng::Sequence::create(std::move(steps)));
}

void HeroInfoLayer::reloadUpGradeTipAnim() {
  auto* layout = m_widget->find("Hero_Image_Layout");
  if (m_upGradeEnable && !m_upGradeTip) {
    auto tip = UIHelper::createUpGradeTipAnim();
    tip->setName("Up_Grade_Tip");
    tip->setPosition(layout->getContentSize().width / 2, layout->getContentSize().height);
    layout->addChild(tip, 2);
    m_upGradeTip = tip.get();
  } else if (!m_upGradeEnable && m_upGradeTip) {
    m_upGradeTip->removeFromParent();
    m_upGradeTip = nullptr;
  }
}

void HeroInfoLayer::reloadUpLvAnim(bool sameHero, std::int64_t lastLevel) {
  auto* layout = m_widget->find("Hero_Image_Layout");
  if (!sameHero || m_heroInfo->lvOr1() <= lastLevel) {
    if (!sameHero) {
      layout->removeChildByName(kLvLight);
      layout->removeChildByName(kLvBg);
    }
    return;
  }
  layout->removeChildByName(kLvLight);
  layout->removeChildByName(kLvBg);
  UIHelper::UpHeroLvAnim anim = UIHelper::createUpHeroLvAnim();
  const eng::Size& box = layout->getContentSize();
  anim.BgSp->setName(kLvBg);
  anim.BgSp->setPosition(box.width / 2, box.height * 0.55);
  anim.LightSp->setName(kLvLight);
  anim.LightSp->setPosition(box.width / 2, box.height * 0.55 + box.height / 2);
  layout->addChild(anim.BgSp, 3);
  layout->addChild(anim.LightSp, 4);
}

// ---- paging, closing, tabs ----

void HeroInfoLayer::page(int step) {
  const int n = static_cast<int>(m_heroIdList.size());
  if (n == 0) return;
  m_curIdx += step;
  if (m_curIdx < 1) m_curIdx = n;
  if (m_curIdx > n) m_curIdx = 1;
  reloadLater(kPageReloadSeconds);
}

void HeroInfoLayer::close() {
  HeroListLayer::setheroListViewVisible(true);
  eng::Ptr<HeroInfoLayer> keep(this);
  removeFromParent();
}

void HeroInfoLayer::toggleBtnOnTouched(eng::ui::Button* button, eng::ui::TouchEventType type) {
  if (!button || button == m_curSelBtn) return;
  switch (type) {
    case eng::ui::TouchEventType::Began:
      AudioMgr::playEffect("button_click");
      button->setLocalZOrder(Constant::ACTIVE_TAG_ZORDER);
      break;
    case eng::ui::TouchEventType::Canceled:
      button->setLocalZOrder(Constant::INACTIVE_TAG_ZORDER);
      break;
    case eng::ui::TouchEventType::Ended:
      selectTab(button);
      break;
    default:
      break;
  }
}

void HeroInfoLayer::selectTab(eng::ui::Button* button) {
  auto found = m_subLayers.find(button);
  if (found == m_subLayers.end() || button == m_curSelBtn) return;
  dropGuide();
  m_expPropList.reset();
  m_curUsePropIdx.reset();
  UIHelper::setUIBtnEnabled(button, false);
  stopShowAttrAct();
  eng::ui::Button* oldButton = m_curSelBtn;
  eng::ui::Widget* oldPanel = m_subLayers[oldButton];
  eng::ui::Widget* newPanel = found->second;
  const double width = oldPanel->getContentSize().width;
  oldPanel->setLocalZOrder(0);
  oldPanel->stopAllActions();
  oldPanel->runAction(eng::Sequence::create({eng::MoveBy::create(kTabSlideSeconds, {width, 0}), eng::Hide::create()}));
  m_curSelBtn = button;
  reloadSubLayer();
  newPanel->stopAllActions();
  newPanel->setPosition(m_panelHome.x + width, m_panelHome.y);
  newPanel->setVisible(true);
  newPanel->runAction(eng::Sequence::create({eng::MoveBy::create(kTabSlideSeconds, {-width, 0}),
                                             eng::CallFunc::create([newPanel, oldButton] {
                                               newPanel->setLocalZOrder(2);
                                               oldButton->setLocalZOrder(Constant::INACTIVE_TAG_ZORDER);
                                               UIHelper::setUIBtnEnabled(oldButton, true);
                                             })}));
}

void HeroInfoLayer::reloadSubLayer() {
  if (!m_heroInfo) return;
  auto it = m_subLayers.find(m_curSelBtn);
  if (it == m_subLayers.end()) return;
  auto fill = m_reloadFuncs.find(it->second);
  if (fill != m_reloadFuncs.end() && fill->second) fill->second();
}

// ---- slots and talisman ----

void HeroInfoLayer::equipBtnOnTouched(int slot) {
  if (!m_heroInfo || !m_heroInfo->EquipList || static_cast<int>(m_heroInfo->EquipList->size()) < slot) return;
  const EquipSlot& equip = (*m_heroInfo->EquipList)[static_cast<std::size_t>(slot - 1)];
  if (equip.isEquip) {
    auto brief = HeroEquipBriefLayer::create();
    addChild(brief, 10);
    brief->init(equip);
    return;
  }
  auto dialog = WearEquipAlert::create();
  addChild(dialog, 10);
  dialog->init(*m_heroInfo, slot);
}

void HeroInfoLayer::talismanOnTouched() {
  if (!m_heroInfo) return;
  if (m_heroInfo->Quality.value_or(1) < Constant::TalismanQualityLimit) {
    UIHelper::showAlertBar(Document::TalismanLockDesc);
    return;
  }
  std::string worn = m_heroInfo->Talisman && m_heroInfo->Talisman->UK ? *m_heroInfo->Talisman->UK : std::string();
  RefineMgr::SelTalismanArgs args;
  args.title = std::string(Document::EquipTalismanTitle);
  args.wornSelectable = true;
  for (TalismanData* t : CardPicker::pickTalismanByState(false, worn))
    if (t->UK) args.uks.push_back(*t->UK);
  addChild(RefineMgr::createSelLayer(RefineMgr::RefineType::Talisman, std::move(args)), 10);
}

void HeroInfoLayer::wearTalisman(const std::string& uk) {
  if (!m_heroInfo) return;
  const int heroId = m_heroInfo->Id;
  eng::Ptr<HeroInfoLayer> self(this);
  socketInit::new_({{"c", Command::TalismanWear}, {"p", {{"ty", 1}, {"hid", heroId}, {"id", uk}}}},
                   [self, heroId, uk](const nlohmann::json& reply) {
                     if (!reply.is_object()) return;
                     PlayerMgr& model = PlayerMgr::getInstance();
                     TalismanData* chosen = model.getTalismanInfo(uk);
                     if (chosen && chosen->HId && *chosen->HId != heroId)
                       if (HeroData* oldWearer = model.getHeroData(*chosen->HId)) oldWearer->Talisman.reset();
                     if (HeroData* hero = model.getHeroData(heroId); hero && hero->Talisman && hero->Talisman->UK)
                       if (TalismanData* before = model.getTalismanInfo(*hero->Talisman->UK)) before->HId.reset();
                     if (chosen) chosen->HId = heroId;
                     model.setHeroData(reply);
                     if (self->isRunning()) self->reload();
                   });
}

// ---- tutorial ----

void HeroInfoLayer::startTutorial() {
  // The actions outlive their steps: a detail that has gone is left alone.
  eng::Ptr<HeroInfoLayer> self(this);
  if (guideInt("Done") == 36) {
    GuideSprite = GuideLayer::new_(38, [self] {
      if (self->isRunning()) self->equipBtnOnTouched(1);
    });
  } else if (guideInt("Start") == 76) {
    GuideSprite = GuideLayer::new_(78, [self] {
      auto& guide = Data::GuideList["Guide"];
      guide["data"]["complete"]["76"] = 1;
      guide["Start"] = 0;
      SendHelper::createGuide();
      if (!self->isRunning()) return;
      self->selectTab(self->m_widget->find<eng::ui::Button>("Add_Exp_Btn"));
      self->GuideSprite = GuideLayer::new_(79);
    });
  } else if (guideInt("Start") == 80) {
    GuideSprite = GuideLayer::new_(81, [self] {
      if (self->isRunning()) {
        self->GuideSprite = GuideLayer::new_(79);
        self->selectTab(self->m_widget->find<eng::ui::Button>("Skill_Btn"));
      }
      auto& guide = Data::GuideList["Guide"];
      guide["data"]["complete"]["80"] = 1;
      guide["Start"] = 0;
      SendHelper::createGuide();
      if (self->isRunning()) self->GuideSprite = GuideLayer::new_(84);
    });
  }
}
