// Daily arena rewards by rank bracket, best ranks first; the last bracket has no upper bound.
#pragma once

#include <string>
#include <vector>

namespace conf {

struct DFTGetReward {
  int Id = 0;  // item or currency id
  int Num = 0;
};

struct DFTGetRow {
  int Begin = 0;
  int End = 0;  // 0: no upper bound
  int Index = 0;
  std::vector<DFTGetReward> Gets;
};

namespace DFTGet {
const std::vector<DFTGetRow>& rows();
// The first bracket in list order with Begin <= rank and rank <= End (or End 0); nullptr for a
// rank below 1.
const DFTGetRow* bracketOf(int rank);
// The bracket before the rank's, or bracket 1 itself when the rank is in bracket 1.
const DFTGetRow* nextBetter(int rank);
// "Begin-End", the single number when they are equal, or "N+" for the open last bracket, N
// being its first rank that no earlier bracket takes.
std::string rangeText(const DFTGetRow& row);
}  // namespace DFTGet

}  // namespace conf
