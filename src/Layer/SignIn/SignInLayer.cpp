// The sign-in screen: filling the calendar, drawing a cell, the marks and the total line, and a
// claim with its reward popup.
#include "Layer/SignIn/SignInLayer.h"

#include <string>
#include <utility>

#include "Layer/Alert/AlertLayout.h"
#include "Layer/Alert/RewardAlert.h"
#include "Layer/SignIn/SignState.h"
#include "Layer/SignIn/SignVipTipAlert.h"
#include "common/DelayCall.h"
#include "common/PlayerMgr.h"
#include "common/ToolFuncs/UIHelper.h"
#include "conf/Constant.h"
#include "conf/Document.h"
#include "engine/sprite/Sprite.h"
#include "engine/text/Label.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "lib/LoadAsync.h"
#include "socket/Command.h"
#include "socket/socketInit.h"

namespace {

using nlohmann::json;


// Shows a calendar of daily rewards and claims the one whose cell is touched. The record is stored
// at creation and drawn after a short delay, when init derives the counters and builds the rows.
// Cells carry a one-based index as their tag, which leads to the day in m_rewards and, through
// cellOf, back to the widget. A touch passes from cellOnTouched to claim, and onClaimed books the
// reply, updates the day and redraws its cell. Marks are removed by name before they are added, so
// a cell can be redrawn at will.
eng::Ptr<eng::Label> textOf(const std::string& text, int fontSize, const Constant::Rgb& colour) {
  auto label = eng::Label::createWithTTF(text, std::string(Constant::TEXT_CONFIG::FONT_NAME), fontSize);
  label->setColor({colour.r, colour.g, colour.b});
  return label;
}

std::string cellName(int c) { return "Reward_Img_" + std::to_string(c); }

}  // namespace

eng::Ptr<SignInLayer> SignInLayer::create(DataParser::SignInCalendar calendar) {
  auto layer = eng::make<SignInLayer>();
  // The calendar must be in place before the delayed init runs, as init reads all its values from
  // it.
  layer->m_calendar = std::move(calendar);
  DelayCall::after(layer.get(), kFillSeconds, [raw = layer.get()] { raw->init(); });
  return layer;
}

SignInLayer::SignInLayer() {
  setName("SignInLayer");
  m_widget = AlertLayout::load(kLayoutFile);
  addChild(m_widget);
  // The templates are copied, never shown.
  m_modelCell = m_widget->find("Model_Cell");
  m_receivedMask = m_widget->find("Received_Mask");
  m_modelCell->removeFromParent();
  m_receivedMask->removeFromParent();
  // The clones get no visibility call of their own, so the templates are switched on here once.
  m_modelCell->setVisible(true);
  m_receivedMask->setVisible(true);
  m_widget->find("Close_Btn")->addTouchEventListener(AlertLayout::onEnded([this] {
    // Holds the layer until the handler ends, since leaving the parent can drop the last other
    // reference.
    eng::Ptr<SignInLayer> keep(this);
    removeFromParent();
  }));
}

void SignInLayer::init() {
  m_rewards = m_calendar.Reward;
  m_totalDay = m_calendar.Total.value_or(0);
  // A missing state counts as 0, not yet signed, and any other value is brought down to 1.
  m_signState = m_calendar.State.value_or(0) == 0 ? 0 : 1;
  // With a total of 4, today is day 5 while unsigned and day 4 once signed, because the total then
  // includes today.
  m_today = m_signState == 0 ? m_totalDay + 1 : m_totalDay;
  initRewardList();
  reloadTotalDesc();
}

void SignInLayer::onExit() {
  LoadAsync::release(LoadAsync::FuncName::SignIn);
  eng::Layer::onExit();
}

void SignInLayer::initRewardList() {
  auto* list = m_widget->find<eng::ui::ListView>("Reward_List_View");
  list->removeAllItems();
  const int days = static_cast<int>(m_rewards.size());
  // Rounds up so that a part row is still made: at 5 cells a row, 31 days give 35 / 5 = 7 rows.
  const int rows = (days + kCellsPerRow - 1) / kCellsPerRow;
  for (int r = 1; r <= rows; ++r) {
    auto row = m_modelCell->clone();
    for (int c = 1; c <= kCellsPerRow; ++c) {
      auto* cell = row->find(cellName(c));
      const int index = (r - 1) * kCellsPerRow + c;
      cell->setTag(index);
      // Spare cells of the last row are hidden and get no touch handler, so no touch can name a
      // day beyond the list.
      if (index > days) {
        cell->setVisible(false);
        continue;
      }
      cell->setTouchEnabled(true);
      cell->addTouchEventListener(AlertLayout::onEnded([this, cell] { cellOnTouched(cell->getTag()); }));
      reloadRewardNode(cell, m_rewards[static_cast<size_t>(index - 1)]);
    }
    list->pushBackCustomItem(row);
  }
}

