// The attack table this test executable serves in place of the shipped one: the shipped rows
// plus attacks that lay the codes no shipped attack lists, on heroes of their own.
#pragma once

#include <cstdint>

namespace statustest {

// Hero 109900 + c: attack 3 lays code c alone for 2 s (no damage, one target); attack 2 a
// variant of the same code (see ServedAttacks.cpp).
inline constexpr int64_t codeHero(int code) { return 109900 + code; }

// Attack 3 of each lays code 16 (instant kill) or 17 (revive) with a chance of 5: per mille.
inline constexpr int64_t kKillFivePerMille = 109931, kKillFivePercent = 109932;
inline constexpr int64_t kReviveFivePerMille = 109933, kReviveFivePercent = 109934;

// Shipped heroes given an extra rule in this executable: 101020's attack 2 kills at once (a sure
// roll, first attempt only); 101050's big attack revives it (a sure roll), so its first death in
// a wave without firing that attack brings it back.
inline constexpr int64_t kKiller = 101020, kReviver = 101050;
// 101135's attack 3 disarms tanks (code 10) in place of its charm, for 2 s.
inline constexpr int64_t kTankDisarmer = 101135;

}  // namespace statustest
