// Delayed calls as actions of a node, so that they die with it and stop with its actions.
#pragma once

#include <functional>

#include "engine/actions/Action.h"
#include "engine/base/Ref.h"
#include "engine/node/Node.h"

namespace DelayCall {

// Runs fn once, seconds from now, as an action of node; with no node, on the running scene.
// Returns the action (null when there is no director or no node to carry it).
eng::Action* after(eng::Node* node, double seconds, std::function<void()> fn);

}  // namespace DelayCall
