// What a new visitor account starts with: the state the scripted first battle and the tutorial
// begin from. docs/protocol.md lists the same values.
#pragma once

#include <cstdint>
#include <string_view>

namespace gs::StartingValues {

inline constexpr std::int64_t HeadId = 101020;
inline constexpr std::int64_t Level = 1;
inline constexpr std::int64_t Gold = 10000;  // silver
inline constexpr std::int64_t YB = 200;      // ingots
inline constexpr std::int64_t SkillCost = 50;  // ingots for 10 skill points
inline constexpr std::int64_t MaxIns = 1, MaxClass = 0, MaxJIns = 1, MaxJClass = 0;
inline constexpr std::int64_t VipCardKind = 1;
// Tutorial: before the scripted first battle, in the first-day segment, nothing completed.
inline constexpr std::int64_t GuideDone = -1;
inline constexpr std::int64_t GuideType = 1;
inline constexpr std::string_view GuideData = R"({"complete":{},"detail":{}})";
// The heroes the tutorial lines up on the first stage, made as a summon makes them, on line-up
// sites 1, 2 and 3 in this order. They come with the account so that no lost save can lose them.
inline constexpr std::int64_t Heroes[3] = {102030, 103020, 101030};

}  // namespace gs::StartingValues
