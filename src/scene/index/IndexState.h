// The hub's red dots: each badge flag of the data store shown on its building or menu button,
// and the new-notices fetch when the notice flag is up.
#pragma once

#include <map>
#include <string>

#include "engine/node/Node.h"
#include "engine/skeleton/SkeletonNode.h"
#include "engine/sprite/Sprite.h"
#include "engine/ui/Widget.h"

namespace IndexState {

inline constexpr int kDotZ = 5;
inline constexpr const char* kRedPoint = "res/resource/images/ui/common/red_point.png";
inline constexpr const char* kDotName = "state";

// Draws every badge from Data::State (a node carries at most one dot; a flag not 1 clears the
// node's children), plays "mailbox_new" while mail waits, and fetches new notices (then starts
// the ticker on the hub layer) when the notice flag is 1.
void create(eng::Node* hubLayer, eng::ui::Widget* root, eng::ui::Widget* dropPanel,
            const std::map<std::string, eng::Ptr<eng::SkeletonNode>>& animations);
// A new red dot.
eng::Ptr<eng::Sprite> createSprite();

}  // namespace IndexState
