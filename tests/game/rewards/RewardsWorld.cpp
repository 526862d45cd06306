// The reward screens' world.
#include "tests/game/rewards/RewardsWorld.h"

#include "engine/texture/SpriteFrameCache.h"
#include "lib/Data.h"

namespace rewardtest {

// Loads the task and vip sheets when the world is built, and gives the tests short reads of the
// recorded requests and the toasts on the current scene.
RewardsWorld::RewardsWorld() {
  auto& frames = eng::SpriteFrameCache::getInstance();
  for (const char* sheet : {"task", "vip"})
    frames.addSpriteFramesWithFile(std::string("res/resource/images/small/") + sheet + ".plist");
}

std::vector<gametest::Envelope> RewardsWorld::sent(int c) {
  std::vector<gametest::Envelope> out;
  for (const auto& e : net.sent())
    if (e.c == c) out.push_back(e);
  return out;
}

std::vector<std::string> RewardsWorld::toasts() { return gametest::toastTexts(Data::mScene.get()); }

// Compares texture objects, not pixels. A null node, a node that is no sprite and a sprite without
// a texture all give false.
bool RewardsWorld::shows(eng::Node* node, const char* file) {
  auto* sprite = dynamic_cast<eng::Sprite*>(node);
  auto expected = eng::Sprite::create(file);
  return sprite && expected && sprite->getTexture() && sprite->getTexture() == expected->getTexture();
}

}  // namespace rewardtest
