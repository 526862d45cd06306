// The hero detail's four tabs (methods of HeroInfoLayer): attributes with their rows added one
// per frame, skills with the skill-point line and level-ups, bonds with their tooltip, and the
// exp items with their single-row update after a use.
#include <algorithm>
#include <cmath>
#include <string>

#include "Layer/Hero/HeroInfoLayer.h"
#include "common/DelayCall.h"
#include "common/Openers.h"
#include "common/PlayerMgr.h"
#include "common/Tools.h"
#include "common/ToolFuncs/CardInfo.h"
#include "common/ToolFuncs/CardPicker.h"
#include "common/ToolFuncs/DocHelper.h"
#include "common/ToolFuncs/UIHelper.h"
#include "conf/Constant.h"
#include "conf/Document.h"
#include "engine/actions/Actions.h"
#include "engine/sprite/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "formula/HeroGrowth.h"
#include "lib/Data.h"
#include "socket/Command.h"
#include "socket/socketInit.h"

namespace {

constexpr const char* kFont = "res/resource/font/SimHei.ttf";
// Nodes added under these two names can be removed by name on the next call, so a new description
// or effect replaces the old one instead of piling up on it.
constexpr const char* kDescNode = "Desc_Node";
constexpr const char* kSkillAnim = "Up_Skill_Anim";
constexpr const char* kActiveMark = "res/resource/images/ui/common/active_diamond.png";
constexpr const char* kInactiveMark = "res/resource/images/ui/common/inactive_diamond.png";
constexpr int kDescFontSize = 20;
constexpr double kDescWidth = 240;
constexpr int kAttrFontSize = 22;
constexpr double kAttrMarkGap = 18;
// Added only to the total scroll height; since the blocks are placed from the top, this space ends
// up below the last row.
constexpr double kScrollPadding = 20;

// What a skill picture last showed, kept in the picture's own user data. The hero id is needed
// beside the level because the same three pictures serve every hero paged through.
struct SkillMemory {
  int heroId = 0;
  int level = 0;
};

// Without a colour the label keeps the one it was created with.
eng::Ptr<eng::ui::Text> text(const std::string& s, int size, std::optional<Constant::Rgb> colour = std::nullopt) {
  auto t = eng::ui::Text::create(s, kFont, size);
  if (colour) t->setTextColor(UIHelper::textColor(*colour));
  return t;
}

// Counts characters, not bytes: UTF-8 continuation bytes have the form 10xxxxxx and are skipped,
// so a three-byte Chinese character adds 1.
std::size_t utf8Length(const std::string& s) {
  std::size_t n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

}  // namespace

// Hooks up the fixed cells and nodes. The listeners capture only the slot number and look up the
// hero when touched, so they stay right after paging to another hero.
void HeroInfoLayer::initTabs() {
  for (int i = 1; i <= kSkills; ++i) {
    auto* cell = m_widget->find("Skill_Cell_" + std::to_string(i));
    cell->setTouchEnabled(true);
    // The cell reacts to touches without keeping them to itself, as it needs them only to show and
    // hide the tooltip.
    cell->setSwallowTouches(false);
    cell->addTouchEventListener([this, i](eng::ui::Widget* c, eng::ui::TouchEventType type) {
      if (type == eng::ui::TouchEventType::Began) reloadSkillDesc(c, i);
      // Canceled counts as well as Ended; otherwise a finger that slides off the cell would leave
      // the tooltip on screen.
      if (type == eng::ui::TouchEventType::Ended || type == eng::ui::TouchEventType::Canceled) hideTooltip();
    });
    cell->find<eng::ui::Button>("Up_Lv_Btn")->addTouchEventListener([this, i](eng::ui::Widget*, eng::ui::TouchEventType type) {
      if (type == eng::ui::TouchEventType::Ended) skillUpOnTouched(i);
    });
  }
  for (int i = 1; i <= kRelations; ++i) {
    auto* node = m_widget->find("Relation_Node_" + std::to_string(i));
    node->setTouchEnabled(true);
    node->addTouchEventListener([this](eng::ui::Widget* n, eng::ui::TouchEventType type) {
      // The pointer form of any_cast gives null for empty user data, so a node that
      // reloadRelationLayer has cleared opens no tooltip.
      if (type == eng::ui::TouchEventType::Began)
        if (const int* rid = std::any_cast<int>(&n->getUserData())) reloadRelationDesc(n, *rid);
      if (type == eng::ui::TouchEventType::Ended || type == eng::ui::TouchEventType::Canceled) hideTooltip();
    });
  }
  m_widget->find<eng::ui::Button>("Buy_Skill_Btn")->addTouchEventListener([this](eng::ui::Widget*, eng::ui::TouchEventType type) {
    if (type == eng::ui::TouchEventType::Ended) showBuySkillConfirm();
  });
}

// ---- the tooltip ----

void HeroInfoLayer::showTooltip(eng::ui::Widget* beside, eng::Ptr<eng::Node> content, double height) {
  // Skills and bonds share this one background. The old content goes first, and the height is set
  // before the content is centred in it.
  auto* bg = m_widget->find<eng::ui::ImageView>("Skill_Desc_Bg");
  bg->removeChildByName(kDescNode);
  bg->setContentSize({bg->getContentSize().width, height});
  const eng::Size& cell = beside->getContentSize();
  // The anchor point lies 40 inside the right edge of the touched widget, at half its height. It
  // goes through world space because the background and the widget may have different parents.
  eng::Vec2 world = beside->convertToWorldSpace({cell.width - 40, cell.height / 2});
  bg->setPosition(bg->getParent()->convertToNodeSpace(world));
  content->setName(kDescNode);
  content->setPosition(bg->getContentSize().width / 2, height / 2);
  bg->addChild(content);
  bg->setVisible(true);
}

void HeroInfoLayer::hideTooltip() { m_widget->find("Skill_Desc_Bg")->setVisible(false); }

void HeroInfoLayer::reloadSkillDesc(eng::ui::Widget* cell, int skill) {
  if (!m_heroInfo) return;
  std::string desc = DocHelper::getSkillDesc(m_heroInfo->Id, skill);
  auto label = text(desc, kDescFontSize);
  label->setTextAreaSize({kDescWidth, 0});
  UIHelper::adjustLabelHeight(label.get());
  label->setAnchorPoint({0.5, 0.5});
  // Estimates the height from the text length, taking each character as a full 20 wide. For 60
  // characters: 60 * 20 / 240 = 5 lines, 5 * 20 / 0.9 is about 111, and with the margin of 30 the
  // box is about 141 high. For 12 characters it is one line, about 52, which the minimum raises to
  // 80.
  const double h =
      std::ceil(static_cast<double>(utf8Length(desc)) * kDescFontSize / kDescWidth) * kDescFontSize / 0.9;
  showTooltip(cell, label, std::max(h + 30, 80.0));
}

void HeroInfoLayer::reloadRelationDesc(eng::ui::Widget* node, int partnerId) {
  if (!m_heroInfo) return;
  CardInfo::RelateWithInfo info = CardInfo::getRelateWithInfo(m_heroInfo->Id, m_heroInfo->TotalClass, partnerId);
  // A state with no matching segment gives null, and the state line then keeps the default text
  // colour.
  const Document::Segment* state = Document::RelationStateDesc.find(info.State);
  UIHelper::Nodes lines;
  lines.push_back(text(info.StateDes, kDescFontSize, state ? state->Color : std::nullopt));
  for (const std::string& line : info.Des) {
    auto mark = eng::Sprite::create(kActiveMark);
    lines.push_back(UIHelper::wrapLinerHorizonNodes(5, UIHelper::VERTICAL_NODES_ALIGNMENT_CENTER,
                                                    {mark, text(line, kDescFontSize)}));
  }
  auto column = UIHelper::wrapLinerVerticalNodes(5, UIHelper::NODES_ALIGNMENT_LEFT, lines);
  // The column is already laid out, so its real height is used here instead of an estimate from
  // the text length.
  showTooltip(node, column, column->getContentSize().height + 30);
}

// ---- skills ----

void HeroInfoLayer::updateSkillPoint() {
  // Returns at once on other tabs, so callers need not check which tab is open.
  if (!m_curSelBtn || m_curSelBtn->getName() != "Skill_Btn") return;
  PlayerMgr& model = PlayerMgr::getInstance();
  auto* label = m_widget->find<eng::ui::Text>("Point_Label");
  auto* buy = m_widget->find("Buy_Skill_Btn");
  // A count above the maximum also reads as full. The countdown then gives way to the full text
  // and the buy button is hidden.
  const bool full = model.m_skillPoint >= Constant::MaxSkillPoint;
  std::string tail = full ? std::string("点数已满") : Tools::formatRemainTime(model.m_skillRestoreTime);
  label->setString(std::to_string(model.m_skillPoint) + "(" + tail + ")");
  buy->setVisible(!full);
}

void HeroInfoLayer::reloadUpSkillAnim(eng::Node* picture, int level) {
  // This points into the user data itself, so it must not be used after setUserData at the end
  // replaces that value.
  SkillMemory* mem = std::any_cast<SkillMemory>(&picture->getUserData());
  picture->removeChildByName(kSkillAnim);
  // The effect plays only when the same hero's level has changed since the last draw. Going from
  // level 3 to 4 on one hero plays it; paging from a hero at 3 to another at 4 does not, nor does
  // the first draw, when nothing is remembered yet.
  if (mem && mem->heroId == m_heroInfo->Id && mem->level != level && level != 0) {
    auto anim = UIHelper::createUpSkillAnim();
    anim->setName(kSkillAnim);
    anim->setPosition(picture->getContentSize().width / 2, picture->getContentSize().height / 2);
    picture->addChild(anim);
  }
  picture->setUserData(SkillMemory{m_heroInfo->Id, level});
}

// Needs m_heroInfo to be set; it is used here without a check, as in the bond and attribute
// reloads.
void HeroInfoLayer::reloadSkillLayer() {
  updateSkillPoint();
  const std::int64_t silver = Data::userInt("Gold");
  for (int i = 1; i <= kSkills; ++i) {
    auto* cell = m_widget->find("Skill_Cell_" + std::to_string(i));
    auto* picture = cell->find<eng::ui::ImageView>("Skill_Img");
    picture->loadTexture(CardInfo::getSkillPicByIdx(m_heroInfo->Id, i));
    cell->find<eng::ui::Text>("Skill_Name_Label")->setString(CardInfo::getSkillName(m_heroInfo->Id, i));
    // A hero without a skill list reads as level 0 throughout, which is the locked state. When the
    // list exists it must hold at least kSkills entries, as the index is not checked.
    const int level = m_heroInfo->SkillLv ? (*m_heroInfo->SkillLv)[static_cast<std::size_t>(i - 1)] : 0;
    auto* button = cell->find<eng::ui::Button>("Up_Lv_Btn");
    auto* costImg = cell->find("Cost_Img");
    auto* cost = cell->find<eng::ui::Text>("Cost_Num_Label");
    auto* lvLabel = cell->find<eng::ui::Text>("Skill_Lv_Label");
    if (level == 0) {
      UIHelper::setGreyEffect(picture);
      lvLabel->setString(DocHelper::getSkillLockedDesc(i));
      button->setVisible(false);
      costImg->setVisible(false);
      cost->setVisible(false);
    } else {
      // The cells are reused between heroes, so everything the locked branch greys or hides has to
      // be restored here.
      UIHelper::resetGLState(picture);
      lvLabel->setString("lv." + std::to_string(level));
      button->setVisible(true);
      costImg->setVisible(true);
      cost->setVisible(true);
      const int price = Calculator::upSkillLvCost(i, level);
      cost->setString(std::to_string(price));
      // Too little silver only turns the price red. The button stays enabled, so a touch can still
      // reach skillUpOnTouched and its offer to exchange; only the level limit disables it.
      cost->setTextColor(UIHelper::textColor(silver >= price ? UIHelper::PanelText::Body : Constant::COLOR::RED));
      UIHelper::setUIBtnEnabled(button, !formula::skillAtLevelLimit(i, m_heroInfo->lvOr1(), level));
    }
    reloadUpSkillAnim(picture, level);
  }
}

void HeroInfoLayer::skillUpOnTouched(int skill) {
  if (!m_heroInfo || !m_heroInfo->SkillLv) return;
  PlayerMgr& model = PlayerMgr::getInstance();
  // Points are checked before silver, so a player short of both is offered skill points first.
  if (model.m_skillPoint <= 0) {
    showBuySkillConfirm();
    return;
  }
  const int level = (*m_heroInfo->SkillLv)[static_cast<std::size_t>(skill - 1)];
  if (Calculator::upSkillLvCost(skill, level) > Data::userInt("Gold")) {
    UIHelper::showAlertBar(Document::CommonMsg::SilverShortage);
    // The counted pointer keeps the layer alive until the exchange calls back, and isRunning then
    // skips the redraw if the screen has been left.
    eng::Ptr<HeroInfoLayer> self(this);
    Openers::call(Openers::ExchangeGold, static_cast<eng::Node*>(this), Openers::Action([self] {
                    if (self->isRunning()) self->reloadSubLayer();
                  }));
    return;
  }
  // Copied now because the player may page to another hero before the reply arrives, and
  // m_heroInfo would then point to the wrong one.
  const int heroId = m_heroInfo->Id;
  eng::Ptr<HeroInfoLayer> self(this);
  socketInit::new_({{"c", Command::SkillLevelUp}, {"p", {{"Id", heroId}, {"Index", skill}}}},
                   [self, heroId, skill](const nlohmann::json& reply) {
                     PlayerMgr& m = PlayerMgr::getInstance();
                     if (self->isRunning()) self->dropGuide();
                     // The model is changed whether or not the screen is still open; only the
                     // guide and the redraw depend on isRunning.
                     m.m_skillPoint -= 1;
                     if (HeroData* hero = m.getHeroData(heroId); hero && hero->SkillLv) {
                       (*hero->SkillLv)[static_cast<std::size_t>(skill - 1)] += 1;
                       // Must follow the level change, since the fighting power is computed from
                       // the record as it stands.
                       hero->Capacity = static_cast<int>(Calculator::getHeroCapacity(*hero));
                     }
                     if (self->isRunning()) self->reload();
                     nlohmann::json record = {{"SkillPoint", m.m_skillPoint}, {"SkillTime", m.m_skillRestoreTime}};
                     // Gold is written only when the reply carries it, so the stored balance is
                     // otherwise left alone.
                     if (reply.is_object() && reply.contains("Gold")) record["Gold"] = reply["Gold"];
                     Data::setUserList(record);
                     Openers::call(Openers::HubUpdateInfo);
                   });
}

void HeroInfoLayer::showBuySkillConfirm() {
  // Reached from the buy button and from a skill-up with no points left. Nothing is sent until the
  // player confirms.
  auto message = UIHelper::createTipsLabel(Document::TipsMsg::BuySkillConfirm, PlayerMgr::getInstance().m_skillCost);
  eng::Ptr<HeroInfoLayer> self(this);
  UIHelper::showConfirmAlert(message, [self] {
    socketInit::new_({{"c", Command::BuySkillPoints}, {"p", nlohmann::json::object()}}, [self](const nlohmann::json&) {
      if (self->isRunning()) self->reloadSubLayer();
    });
  });
}

// ---- bonds ----

void HeroInfoLayer::reloadRelationLayer() {
  // Spreads the hero's bonds over a fixed set of nodes. As with the skill cells, each node still
  // carries the previous hero's look, so both branches below set every part they share.
  std::vector<CardInfo::RelationEntry> bonds = CardInfo::getRelationInfo(m_heroInfo->Id, m_heroInfo->TotalClass);
  for (int i = 1; i <= kRelations; ++i) {
    auto* node = m_widget->find("Relation_Node_" + std::to_string(i));
    // Nodes beyond the last bond are hidden and lose their partner id. With two bonds, the third
    // node has 2 < 3 and is cleared.
    if (static_cast<int>(bonds.size()) < i) {
      node->setVisible(false);
      node->setUserData(std::any());
      continue;
    }
    const CardInfo::RelationEntry& bond = bonds[static_cast<std::size_t>(i - 1)];
    const bool locked = bond.State == Constant::RelationState::Locked;
    node->setVisible(true);
    auto* target = node->find("Target_Bg");
    // Without this the new round icon would be stacked on the one from the last reload.
    target->removeAllChildren();
    auto head = UIHelper::createRoundHeroIcon(bond.Rid, locked);
    head->setPosition(target->getContentSize().width / 2, target->getContentSize().height / 2);
    target->addChild(head);
    auto* desc = node->find<eng::ui::Text>("Desc_Label");
    desc->setString(bond.Des);
    auto* mark = node->find<eng::ui::ImageView>("Active_Mark");
    // Three looks come out of two marks: locked is greyed with the inactive mark, an active bond
    // has the active mark and green text, and any other state has the active mark with white text.
    if (locked) {
      UIHelper::setGreyEffect(target);
      mark->loadTexture(kInactiveMark);
      desc->setTextColor(UIHelper::textColor(UIHelper::PanelText::Locked));
    } else {
      UIHelper::resetGLState(target);
      mark->loadTexture(kActiveMark);
      desc->setTextColor(UIHelper::textColor(bond.State == Constant::RelationState::Active ? Constant::COLOR::GREEN
                                                                                           : Constant::COLOR::WHITE));
    }
    // Read back by the touch listener from initTabs with any_cast<int>, which matches that exact
    // type only; storing another integer type would stop the tooltip from opening.
    node->setUserData(bond.Rid);
  }
  // A hero with no quality counts as 1.
  const bool purple = m_heroInfo->Quality.value_or(1) >= Constant::RelationUnlockCond;
  m_widget->find<eng::ui::Text>("Tip_Label")
      ->setString(std::string(purple ? Document::RelationTip::ActiveRule : Document::RelationTip::Locked));
}

// ---- attributes ----

void HeroInfoLayer::stopShowAttrAct() {
  // Ends both phases of the row display: the delayed start, which runs as an action on this node,
  // and the per-frame update. The flag is true only while the update is scheduled, so it is
  // unscheduled only then.
  m_showDetailAct->stopAllActions();
  if (m_showAttrAct) m_showDetailAct->unscheduleUpdate();
  m_showAttrAct = false;
}

namespace {
// Lays the scroll's blocks out from its top: description, main block, attribute rows.
void layoutAttributeScroll(eng::ui::Widget* root, double rowsHeight) {
  auto* scroll = root->find<eng::ui::ScrollView>("Attribute_ScrollView");
  auto* desc = root->find("Desc_Panel");
  auto* main = root->find("Main_Attr_Layout");
  auto* detail = root->find("Detail_Attr_Layout");
  const double descH = desc->getContentSize().height, mainH = main->getContentSize().height;
  // The inner height never drops below the visible height, which keeps short content at the top.
  // With a view of 400, a description of 100, a main block of 120 and no rows, 240 is raised to
  // 400 and the blocks sit at 300 and 180. With 200 of rows the height is 440, the blocks sit at
  // 340 and 220, and the rows at 20.
  const double height = std::max(kScrollPadding + descH + mainH + rowsHeight, scroll->getContentSize().height);
  scroll->setInnerContainerSize({scroll->getContentSize().width, height});
  desc->setPosition(0, height - descH);
  main->setPosition(0, height - descH - mainH);
  detail->setContentSize({detail->getContentSize().width, rowsHeight});
  detail->setPosition(0, height - descH - mainH - rowsHeight);
  // Rows are placed by their middle, from the top down: two rows of 24 in a height of 48 land at
  // 36 and 12. All are placed again each time, because every added row pushes the earlier ones up.
  double y = rowsHeight;
  for (const auto& row : detail->getChildren()) {
    y -= row->getContentSize().height;
    row->setPositionY(y + row->getContentSize().height / 2);
  }
}
}  // namespace

void HeroInfoLayer::reloadAttributeLayer() {
  auto* label = m_widget->find<eng::ui::Text>("Hero_Desc_Label");
  UIHelper::setStrAndAdjustHeight(label, CardInfo::getHeroDesc(m_heroInfo->Id));
  auto* desc = m_widget->find("Desc_Panel");
  // The 10 is space below the text, as the label is then placed at the panel's top edge.
  const double descH = label->getContentSize().height + 10;
  desc->setContentSize({desc->getContentSize().width, descH});
  label->setPosition(label->getPositionX(), descH);
  m_widget->find<eng::ui::Text>("Strength_Grow_Label")->setString(DocHelper::numberText(m_heroInfo->SValue));
  m_widget->find<eng::ui::Text>("Vitality_Grow_Label")->setString(DocHelper::numberText(m_heroInfo->VValue));
  m_widget->find<eng::ui::Text>("Body_Grow_Label")->setString(DocHelper::numberText(m_heroInfo->BValue));
  m_widget->find("Detail_Attr_Layout")->removeAllChildren();
  // A second reload within the delay cancels the first one's pending start, so rows are never
  // added by two runs at once.
  stopShowAttrAct();
  m_attrRowY = 0;
  // Places the description and main block now, for the new description height, instead of waiting
  // for the first row.
  layoutAttributeScroll(m_widget.get(), 0);
  m_attrRows = Calculator::getHeroAttr(*m_heroInfo);
  m_attrRowIndex = 0;
  // The wait is slightly longer than kTabSlideSeconds. After it, addAttrRow runs once per frame,
  // which spreads the cost of building the labels.
  DelayCall::after(m_showDetailAct.get(), kAttrRowsDelay, [this] {
    m_showAttrAct = true;
    m_showDetailAct->scheduleUpdate([this](double) { addAttrRow(); });
  });
}

void HeroInfoLayer::addAttrRow() {
  // The run ends on the call after the last row, so ten rows take eleven calls. An empty list
  // stops on the first.
  if (m_attrRowIndex >= m_attrRows.size()) {
    stopShowAttrAct();
    return;
  }
  // The index moves on here, so the row name built further down counts from 1.
  const Calculator::AttrLine& line = m_attrRows[m_attrRowIndex++];
  UIHelper::Nodes parts;
  parts.push_back(text(DocHelper::getAttrDesc(line.AttrField) + ":" + DocHelper::numberText(line.Base), kAttrFontSize,
                       UIHelper::PanelText::Body));
  if (line.Extra) parts.push_back(text("+" + DocHelper::numberText(*line.Extra), kAttrFontSize, UIHelper::PanelText::Gain));
  auto row = UIHelper::wrapLinerHorizonNodes(0, UIHelper::VERTICAL_NODES_ALIGNMENT_CENTER, parts);
  // The mark and the text sit at height 0 of the holder, so placing the holder at the middle of
  // its row centres both.
  auto holder = eng::Node::create();
  const eng::Size size{row->getContentSize().width, row->getContentSize().height};
  holder->setContentSize(size);
  auto mark = eng::Sprite::create(kActiveMark);
  mark->setPosition(kAttrMarkGap, 0);
  holder->addChild(mark);
  row->setAnchorPoint({0, 0.5});
  row->setPosition(kAttrMarkGap * 2, 0);
  holder->addChild(row);
  holder->setName("Attr_Row_" + std::to_string(m_attrRowIndex));
  auto* detail = m_widget->find("Detail_Attr_Layout");
  detail->addChild(holder);
  // The total must include the new row before the layout runs, since the layout starts placing
  // rows from that height.
  m_attrRowY += size.height;
  layoutAttributeScroll(m_widget.get(), m_attrRowY);
}

// ---- exp items ----

void HeroInfoLayer::reloadAddExpLayer() {
  auto* list = m_widget->find<eng::ui::ListView>("Add_Exp_List_View");
  // After a use, only the count and button of the used row are updated, which keeps the list's
  // cells and scroll position. Without a remembered row, the whole list is rebuilt.
  if (m_expPropList && m_curUsePropIdx) {
    const auto row = static_cast<std::size_t>(*m_curUsePropIdx);
    // Rows count from 1, so row 2 is index 1. A row outside either list falls through to the full
    // rebuild.
    if (row >= 1 && row <= m_expPropList->size() && row <= list->getItemCount()) {
      const PackageItem* item = (*m_expPropList)[row - 1];
      eng::ui::Widget* cell = list->getItem(row - 1);
      cell->find<eng::ui::Text>("Own_Num_Label")->setString(std::to_string(item->count()));
      UIHelper::setUIBtnEnabled(cell->find<eng::ui::Button>("Use_Btn"), item->count() > 0);
      return;
    }
  }
  reloadExpList();
}

void HeroInfoLayer::reloadExpList() {
  auto* list = m_widget->find<eng::ui::ListView>("Add_Exp_List_View");
  list->removeAllItems();
  // The picked items are kept in the same order as the cells, so one row number finds both the
  // item and its cell later.
  m_expPropList = CardPicker::pickExpProps();
  int row = 0;
  for (PackageItem* item : *m_expPropList) {
    ++row;
    const int id = item->Id().value_or(0);
    eng::Ptr<eng::ui::Widget> cell = m_expPropCell->clone();
    cell->find<eng::ui::Text>("Item_Name_Label")->setString(CardInfo::getCardName(id));
    cell->find<eng::ui::Text>("Own_Num_Label")->setString(std::to_string(item->count()));
    UIHelper::loadItemIcon(cell->find<eng::ui::ImageView>("Item_Frame"), cell->find<eng::ui::ImageView>("Item_Icon_Img"), id);
    cell->find<eng::ui::Text>("Effect_Desc_Label")->setString(DocHelper::getExpPropEffectDesc(id));
    auto* use = cell->find<eng::ui::Button>("Use_Btn");
    UIHelper::setUIBtnEnabled(use, item->count() > 0);
    use->setTag(row);
    use->setUserData(id);
    // Row and id are captured by value, so the listener does not depend on the loop's variables or
    // on the item pointer.
    use->addTouchEventListener([this, row, id](eng::ui::Widget*, eng::ui::TouchEventType type) {
      if (type == eng::ui::TouchEventType::Ended) useExpProp(row, id);
    });
    list->pushBackCustomItem(cell);
  }
}

void HeroInfoLayer::useExpProp(int row, int itemId) {
  if (!m_heroInfo) return;
  // Missing exp counts as 0. The level limit is tested before the stock, so a hero that can take
  // no more exp gets that message even when the item has run out.
  const formula::HeroLevel held{m_heroInfo->lvOr1(), m_heroInfo->Exp.value_or(0)};
  if (!formula::canTakeItemExp(held, CardInfo::getHeroLvLimit())) {
    UIHelper::showAlertBar(Document::HeroLvLimit);
    return;
  }
  // The stock is looked up in the model by id, not taken from the number drawn in the row.
  if (PlayerMgr::getInstance().getPackageItem(itemId).count() <= 0) {
    UIHelper::showAlertBar(Document::CommonMsg::ItemShortage);
    return;
  }
  dropGuide();
  const int heroId = m_heroInfo->Id;
  eng::Ptr<HeroInfoLayer> self(this);
  // Each touch uses exactly one item, matching the single one subtracted when the reply arrives.
  socketInit::new_({{"c", Command::UseItem}, {"p", {{"TId", itemId}, {"HId", heroId}, {"Num", 1}}}},
                   [self, row, itemId](const nlohmann::json& reply) {
                     // A reply that is not an object changes nothing: no item is taken and the
                     // hero stays as it was.
                     if (!reply.is_object()) return;
                     PlayerMgr& model = PlayerMgr::getInstance();
                     model.setHeroData(reply);
                     // Subtracted before the reload below, so the redrawn row shows the lower
                     // count and disables its button at zero.
                     model.subPackageItemNum(itemId, 1);
                     self->m_needReloadList = true;
                     if (!self->isRunning()) return;
                     // Set before reload, so that reloadAddExpLayer finds the row and updates it
                     // alone.
                     self->m_curUsePropIdx = row;
                     self->reload();
                   });
}
