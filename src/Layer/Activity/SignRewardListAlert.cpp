// One row a day: its number and its rewards' icons and counts.
#include "Layer/Activity/SignRewardListAlert.h"

#include <string>

#include "Layer/Alert/AlertLayout.h"
#include "common/ToolFuncs/UIHelper.h"
#include "conf/Constant.h"
#include "engine/text/Label.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"

namespace {
// Fills the popup with one row per entry, cloned from a template cell that the constructor takes
// out of the layout. Each reward becomes an icon and count pair, and a row's pairs are joined into
// one line hung on the row's Sub_Label_2. The constructor must run before init, which needs the
// template and the list.
constexpr Constant::Rgb kCountColour{254, 250, 209};
}

eng::Ptr<SignRewardListAlert> SignRewardListAlert::create(const std::vector<DataParser::ActivityStep>& entries) {
  auto alert = eng::make<SignRewardListAlert>();
  alert->init(entries);
  return alert;
}

SignRewardListAlert::SignRewardListAlert() {
  setName("SignRewardListAlert");
  m_widget = AlertLayout::load(kLayoutFile);
  addChild(m_widget);
  m_modelCell = m_widget->find("Model_Cell");
  m_modelCell->removeFromParent();
  m_modelCell->setVisible(true);
  m_widget->find("Close_Btn")->addTouchEventListener(AlertLayout::onEnded([this] {
    // Removal may drop the last reference to the popup while its own button's handler is still
    // running, so this one holds it until the handler ends.
    eng::Ptr<SignRewardListAlert> keep(this);
    removeFromParent();
  }));
}

bool SignRewardListAlert::init(const std::vector<DataParser::ActivityStep>& entries) {
  auto* list = m_widget->find<eng::ui::ListView>("Reward_List");
  list->removeAllItems();
  for (const DataParser::ActivityStep& e : entries) {
    auto row = m_modelCell->clone();
    row->find<eng::ui::Text>("Day_Label")->setString(std::to_string(e.Day.value_or(0)));
    UIHelper::Nodes rewards;
    // A reward without an Id or Num is read as 0 and still gets its place in the line.
    for (const nlohmann::json* r : DataParser::listOf(e.Reward)) {
      auto icon = UIHelper::createRewardIcon({kIconSize, kIconSize}, DataParser::intField(*r, "Id").value_or(0));
      auto count = eng::Label::createWithTTF("x" + std::to_string(DataParser::intField(*r, "Num").value_or(0)),
                                             std::string(Constant::TEXT_CONFIG::FONT_NAME), kCountFontSize);
      count->setColor({kCountColour.r, kCountColour.g, kCountColour.b});
      rewards.push_back(UIHelper::wrapLinerHorizonNodes(kIconGap, UIHelper::VERTICAL_NODES_ALIGNMENT_CENTER, {icon, count}));
    }
    // A day without rewards keeps its row but gets no reward line.
    if (!rewards.empty()) {
      auto* label = row->find("Sub_Label_2");
      auto line = UIHelper::wrapLinerHorizonNodes(kRewardGap, UIHelper::VERTICAL_NODES_ALIGNMENT_CENTER, rewards);
      line->setName("Reward_Row");
      line->setAnchorPoint(UIHelper::ANCHOR_MIDDLE);
      line->setPosition(label->getContentSize().width + kLabelGap + line->getContentSize().width / 2,
                        label->getContentSize().height / 2);
      label->addChild(line);
    }
    list->pushBackCustomItem(row);
  }
  return true;
}
