// The catalogue is fixed at compile time; these checks keep its built members in step with the
// members they are built from.
#include "conf/Document.h"

namespace Document {

static_assert(CommonMsg::SilverShortage == "银币不足");
static_assert(CommonMsg::GoldShortage == "元宝不足");
static_assert(TalismanLockDesc == "英雄升级到蓝色才可以装备法宝");
static_assert(EnchantDesc.size() == Constant::TopEnchantLv + 1);

}  // namespace Document
