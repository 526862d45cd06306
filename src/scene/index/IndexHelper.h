// The hub's helper windows: buying silver and stamina.
#pragma once

#include <functional>

#include "engine/node/Node.h"

namespace IndexHelper {

inline constexpr int kWindowZ = 10;

// The buy-silver window at z 10 on parent.
void exchange_gold(eng::Node* parent, std::function<void()> callback = nullptr);
// The buy-stamina window at z 10 on parent.
void exchange_power(eng::Node* parent);

}  // namespace IndexHelper
