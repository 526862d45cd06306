// The talisman workshop: synthesis from four pieces (53), refining by sacrifice (54) and merging
// one talisman into another for its exp or its hero skill (55). Each checks the stored talismans,
// refuses with the player's text and nothing changed, and applies in the request's transaction.
#include <algorithm>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "conf/Constant.h"
#include "conf/Document.h"
#include "conf/FaBao.h"
#include "formula/Refining.h"
#include "server/account/AccountStore.h"
#include "server/account/PlayerRecord.h"
#include "server/codec/Json.h"
#include "server/commands/PlayerAccess.h"
#include "server/features/Features.h"
#include "server/inventory/HeroStore.h"
#include "server/inventory/TalismanStore.h"
#include "server/protocol/Envelope.h"
#include "server/protocol/Reply.h"
#include "server/random/GameRandom.h"
#include "server/rules/GameRules.h"
#include "server/rules/RulesFile.h"

namespace gs {

namespace {

// Three commands that use up pieces or talismans to make or improve one. Each loads the account
// and the items as copies, makes its checks and works out the price, and only then removes what is
// consumed, saves the result and saves the account. The reply is the resulting talisman's record
// with the updated player record in it. A refusal has to come before the first store write, so a
// new check belongs above the removals.
constexpr std::int64_t kMaxId = 2000000000;
constexpr std::string_view kNoSuchTalisman = "没有这个法宝";
constexpr std::string_view kPiecesShort = "碎片不足";
constexpr std::string_view kWornSacrifice = "已装备的法宝不能献祭";
constexpr std::string_view kEqualLevelsSkillOnly = "等级相同时只能融合技能";
constexpr std::string_view kSkillNeedsEqualLevels = "两个法宝等级相同且达到30级才能融合技能";
constexpr std::string_view kWearTargetFirst = "请先装备主法宝";
constexpr int kExpMerge = 1, kSkillMerge = 2;
constexpr int kHeroSkills = 3;

[[noreturn]] void malformed() { refuse(ReplyText::BadRequest, ReplyCode::BadRequest); }

// A talisman key: a positive whole number or its decimal text.
std::int64_t ukOf(const nlohmann::json& v) {
  if (v.is_string()) {
    const std::string& s = v.get_ref<const std::string&>();
    // Eighteen digits at most keep stoll within 64 bits, whose largest value has nineteen.
    if (s.empty() || s.size() > 18 || s.find_first_not_of("0123456789") != std::string::npos) malformed();
    return std::stoll(s);
  }
  auto n = wholeNumber(v);
  if (!n || *n <= 0) malformed();
  return *n;
}

// Reads the raw parameters instead of a ParamSpec, because a key may come as text or as a number.
// The command specs therefore do not name these keys.
std::int64_t ukParam(const CommandContext& ctx, std::string_view key) {
  auto it = ctx.envelope.params.find(key);
  if (it == ctx.envelope.params.end()) malformed();
  return ukOf(*it);
}

// Returns a copy, so changes to it last only once TalismanStore saves it.
Talisman owned(HeroStore& store, std::int64_t uid, std::int64_t uq) {
  std::optional<Talisman> t = store.talisman(uid, uq);
  if (!t) refuse(kNoSuchTalisman);
  return *t;
}

// A talisman with no row for its colour adds 0 exp as a sacrifice.
std::int64_t encExp(const Talisman& t) {
  const conf::FaBaoRow* row = conf::FaBao::row(static_cast<int>(t.talismanId), static_cast<int>(t.color));
  return row ? row->EncExp : 0;
}

// The talisman's record with the player record beside its keys.
nlohmann::json withUser(const Talisman& t, const Account& a, std::int64_t now) {
  nlohmann::json r = talismanRecord(t);
  r["User"] = userRecord(a, now);
  return r;
}

// Colour 1-4 by the rules file's weights.
std::int64_t drawColour(GameRandom& random) {
  std::vector<std::int64_t> weights = rules::numbers("workshop", "synthColourWeights");
  std::int64_t total = 0;
  for (std::int64_t w : weights) total += std::max<std::int64_t>(w, 0);
  // Negative weights count as 0, and at least one must be above 0 for the draw to have a range.
  if (weights.size() != 4 || total <= 0) throw rules::RulesError("workshop.synthColourWeights needs four weights");
  std::int64_t roll = random.between(1, total);
  for (std::size_t i = 0; i < weights.size(); ++i) {
    // Takes the weights off the roll until it reaches 0 or less. With weights 50, 30, 15 and 5, a
    // roll of 60 leaves 10 after the first and -20 after the second, giving colour 2.
    roll -= std::max<std::int64_t>(weights[i], 0);
    if (roll <= 0) return static_cast<std::int64_t>(i) + 1;
  }
  return 1;
}

nlohmann::json synthesise(CommandContext& ctx) {
  const std::int64_t id = ctx.params.integer("Id");
  if (!conf::FaBao::row(static_cast<int>(id))) refuse(kNoSuchTalisman);
  Account a = playerOf(ctx);
  TalismanStore pieces(ctx.services.db);
  // All four parts and the silver are checked before a piece is taken. Part 2 of talisman 123 is
  // piece 1232, the numbering the rob commands use.
  for (int i = 1; i <= 4; ++i)
    if (pieces.pieceCount(a.uid, id * 10 + i) < 1) refuse(kPiecesShort);
  if (a.gold < Constant::TalismanSynthPrice) refuse(Document::CommonMsg::SilverShortage);
  for (int i = 1; i <= 4; ++i) pieces.setPieceCount(a.uid, id * 10 + i, pieces.pieceCount(a.uid, id * 10 + i) - 1);
  a.gold -= Constant::TalismanSynthPrice;
  Talisman t;
  t.talismanId = id;
  t.color = drawColour(ctx.services.random);
  // The store gives the key, which must be set on `t` for the reply's record to carry it.
  t.uq = InventoryStore(ctx.services.db).addTalisman(a.uid, t);
  AccountStore(ctx.services.db).save(a);
  return withUser(t, a, ctx.now);
}

// `UFB`: 1 to the rules' most distinct keys; `UTool`: empty ({} or []), as the game sends it.
std::vector<std::int64_t> sacrifices(const CommandContext& ctx, std::int64_t target) {
  const nlohmann::json& p = ctx.envelope.params;
  auto tool = p.find("UTool");
  if (tool != p.end() && !((tool->is_object() || tool->is_array()) && tool->empty())) malformed();
  auto list = p.find("UFB");
  const auto most = static_cast<std::size_t>(rules::number("workshop", "refineMaxSacrifices"));
  if (list == p.end() || !list->is_array() || list->empty() || list->size() > most) malformed();
  std::set<std::int64_t> seen;
  std::vector<std::int64_t> out;
  for (const auto& v : *list) {
    std::int64_t uq = ukOf(v);
    // A key listed twice would count one talisman's exp twice, and the target cannot be fed to
    // itself.
    if (uq == target || !seen.insert(uq).second) malformed();
    out.push_back(uq);
  }
  return out;
}

nlohmann::json refine(CommandContext& ctx) {
  const std::int64_t target = ukParam(ctx, "Id");
  std::vector<std::int64_t> keys = sacrifices(ctx, target);
  Account a = playerOf(ctx);
  HeroStore store(ctx.services.db);
  Talisman t = owned(store, a.uid, target);
  // A negative need is taken as having no further level, so nothing is sacrificed to a full
  // talisman.
  if (formula::talismanNeed(static_cast<int>(t.level)) < 0) refuse(Document::RefineEquip::ExpFull);
  std::int64_t exp = 0;
  std::vector<Talisman> used;
  // This pass only checks and adds up; removal waits until the price is known to be covered, so
  // one worn sacrifice refuses the whole request.
  for (std::int64_t uq : keys) {
    Talisman s = owned(store, a.uid, uq);
    if (s.heroId != 0) refuse(kWornSacrifice);
    exp += encExp(s);
    used.push_back(s);
  }
  formula::LevelUpResult after = formula::getTalismanExpInfo(static_cast<int>(t.level), t.exp, exp);
  // The price follows the exp that getTalismanExpInfo reports as really added, not the sum of the
  // sacrifices, where the two differ.
  const std::int64_t cost = formula::getTalismanEnchPrice(after.RealAddExp);
  if (a.gold < cost) refuse(Document::CommonMsg::SilverShortage);
  TalismanStore talismans(ctx.services.db);
  for (const Talisman& s : used) talismans.remove(a.uid, s.uq);
  t.level = after.Lv;
  t.exp = after.Exp;
  talismans.save(a.uid, t);
  a.gold -= cost;
  AccountStore(ctx.services.db).save(a);
  return withUser(t, a, ctx.now);
}

nlohmann::json merge(CommandContext& ctx) {
  const std::int64_t targetKey = ukParam(ctx, "Id"), sourceKey = ukParam(ctx, "IdB");
  if (targetKey == sourceKey) malformed();
  const auto kind = ctx.params.integer("ty");
  Account a = playerOf(ctx);
  HeroStore store(ctx.services.db);
  Talisman t = owned(store, a.uid, targetKey);
  Talisman s = owned(store, a.uid, sourceKey);
  if (s.heroId != 0) refuse(kWornSacrifice);
  // Decides which kind is allowed, never both. With the level 30 named in the refusal text, 30 and
  // 30 may merge only skills, while 31 and 30 or 20 and 20 may merge only exp.
  const bool skillOnly = t.level == s.level && t.level >= Constant::TalismanMergeSkillLv;
  if (kind == kExpMerge) {
    if (skillOnly) refuse(kEqualLevelsSkillOnly);
    // The price depends on the source alone, the talisman that is given up.
    const std::int64_t cost = formula::getTalismanMergePrice(static_cast<int>(s.level), s.exp);
    if (a.gold < cost) refuse(Document::CommonMsg::SilverShortage);
    a.gold -= cost;
    formula::LevelUpResult after = formula::getTalismanExpInfo(
        static_cast<int>(t.level), t.exp, formula::talismanMergeExp(static_cast<int>(s.level), s.exp));
    t.level = after.Lv;
    t.exp = after.Exp;
  } else {
    if (!skillOnly) refuse(kSkillNeedsEqualLevels);
    const std::int64_t cost = formula::getTalismanMergeSkillPrice(static_cast<int>(t.color));
    if (a.yb < cost) refuse(rules::ingotShortageText());
    // A source with a skill passes it on, replacing the target's own. Otherwise one is drawn for
    // the hero wearing the target: hero 12 gets "12_1", "12_2" or "12_3". That draw needs a
    // wearer, so an unworn target is refused before ingots are taken.
    if (!s.skill.empty()) {
      t.skill = s.skill;
    } else {
      if (t.heroId == 0) refuse(kWearTargetFirst);
      t.skill = std::to_string(t.heroId) + "_" + std::to_string(ctx.services.random.between(1, kHeroSkills));
    }
    a.yb -= cost;
  }
  TalismanStore talismans(ctx.services.db);
  // Both kinds use up the source, whether it gave exp, its skill or just the chance of a draw.
  talismans.remove(a.uid, s.uq);
  talismans.save(a.uid, t);
  AccountStore(ctx.services.db).save(a);
  return withUser(t, a, ctx.now);
}

}  // namespace

void addTalismanWorkshopCommands(CommandTable& table) {
  table.add(Command{53, "TalismanSynth", Access::Token, Effect::Writes, Resend::Store,
                    ParamSpec().integer("Id", 1, kMaxId), synthesise});
  table.add(Command{54, "TalismanRefine", Access::Token, Effect::Writes, Resend::Store, ParamSpec(), refine});
  // The bounds on ty let merge treat whatever is not kExpMerge as a skill merge.
  table.add(Command{55, "TalismanMerge", Access::Token, Effect::Writes, Resend::Store,
                    ParamSpec().integer("ty", kExpMerge, kSkillMerge), merge});
}

}  // namespace gs
