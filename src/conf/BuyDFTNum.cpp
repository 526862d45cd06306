// The BuyDFTNum ladder, loaded once from BuyDFTNum.json.
#include "conf/BuyDFTNum.h"

#include "conf/RowReader.h"

namespace conf::BuyDFTNum {

const std::vector<LadderRow>& rows() {
  static const std::vector<LadderRow> table = ladder::load("BuyDFTNum");
  return table;
}

const LadderRow* row(int num) { return rows::numberedRow(rows(), num); }

const LadderRow& nextPurchase(int madeToday) { return ladder::next(rows(), madeToday); }

}  // namespace conf::BuyDFTNum