// Reverses the numbering of initRewardList. At 5 cells a row, index 12 is row 11 / 5 = 2, counted
// from 0, and cell 11 % 5 + 1 = 2, counted from 1. The result is null if there is no such row or
// cell.
eng::ui::Widget* SignInLayer::cellOf(int dayIndex) {
  auto* list = m_widget->find<eng::ui::ListView>("Reward_List_View");
  eng::ui::Widget* row = list->getItem(static_cast<size_t>((dayIndex - 1) / kCellsPerRow));
  return row ? row->findOptional(cellName((dayIndex - 1) % kCellsPerRow + 1)) : nullptr;
}

void SignInLayer::reloadRewardNode(eng::ui::Widget* cell, const DataParser::SignDay& day) {
  // A day without a state is treated as not claimable, here and in the other methods that read it.
  const int state = day.State.value_or(SignState::Disable);
  auto* bg = dynamic_cast<eng::ui::ImageView*>(cell);
  if (bg)
    bg->loadTexture(state == SignState::Double ? kBgDouble : state == SignState::Enable ? kBgEnable : kBgDisable);
  UIHelper::loadItemIcon(cell->find<eng::ui::ImageView>("Item_Frame"), cell->find<eng::ui::ImageView>("Item_Img"),
                         day.Id.value_or(0));
  // The mask is taken off whatever the new state is, so a redraw neither stacks masks nor leaves
  // an old one behind.
  cell->removeChildByName(kReceivedMaskName);
  if (state == SignState::Received) {
    auto mask = createReceivedMask();
    mask->setPosition(cell->getContentSize().width / 2, cell->getContentSize().height / 2);
    cell->addChild(mask, kMarkZ);
  }
  cell->find<eng::ui::Text>("Num_Label")->setString("x" + std::to_string(day.Num.value_or(0)));
  const int vip = day.VipLimit.value_or(0);
  auto* vipBg = cell->find("Vip_Bg");
  // A limit of 0 or none means the day has no VIP bonus, and the badge is hidden.
  vipBg->setVisible(vip > 0);
  if (vip > 0) vipBg->find<eng::ui::ImageView>("Require_VIP_Lv_Img")->loadTexture("text_V" + std::to_string(vip) + ".png");
  reloadDayDesc(day, cell);
  reloadTipMark(day, cell);
}

void SignInLayer::reloadDayDesc(const DataParser::SignDay& day, eng::ui::Widget* cell) {
  cell->removeChildByName(kDayDescName);
  const int state = day.State.value_or(SignState::Disable);
  // Double counts as active too, since part of that day's reward is still to be had.
  const bool active = state == SignState::Enable || state == SignState::Double;
  auto mark = eng::Sprite::create(std::string(active ? Constant::ResName::AttrActiveMark : Constant::ResName::AttrInactiveMark));
  auto text = textOf(Document::format(Document::DayDesc, day.Day.value_or(0)), kDayFontSize, UIHelper::PanelText::Body);
  auto line = UIHelper::wrapLinerHorizonNodes(kDayGap, UIHelper::VERTICAL_NODES_ALIGNMENT_CENTER, {mark, text});
  line->setName(kDayDescName);
  line->setAnchorPoint(UIHelper::ANCHOR_MIDDLE);
  line->setPosition(cell->getContentSize().width / 2, line->getContentSize().height / 2 + kDayRise);
  cell->addChild(line);
}

void SignInLayer::reloadTipMark(const DataParser::SignDay& day, eng::ui::Widget* cell) {
  cell->removeChildByName(kTipMarkName);
  const int number = day.Day.value_or(0);
  const char* image = nullptr;
  // Compares the day's own number, not its index. With today at 5 and unsigned, day 5 gets the
  // today mark and day 6 the tomorrow mark; once signed, the today mark is no longer given.
  if (number == m_today && m_signState == 0)
    image = kTodayMark;
  else if (number == m_today + 1)
    image = kTomorrowMark;
  if (!image) return;
  auto mark = eng::Sprite::create(image);
  mark->setName(kTipMarkName);
  auto* frame = cell->find("Item_Frame");
  mark->setPosition(frame->getPosition().x, frame->getPosition().y + frame->getContentSize().height / 2);
  cell->addChild(mark, kMarkZ);
}

