// The robbing rules screen.
#include "Layer/Talisman/TalismanRobRuleLayer.h"

#include <cstdio>
#include <string>

#include "Layer/Alert/AlertLayout.h"
#include "common/Tools.h"
#include "common/ToolFuncs/UIHelper.h"
#include "conf/Constant.h"
#include "conf/Document.h"
#include "engine/text/Label.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"

namespace {
// Fills a list with the rule texts, giving each line a number label and a text label wrapped to
// the width that is left. The constructor loads the layout and init wires the close button and
// builds the rows, so create calls both in that order.
constexpr Constant::Rgb kNumberColour{195, 124, 16};
constexpr Constant::Rgb kTextColour{242, 240, 200};
}  // namespace

eng::Ptr<TalismanRobRuleLayer> TalismanRobRuleLayer::create() {
  auto layer = eng::make<TalismanRobRuleLayer>();
  layer->init();
  return layer;
}

TalismanRobRuleLayer::TalismanRobRuleLayer() {
  setName("TalismanRobRuleLayer");
  m_widget = AlertLayout::load(kLayoutFile);
  addChild(m_widget);
}

bool TalismanRobRuleLayer::init() {
  // Wired before the list is looked up, so the screen can be closed even if init returns false.
  if (auto* close = m_widget->findOptional("Close_Btn"))
    close->addTouchEventListener(AlertLayout::onEnded([this] {
      eng::Ptr<TalismanRobRuleLayer> keep(this);
      removeFromParent();
    }));
  auto* list = m_widget->findOptional<eng::ui::ListView>("Rule_List_View");
  if (!list) return false;
  list->removeAllItems();
  const std::string font(Constant::TEXT_CONFIG::FONT_NAME);
  const double listWidth = list->getContentSize().width;
  int k = 0;
  for (std::string_view line : Document::TalismanRobRule) {
    // The mark after the number takes three bytes in UTF-8, so even a ten-digit number needs 10 +
    // 3 + 1 = 14 of the 16 bytes.
    char number[16];
    std::snprintf(number, sizeof number, "%d、", ++k);
    auto numberLabel = eng::Label::createWithTTF(number, font, kFontSize);
    numberLabel->setColor({kNumberColour.r, kNumberColour.g, kNumberColour.b});
    // With a list 600 wide and a prefix measured as 1.5 characters, the text gets 600 - 1.5 * 24 =
    // 564.
    const double width = listWidth - Tools::UTF8DisplayLen(number) * kFontSize;
    const eng::Size box = Tools::UTF8DisplaySize(line, width, kFontSize);
    auto text = eng::Label::createWithTTF(std::string(line), font, kFontSize, box);
    text->setColor({kTextColour.r, kTextColour.g, kTextColour.b});
    // Top alignment keeps the number beside the first line when the text wraps to several.
    auto row = UIHelper::wrapLinerHorizonNodes(0, UIHelper::VERTICAL_NODES_ALIGNMENT_TOP, {numberLabel, text});
    auto item = eng::ui::Layout::create();
    item->setContentSize({listWidth, row->getContentSize().height});
    row->setPosition(row->getContentSize().width / 2, row->getContentSize().height / 2);
    item->addChild(row);
    list->pushBackCustomItem(item);
  }
  return true;
}
