// The BuyPower ladder, loaded once from BuyPower.json.
#include "conf/BuyPower.h"

#include "conf/RowReader.h"

namespace conf::BuyPower {

const std::vector<LadderRow>& rows() {
  static const std::vector<LadderRow> table = ladder::load("BuyPower");
  return table;
}

const LadderRow* row(int num) { return rows::numberedRow(rows(), num); }

const LadderRow& nextPurchase(int madeToday) { return ladder::next(rows(), madeToday); }

}  // namespace conf::BuyPower
