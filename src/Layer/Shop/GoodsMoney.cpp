// Money names, pictures and the success text of shop goods.
#include "Layer/Shop/GoodsMoney.h"

#include "common/ToolFuncs/CardInfo.h"
#include "conf/Constant.h"
#include "conf/Document.h"

namespace GoodsMoney {

// Works out which money a shop's goods cost, reading CostType for silver and Type for arena goods.
// Silver is tested first, so arena goods with the silver cost type count as silver, and whatever
// matches neither test is named as gold.
bool paidInSilver(const DataParser::ShopGoods& goods) { return goods.CostType == kSilver; }

bool paidInArenaCoins(const DataParser::ShopGoods& goods) { return goods.Type == kArenaGoods; }

std::string moneyName(const DataParser::ShopGoods& goods) {
  if (paidInSilver(goods)) return std::string(Document::MoneyName::Silver);
  if (paidInArenaCoins(goods)) return std::string(Document::MoneyName::DFB);
  return std::string(Document::MoneyName::Gold);
}

std::string moneyIcon(const DataParser::ShopGoods& goods) {
  // Arena goods not paid in silver share the gold picture.
  return std::string(paidInSilver(goods) ? Constant::ResName::Icon_Silver : Constant::ResName::Icon_Gold);
}

std::string buySuccess(const DataParser::ShopGoods& goods) {
  return Document::format(Document::BuySuccess, CardInfo::getCardName(goods.ItemId.value_or(0)),
                          goods.Price.value_or(0), moneyName(goods));
}

}  // namespace GoodsMoney
