// Delayed calls: a delay and a call in sequence on the node.
#include "common/DelayCall.h"

#include "engine/actions/Actions.h"
#include "engine/director/Director.h"

namespace DelayCall {

eng::Action* after(eng::Node* node, double seconds, std::function<void()> fn) {
  auto* director = eng::Director::getInstance();
  if (!director) return nullptr;
  if (!node) node = director->getRunningScene();
  if (!node) return nullptr;
  return node->runAction(eng::Sequence::create(
      {eng::DelayTime::create(seconds), eng::CallFunc::create(std::move(fn))}));
}

}  // namespace DelayCall
