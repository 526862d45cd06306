// Extra attribute lines: mark and wrapped text side by side, aligned at the top.
#include "Layer/Refine/TalismanAttrLines.h"

#include "common/ToolFuncs/CardInfo.h"
#include "common/ToolFuncs/UIHelper.h"
#include "conf/Constant.h"
#include "engine/sprite/Sprite.h"
#include "engine/ui/Text.h"

namespace TalismanAttrLines {

namespace {
// The text colour of lines not yet unlocked at the requested level; the others are white.
constexpr Constant::Rgb kLockedColour{126, 107, 90};
}

// Lays the lines out downwards: y starts at 0 and falls by each text's height, so children sit at
// zero or negative y.
eng::Ptr<eng::Node> create(const TalismanData& talisman, int level, const Style& style) {
  auto node = eng::Node::create();
  double y = 0;
  for (const CardInfo::TalismanExtraLine& line : CardInfo::getTalismanExtraAttrDesc(talisman, level)) {
    auto mark = eng::Sprite::create(std::string(line.isLocked ? Constant::ResName::AttrInactiveMark
                                                              : Constant::ResName::AttrActiveMark));
    auto text = eng::ui::Text::create(line.Desc, std::string(Constant::TEXT_CONFIG::FONT_NAME), style.fontSize);
    text->setTextAreaSize({style.textWidth, static_cast<double>(style.fontSize)});
    UIHelper::adjustLabelHeight(text.get());
    text->setTextColor(UIHelper::textColor(line.isLocked ? kLockedColour : Constant::COLOR::WHITE));
    const eng::Size markSize = mark->getContentSize();
    // Read after the height adjustment, so a wrapped text pushes the next line down by all its
    // rows.
    const double h = text->getContentSize().height;
    text->setAnchorPoint({0, 1});
    text->setPosition(markSize.width + style.markGap, y);
    // The mark's centre on the first text line.
    mark->setAnchorPoint({0, 0.5});
    // At font size 18 the centre lies 18 * 1.3 / 2 = 11.7 below the line's top, however many rows
    // the text wraps to.
    mark->setPosition(0, y - style.fontSize * 1.3 / 2);
    node->addChild(mark);
    node->addChild(text);
    y -= h;
  }
  // Texts of 24 and 48 leave y at -72 and give a height of 72, which heightOf() returns.
  node->setContentSize({style.textWidth, -y});
  return node;
}

double heightOf(const eng::Node* lines) { return lines ? lines->getContentSize().height : 0; }

}  // namespace TalismanAttrLines
