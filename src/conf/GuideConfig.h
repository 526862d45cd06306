// The tutorial's tables. Limit maps the checkpoint that starts a segment to the one that ends it;
// the steps themselves come with the tutorial.
#pragma once

#include "conf/FixedMap.h"

namespace GuideConfig {

inline constexpr auto Limit = conf::fixedMap<int, int>(
    {{10, 14}, {14, 18}, {18, 22}, {22, 36}, {36, 41}, {41, 46}, {46, 50}, {50, 55}, {55, 64}, {64, 74}});

}  // namespace GuideConfig
