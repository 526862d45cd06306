// The retry overlay: swallows every touch; the button zooms while pressed.
#include "socket/RetryLayer.h"

#include "common/common.h"
#include "engine/text/Label.h"

namespace {
// Applied on press and set back to 1 on release or cancel, so a touch that is interrupted cannot
// leave the button enlarged.
constexpr double kPressedScale = 1.1;
}

eng::Ptr<RetryLayer> RetryLayer::create(std::function<void()> onRetry) {
  auto layer = eng::make<RetryLayer>();
  layer->onRetry = std::move(onRetry);
  return layer;
}

// Stacks the shade, the picture and the message, with the button above them at the same centre as
// the picture. The modal listener claims each touch it is offered, so nothing beneath the overlay
// reacts while it is up.
RetryLayer::RetryLayer() {
  setFillColor({0, 0, 0, 150});
  setContentSize(pWinSize);
  eng::Vec2 centre(pWinSize.width / 2, pWinSize.height / 2);

  auto modal = eng::TouchListener::create();
  modal->setSwallowTouches(true);
  modal->onTouchBegan = [](const eng::Touch&) { return true; };
  addTouchListener(modal);

  auto picture = eng::Sprite::create("loading.png");
  picture->setAnchorPoint({0.5, 0.5});
  picture->setPosition(centre);
  addChild(picture);

  auto label = eng::Label::createWithTTF(kMessage, FONT_NAME, 18);
  label->setAnchorPoint({0.5, 0.5});
  label->setPosition(centre.x, centre.y - 100);
  addChild(label);

  m_button = eng::Sprite::create("replaybtn.png");
  m_button->setAnchorPoint({0.5, 0.5});
  m_button->setPosition(centre);
  addChild(m_button, kButtonZ);

  auto press = eng::TouchListener::create();
  press->setSwallowTouches(true);
  // The handlers take a raw pointer: they belong to a listener on the button itself, and a counted
  // pointer there would make the button keep itself alive.
  eng::Sprite* button = m_button.get();
  auto inside = [button](const eng::Touch& t) {
    return button->getWorldBoundingBox().containsPoint(t.getLocation());
  };
  press->onTouchBegan = [button, inside](const eng::Touch& t) {
    // Refusing a touch outside the button means no later phase of that touch comes here.
    if (!inside(t)) return false;
    button->setScale(kPressedScale);
    return true;
  };
  press->onTouchCancelled = [button](const eng::Touch&) { button->setScale(1); };
  press->onTouchEnded = [this, button, inside](const eng::Touch& t) {
    button->setScale(1);
    // Sliding off the button before letting go only undoes the zoom and sends nothing.
    if (inside(t) && onRetry) {
      auto action = onRetry;  // the overlay may go away inside it
      action();
    }
  };
  m_button->addTouchListener(press);
}
