// The money side of a shop's goods, the same in the quick buy and the buy dialog: the money's
// name and picture and the purchase's success text.
#pragma once

#include <string>

#include "common/DataParser.h"

namespace GoodsMoney {

inline constexpr int kSilver = 1;
inline constexpr int kIngots = 2;
inline constexpr int kArenaGoods = 4;

bool paidInSilver(const DataParser::ShopGoods& goods);
bool paidInArenaCoins(const DataParser::ShopGoods& goods);
// "银币", "斗法币" for arena goods, else "元宝".
std::string moneyName(const DataParser::ShopGoods& goods);
// The silver or the ingot picture.
std::string moneyIcon(const DataParser::ShopGoods& goods);
// "购买%s成功,消耗%d%s" with the item's name, the price and the money's name.
std::string buySuccess(const DataParser::ShopGoods& goods);

}  // namespace GoodsMoney
