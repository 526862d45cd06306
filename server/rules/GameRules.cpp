// Thin reads of the conf tables; whole numbers in and out, clamped at the table edges.
#include "server/rules/GameRules.h"

#include <algorithm>
#include <limits>

#include "conf/BuyGold.h"
#include "conf/BuyPower.h"
#include "conf/Constant.h"
#include "conf/Document.h"
#include "conf/Exp.h"
#include "conf/HLevelMax.h"
#include "conf/VIP.h"
#include "conf/power_max.h"
#include "formula/HeroGrowth.h"

namespace gs::rules {

namespace {
// Clamps before the cast, so a negative value becomes 0 and one beyond the int range becomes the
// largest int instead of wrapping.
int narrow(std::int64_t v) {
  return static_cast<int>(std::clamp<std::int64_t>(v, 0, std::numeric_limits<int>::max()));
}
Price price(const conf::LadderRow& row) { return Price{row.Cost, row.Get}; }
}  // namespace

// The returned rows are ignored; the calls are made so that each table is read now rather than at
// a player's first request.
void loadAll() {
  conf::BuyGold::rows();
  conf::BuyPower::rows();
  conf::VIP::levels();
  conf::power_max::rows();
  conf::Exp::rows();
  conf::HLevelMax::rows();
}

Price silverPurchase(std::int64_t madeToday) {
  return price(conf::BuyGold::nextPurchase(narrow(madeToday)));
}

Price staminaPurchase(std::int64_t madeToday) {
  return price(conf::BuyPower::nextPurchase(narrow(madeToday)));
}

// Both limits come from the same VIP table and differ only in the privilege key, which must match
// the table's own spelling.
std::int64_t silverDailyLimit(std::int64_t vip) { return conf::VIP::dailyLimit(narrow(vip), "JuBaoPen"); }
std::int64_t staminaDailyLimit(std::int64_t vip) { return conf::VIP::dailyLimit(narrow(vip), "Power"); }

// A level without its own row takes the last row's cap. The empty check guards back(), which is
// undefined on an empty vector; an empty table gives 0.
std::int64_t staminaCap(std::int64_t level) {
  const auto& rows = conf::power_max::rows();
  if (const auto* row = conf::power_max::row(narrow(level))) return row->Power;
  return rows.empty() ? 0 : rows.back().Power;
}

// Level n starts where level n - 1 ended, so the search begins at rows[n - 2] and walks down past
// totals that are not positive. With totals 10, 30, -1, level 3 gives 30, and level 4 skips the -1
// and also gives 30. Levels past the table start from its last row.
std::int64_t totalExpBefore(std::int64_t level) {
  if (level <= 1) return 0;
  const auto& rows = conf::Exp::rows();
  auto index = std::min<std::size_t>(static_cast<std::size_t>(narrow(level - 1)), rows.size());
  // The top row's Total is -1; the total before a level is the last real running sum below it.
  for (std::size_t i = index; i > 0; --i)
    if (rows[i - 1].Total > 0) return rows[i - 1].Total;
  return 0;
}

std::int64_t heroLevelCap(std::int64_t level) { return formula::heroLevelCap(level); }

std::int64_t maxSkillPoints() { return Constant::MaxSkillPoint; }
std::int64_t skillPointSeconds() { return Constant::RestoreSkillTime; }

std::string_view ingotShortageText() { return Document::CommonMsg::GoldShortage; }

}  // namespace gs::rules
