// The waiting overlay: a clear layer that swallows every touch, and a veil shown after 1 s.
#include "Layer/WaitingLayer.h"

#include "engine/actions/Actions.h"
#include "engine/skeleton/SkeletonNode.h"
#include "engine/sprite/Sprite.h"
#include "common/common.h"

// Blocks input as soon as it enters the scene, while its dark veil with a picture and a looping
// figure stays hidden for a short delay, so brief waits show nothing. The constructor builds the
// veil once; onEnter adds the listener and starts the delay, and onExit undoes both.
eng::Ptr<WaitingLayer> WaitingLayer::create() { return eng::make<WaitingLayer>(); }

WaitingLayer::WaitingLayer() {
  setFillColor({0, 0, 0, 0});
  setContentSize(pWinSize);
  setLocalZOrder(kDefaultZ);

  m_veil = eng::LayerColor::create({0, 0, 0, 100});
  m_veil->setContentSize(pWinSize);
  addChild(m_veil, kVeilZ);

  eng::Vec2 centre(pWinSize.width / 2, pWinSize.height / 2);
  auto picture = eng::Sprite::create("loading.png");
  picture->setAnchorPoint({0.5, 0.5});
  picture->setPosition(centre);
  m_veil->addChild(picture);

  auto figure = eng::SkeletonNode::createWithFiles("res/index/loading/skeleton.json",
                                                   "res/index/loading/skeleton.atlas", 1);
  figure->setPosition(centre.x, centre.y - 50);
  figure->setAnimation(0, "walk", true);
  m_veil->addChild(figure);
}

void WaitingLayer::onEnter() {
  eng::LayerColor::onEnter();
  m_listener = eng::TouchListener::create();
  m_listener->setSwallowTouches(true);
  // Returning true claims the touch; swallowing applies only to claimed touches.
  m_listener->onTouchBegan = [](const eng::Touch&) { return true; };
  addTouchListener(m_listener);
  // Hides the veil at once, as it may still be visible from an earlier stay in the scene.
  m_veil->setVisible(false);
  m_veil->runAction(eng::Sequence::create(
      {eng::Hide::create(), eng::DelayTime::create(kVeilDelaySeconds), eng::Show::create()}));
}

void WaitingLayer::onExit() {
  // Drops a pending Show from this stay.
  m_veil->stopAllActions();
  if (m_listener) removeTouchListener(m_listener.get());
  m_listener = nullptr;
  eng::LayerColor::onExit();
}