void SignInLayer::reloadTotalDesc() {
  auto* bg = m_widget->find("Bg");
  bg->removeChildByName(kTotalDescName);
  UIHelper::Nodes nodes = {eng::Sprite::create(std::string(Constant::ResName::AttrActiveMark))};
  const std::string total = std::to_string(m_totalDay);
  // The sentence comes as coloured segments, each turned into its own label; TOTAL_DAY is filled
  // in and a segment without a colour is white.
  for (const Document::Segment& s : Document::TipsMsg::SignTotalDay) {
    std::string text = Document::fillTemplate(s.Str, {{"TOTAL_DAY", total}});
    nodes.push_back(textOf(text, kTotalFontSize, s.Color.value_or(Constant::COLOR::WHITE)));
  }
  auto line = UIHelper::wrapLinerHorizonNodes(kTotalGap, UIHelper::VERTICAL_NODES_ALIGNMENT_CENTER, nodes);
  line->setName(kTotalDescName);
  line->setAnchorPoint(UIHelper::ANCHOR_MIDDLE);
  line->setPosition(bg->getContentSize().width / 2, line->getContentSize().height / 2 + kTotalRise);
  bg->addChild(line);
}

eng::Ptr<eng::Node> SignInLayer::createRewardTip(const DataParser::SignDay& day) {
  const int vip = day.VipLimit.value_or(0);
  // Null means no tip: the day has no VIP bonus, or the player's level already reaches it. A level
  // equal to the limit is enough.
  if (vip <= 0 || PlayerMgr::getInstance().m_VIPLv >= vip) return nullptr;
  auto mark = eng::Sprite::create(std::string(Constant::ResName::AttrActiveMark));
  auto text = textOf(Document::format(Document::SignVIPDoubleTip, vip), Constant::TEXT_CONFIG::FONT_SIZE,
                     Constant::COLOR::GREEN);
  return UIHelper::wrapLinerHorizonNodes(kRewardTipGap, UIHelper::VERTICAL_NODES_ALIGNMENT_CENTER, {mark, text});
}

eng::Ptr<eng::Node> SignInLayer::createReceivedMask() {
  auto mask = m_receivedMask->clone();
  // The name is what reloadRewardNode uses to find and remove the mask later.
  mask->setName(kReceivedMaskName);
  mask->setAnchorPoint(UIHelper::ANCHOR_MIDDLE);
  return mask;
}

// Days already received or not open only show what the item is. A Double day below the required
// VIP level gets the VIP tip, and the remaining cases go on to the claim.
void SignInLayer::cellOnTouched(int dayIndex) {
  if (dayIndex < 1 || dayIndex > static_cast<int>(m_rewards.size())) return;
  const DataParser::SignDay& day = m_rewards[static_cast<size_t>(dayIndex - 1)];
  const int state = day.State.value_or(SignState::Disable);
  if (state == SignState::Received || state == SignState::Disable) {
    if (auto brief = UIHelper::createRewardBrief(day.Id.value_or(0))) addChild(brief);
    return;
  }
  const int vip = day.VipLimit.value_or(0);
  if (state == SignState::Double && PlayerMgr::getInstance().m_VIPLv < vip) {
    addChild(SignVipTipAlert::create(vip));
    return;
  }
  // The claim may run after this method has returned, so the callback holds the layer and the
  // index, not the reference to the day.
  eng::Ptr<SignInLayer> self(this);
  UIHelper::itemsRequireSafety([self, dayIndex] { self->claim(dayIndex); }, day.Id.value_or(0), day.Num.value_or(1));
}

void SignInLayer::claim(int dayIndex) {
  eng::Ptr<SignInLayer> self(this);
  // The claim names the touched day, so the server claims that cell.
  const int day = m_rewards[static_cast<size_t>(dayIndex - 1)].Day.value_or(dayIndex);
  socketInit::new_({{"c", Command::SignInClaim}, {"p", {{"Day", day}}}},
                   [self, dayIndex](const json& reply) { self->onClaimed(dayIndex, reply); });
}

void SignInLayer::onClaimed(int dayIndex, json reply) {
  DataParser::parseSignRet(reply);
  const json rewards = reply.contains("Reward") ? reply["Reward"] : json::array();
  // Rewards are booked before the running test, so closing the screen early does not lose them; a
  // reply without a reward list books an empty one.
  PlayerMgr::getInstance().acquireReward(rewards);
  // A reply after the screen closed gives its rewards and touches no widget.
  if (!isRunning()) return;
  DataParser::SignDay& day = m_rewards[static_cast<size_t>(dayIndex - 1)];
  // Must be read before the reply's state overwrites the day's. A day going from Enable to Double
  // and later to Received is thus counted once, at the first step.
  const bool firstClaim = day.State.value_or(SignState::Disable) == SignState::Enable;
  // A reply without a state leaves the day as it was.
  if (auto state = DataParser::intField(reply, "State")) day.State = *state;
  // Only a day's first claim adds to the month; its doubled reward is the same day.
  if (firstClaim) m_totalDay += 1;
  if (day.State == SignState::Received && m_signState == 0) {
    m_signState = 1;
    m_today += 1;
  }
  if (eng::ui::Widget* cell = cellOf(dayIndex)) reloadRewardNode(cell, day);
  reloadTotalDesc();
  addChild(RewardAlert::create(rewards, std::nullopt, createRewardTip(day)));
}
