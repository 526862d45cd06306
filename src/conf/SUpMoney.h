// Silver price of raising a skill slot from level L to L + 1; -1 where the slot cannot rise.
#pragma once

#include <vector>

namespace conf {

struct SUpMoneyRow {
  int SUpMoney1 = 0;
  int SUpMoney2 = 0;
  int SUpMoney3 = 0;
  int SUpMoney4 = 0;
  int Slevel = 0;
  // The price of slot 1-4; -1 for any other slot.
  int price(int slot) const;
};

namespace SUpMoney {
const std::vector<SUpMoneyRow>& rows();  // rows()[L - 1] is skill level L
const SUpMoneyRow* row(int level);       // nullptr past the table
}  // namespace SUpMoney

}  // namespace conf
