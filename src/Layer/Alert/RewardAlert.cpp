// The reward list: one big frame, one centred row, or a scrolling list of rows.
#include "Layer/Alert/RewardAlert.h"

#include "Layer/Alert/AlertLayout.h"
#include "common/ToolFuncs/UIHelper.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"

namespace {

// The template out of the layout, kept for cloning.
eng::Ptr<eng::ui::Widget> takeTemplate(eng::ui::Widget* root, const char* name) {
  // The Ptr takes hold before the node leaves its parent, which might otherwise drop the last
  // reference and free it.
  eng::Ptr<eng::ui::Widget> t(root->find(name));
  t->removeFromParent();
  return t;
}

}  // namespace

eng::Ptr<RewardAlert> RewardAlert::create(const nlohmann::json& rewards, std::optional<std::string> title,
                                          eng::Ptr<eng::Node> extra) {
  auto alert = eng::make<RewardAlert>();
  alert->init(rewards, std::move(title), std::move(extra));
  return alert;
}

RewardAlert::RewardAlert() {
  m_widget = AlertLayout::load(kLayoutFile);
  addChild(m_widget);
  m_bg = m_widget->find("Bg");
  m_rewardCell = takeTemplate(m_widget.get(), "Reward_Cell_Model");
  m_bigFrame = takeTemplate(m_widget.get(), "Item_Frame_Big");
}

// Without a title the layout's own text stays. The rewards are parsed into m_rewards first,
// because showRewards and rowFrom read them from there.
bool RewardAlert::init(const nlohmann::json& rewards, std::optional<std::string> title, eng::Ptr<eng::Node> extra) {
  m_rewards = DataParser::parseRewardIdNum(rewards);
  if (title) m_widget->find<eng::ui::Text>("Title_Label")->setString(*title);
  if (extra) {
    auto* frame = m_widget->find("Texture_Frame");
    // Centred across the frame at half the height of Reward_Bg's position: a frame 600 wide with
    // Reward_Bg at y 240 puts the extra node at (300, 120).
    extra->setPosition(frame->getContentSize().width / 2, m_widget->find("Reward_Bg")->getPositionY() / 2);
    frame->addChild(extra);
  }
  showRewards();
  auto close = AlertLayout::onEnded([this] { UIHelper::playAlertExitAct(this, m_bg); });
  m_widget->find<eng::ui::Button>("Confirm_Btn")->addTouchEventListener(close);
  m_widget->find<eng::ui::Button>("Button_close")->addTouchEventListener(close);
  return true;
}

// A reward without an Id is drawn as item 0, and one without a Num gets an empty count instead of
// "x0".
void RewardAlert::fillFrame(eng::ui::Widget* frame, const DataParser::RewardItem& reward) {
  UIHelper::loadItemIcon(dynamic_cast<eng::ui::ImageView*>(frame), frame->find<eng::ui::ImageView>("Item_Icon"),
                         reward.Id.value_or(0));
  auto* count = frame->find<eng::ui::Text>("Num_Label");
  count->setString(reward.Num ? "x" + std::to_string(*reward.Num) : std::string());
}

// Frames are named from 1 while k counts from 0. With 5 rewards and first = 3, frames 1 and 2 take
// rewards 3 and 4, and frame 3 is hidden because index 5 is past the end.
eng::Ptr<eng::ui::Widget> RewardAlert::rowFrom(size_t first) {
  auto row = m_rewardCell->clone();
  for (size_t k = 0; k < kItemsPerRow; ++k) {
    auto* frame = row->find(std::string("Item_Frame_") + std::to_string(k + 1));
    if (first + k < m_rewards.size())
      fillFrame(frame, m_rewards[first + k]);
    else
      frame->setVisible(false);
  }
  return row;
}

void RewardAlert::showRewards() {
  if (m_rewards.empty()) return;
  auto* bg = m_widget->find("Reward_Bg");
  const eng::Size& area = bg->getContentSize();
  // Rounds up to whole rows: 7 rewards give (7 + 2) / 3 = 3.
  size_t rows = (m_rewards.size() + kItemsPerRow - 1) / kItemsPerRow;
  // Tested before rows == 1, since a single reward also makes one row.
  if (m_rewards.size() == 1) {
    auto frame = m_bigFrame->clone();
    fillFrame(frame.get(), m_rewards.front());
    // The count is taken out after fillFrame, which looks it up under the frame, and is then laid
    // out as a separate node beside it.
    eng::Ptr<eng::Node> count(frame->find("Num_Label"));
    auto pair = UIHelper::wrapLinerHorizonNodes(kBigCountGap, UIHelper::VERTICAL_NODES_ALIGNMENT_CENTER,
                                                {frame, count});
    pair->setAnchorPoint(UIHelper::ANCHOR_BOTTOM_LEFT);
    const eng::Size& s = pair->getContentSize();
    // The anchor is the bottom left corner, so half the leftover space centres the pair: 120 wide
    // in an area of 300 starts at x 90.
    pair->setPosition((area.width - s.width) / 2, (area.height - s.height) / 2);
    bg->addChild(pair);
  } else if (rows == 1) {
    auto row = rowFrom(0);
    row->setAnchorPoint(UIHelper::ANCHOR_MIDDLE);
    row->setPosition(area.width / 2, area.height / 2);
    bg->addChild(row);
  } else {
    auto* list = m_widget->find<eng::ui::ListView>("Reward_List_View");
    // Rows start at rewards 0, 3, 6 and so on; rowFrom hides the unused frames of the last one.
    for (size_t r = 0; r < rows; ++r) list->pushBackCustomItem(rowFrom(r * kItemsPerRow));
  }
}

void RewardAlert::onEnter() {
  eng::Layer::onEnter();
  UIHelper::playAlertEnterAct(m_bg);
}
