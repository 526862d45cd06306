// The toast bar and its animation.
#include "Layer/Alert/AlertBar.h"

#include <algorithm>

#include "conf/Constant.h"
#include "engine/actions/Actions.h"
#include "engine/texture/TextureCache.h"

// Builds a message bar sized to its text and lets it remove itself. init does the layout, and the
// animation starts in onEnter, so the bar's time runs from when it is added to a running scene.
eng::Ptr<AlertBar> AlertBar::create(const std::string& text) {
  auto bar = eng::make<AlertBar>();
  bar->init(text);
  return bar;
}

bool AlertBar::init(const std::string& text) {
  auto texture = eng::TextureCache::getInstance().addImage(kBackground);
  setSpriteFrame(eng::SpriteFrame::create(
      texture, {0, 0, static_cast<double>(texture->width()), static_cast<double>(texture->height())}));
  setCapInsets(eng::Rect(130, 20, 384, 258));
  m_tipLabel = eng::Label::createWithTTF(text, std::string(Constant::TEXT_CONFIG::FONT_NAME), kFontSize);
  // The text gets 130 of extra width, but the bar is at least 260 wide: a text of 300 gives 430,
  // one of 100 gives 260.
  eng::Size size(std::max(m_tipLabel->getContentSize().width + 130, 260.0), 45);
  setPreferredSize(size);
  setAnchorPoint({0.5, 0.5});
  m_tipLabel->setAnchorPoint({0.5, 0.5});
  m_tipLabel->setPosition(size.width / 2, size.height / 2);
  addChild(m_tipLabel);
  return true;
}

void AlertBar::onEnter() {
  eng::Scale9Sprite::onEnter();
  runAction(eng::Sequence::create({eng::MoveBy::create(0.3, {0, kRise}), eng::DelayTime::create(0.5),
                                   eng::FadeOut::create(1.0), eng::RemoveSelf::create()}));
  // The label waits 0.3 + 0.5 s to fade together with the bar, so a change to either sequence's
  // times must be made in both.
  m_tipLabel->runAction(eng::Sequence::create({eng::DelayTime::create(0.8), eng::FadeOut::create(1.0)}));
}
