// The BuyGold ladder, loaded once from BuyGold.json.
#include "conf/BuyGold.h"

#include "conf/RowReader.h"

namespace conf::BuyGold {

const std::vector<LadderRow>& rows() {
  static const std::vector<LadderRow> table = ladder::load("BuyGold");
  return table;
}

const LadderRow* row(int num) { return rows::numberedRow(rows(), num); }

const LadderRow& nextPurchase(int madeToday) { return ladder::next(rows(), madeToday); }

}  // namespace conf::BuyGold
