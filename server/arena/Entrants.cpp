// The entrants of the arena. Computer-held entrants are made from their own fixed seed, so every
// server's ladder starts alike; their levels and classes fall evenly from the top rank down.
#include "server/arena/Entrants.h"

#include <algorithm>
#include <map>

#include "conf/OpenLevel.h"
#include "conf/hero.h"
#include "formula/HeroAttributes.h"
#include "formula/HeroGrowth.h"
#include "server/account/AccountStore.h"
#include "server/inventory/HeroStore.h"
#include "server/names/NameMaker.h"
#include "server/random/GameRandom.h"
#include "server/rules/RulesFile.h"
#include "server/store/Database.h"

namespace gs::arena {

namespace {

// Fills the ladder once with generated entrants, then answers for an entrant's defence, identity
// and power, whether it is held or an account. makeHeldEntrants stores each defence as JSON text;
// defenceOf reads it back, or builds an account's from its stored team through heroRecords. Both
// kinds of record share one set of keys, so capacityOf can sum either. opponentRecord joins rank,
// identity and power for one uid, while opponentRanks deals in ranks alone and leaves finding
// their uids to its caller.
constexpr int kArenaOpenRow = 6;
constexpr std::int64_t kMaxHeld = 10000;

std::int64_t rule(std::string_view name) { return rules::number("arena", name); }

// From top at rank 1 to bottom at the last rank, evenly.
std::int64_t falling(std::int64_t top, std::int64_t bottom, std::int64_t rank, std::int64_t count) {
  // With a single entrant the division below would be by zero.
  if (count <= 1) return top;
  // Multiplying before dividing keeps the steps even: top 90, bottom 10 and count 5 give rank 2 90
  // - 80 * 1 / 4 = 70 and rank 5 exactly 10.
  return top - (top - bottom) * (rank - 1) / (count - 1);
}

// The order of this list feeds the seeded shuffle in makeHeldEntrants, so a change to the hero
// table can change which heroes the same seed deals.
std::vector<int> playableHeroes() {
  std::vector<int> out;
  for (const auto& [id, rows] : conf::hero::all())
    if (!rows.empty() && (rows.front().HOpen == 1 || rows.front().IsBoss.value_or(0) == 1))
      out.push_back(id);
  return out;
}

// Keys must stay the same as in heldRecordText, since heroCapacity reads both. The class is
// written under i and b; heroCapacity takes it from i.
nlohmann::json record(std::int64_t id, std::int64_t star, std::int64_t level,
                      const std::array<std::int64_t, 3>& skills, std::int64_t heroClass,
                      const nlohmann::json& worn) {
  return {{"c", id},     {"d", star},  {"f", level},      {"g", skills},
          {"h", worn},   {"i", heroClass}, {"b", heroClass}};
}

// The BattleHeroRecord of a computer-held hero (nothing worn) as JSON text.
std::string heldRecordText(int id, std::int64_t star, std::int64_t level, const std::array<std::int64_t, 3>& skills,
                           std::int64_t heroClass) {
  // Only whole numbers are joined in, so nothing needs JSON escaping.
  const std::string c = std::to_string(heroClass);
  return "{\"c\":" + std::to_string(id) + ",\"d\":" + std::to_string(star) + ",\"f\":" + std::to_string(level) +
         ",\"g\":[" + std::to_string(skills[0]) + "," + std::to_string(skills[1]) + "," + std::to_string(skills[2]) +
         "],\"h\":{},\"i\":" + c + ",\"b\":" + c + "}";
}

// Takes the fallback when the key is missing or its value is not stored as an integer; 5.0 and "5"
// both fall back.
std::int64_t intOf(const nlohmann::json& v, const char* key, std::int64_t fallback) {
  auto it = v.find(key);
  return it != v.end() && it->is_number_integer() ? it->get<std::int64_t>() : fallback;
}

}  // namespace

std::int64_t openLevel() {
  const conf::OpenLevelRow* row = conf::OpenLevel::row(kArenaOpenRow);
  return row ? row->Level : 1;
}

std::int64_t makeHeldEntrants(Database& db) {
  ArenaStore store(db);
  // One stored held entrant is enough to stop here, so repeated calls are harmless and later
  // changes to the count or seed rules do not touch a filled ladder.
  if (store.heldCount() > 0) return 0;
  const std::int64_t count = rule("heldEntrants");
  // Their uids 1 to count lie below the first account's (10001).
  if (count < 0 || count > kMaxHeld)
    throw rules::RulesError("arena.heldEntrants must be 0 to " + std::to_string(kMaxHeld));
  GameRandom random(static_cast<std::uint64_t>(rule("heldSeed")));
  std::vector<int> heroes = playableHeroes();
  // The draws and heroes.front() below need at least one hero. Nothing has been written yet, so a
  // later call tries again.
  if (heroes.empty()) return 0;
  // Both limits are capped at the list's size, or the shuffle would run past its end: a rule of 8
  // with 5 playable heroes becomes 5.
  const std::int64_t fewest = std::min<std::int64_t>(rule("heldHeroesMin"), static_cast<std::int64_t>(heroes.size()));
  const std::int64_t most = std::min<std::int64_t>(rule("heldHeroesMax"), static_cast<std::int64_t>(heroes.size()));
  // Ranks already taken (an account entered before) push the made ones below.
  std::int64_t rank = store.bottomRank();
  for (std::int64_t k = 1; k <= count; ++k) {
    HeldEntrant e;
    e.uid = k;
    // Name, hero count and shuffle share one generator in this order; adding or moving a draw
    // changes the ladder the same seed gives.
    e.name = makeRandomName(random);
    // k counts the made entrants, not ladder places, so levels still span top to bottom when
    // accounts hold the first ranks.
    e.level = falling(rule("heldLevelTop"), rule("heldLevelBottom"), k, count);
    const std::int64_t heroClass = falling(rule("heldClassTop"), rule("heldClassBottom"), k, count);
    // A partial shuffle: the first n of the list are the entrant's heroes.
    const std::int64_t n = random.between(fewest, most);
    // Swapping only with places from i onward leaves the filled ones alone, so no place is dealt
    // twice. The list is not reset between entrants: each shuffle starts from the order the last
    // one left.
    for (std::int64_t i = 0; i < n; ++i)
      std::swap(heroes[static_cast<std::size_t>(i)],
                heroes[static_cast<std::size_t>(random.between(i, static_cast<std::int64_t>(heroes.size()) - 1))]);
    // The third skill trails the level by the gap but stops at 0: with a gap of 20, level 50 gives
    // 50, 50, 30 and level 10 gives 10, 10, 0.
    const std::array<std::int64_t, 3> skills{e.level, e.level,
                                             std::max<std::int64_t>(0, e.level - formula::skillLevelGap(3))};
    // Written as text: 2000 JSON values built one by one cost far more than the rows.
    std::string text = "[";
    for (std::int64_t i = 0; i < n; ++i) {
      const int id = heroes[static_cast<std::size_t>(i)];
      const std::int64_t star = std::clamp<std::int64_t>(formula::summonStar(id), 1, 5);
      if (i > 0) text += ",";
      text += heldRecordText(id, star, e.level, skills, heroClass);
    }
    text += "]";
    e.headId = heroes.front();
    store.addHeld(e, text);
    // With a bottom rank of 3, uid 1 takes rank 4; on an empty ladder it takes rank 1.
    store.addEntrant(e.uid, ++rank, true);
  }
  return count;
}

nlohmann::json heroRecords(Database& db, std::int64_t uid, const std::vector<std::int64_t>& team) {
  HeroStore heroes(db);
  nlohmann::json out = nlohmann::json::array();
  for (std::int64_t id : team) {
    std::optional<Hero> h = heroes.hero(uid, id);
    if (!h) continue;
    // JSON keys are text, so the slot number is written out here and heroCapacity turns it back
    // with atoi.
    nlohmann::json worn = nlohmann::json::object();
    for (const WornEquip& w : h->equips)
      worn[std::to_string(w.slot)] = {{"L", w.enchantLevel}, {"E", w.enchantExp}};
    out.push_back(record(id, h->star, h->level, h->skills, h->heroClass, worn));
  }
  return out;
}

std::int64_t heroCapacity(const nlohmann::json& r) {
  if (!r.is_object()) return 0;
  // Missing fields do not fail the record: the id falls back to 0, and star, level and class to 1.
  const int id = static_cast<int>(intOf(r, "c", 0));
  const int heroClass = static_cast<int>(intOf(r, "i", 1));
  formula::AttrUnit u = formula::unitOf(id, static_cast<int>(intOf(r, "d", 1)),
                                        static_cast<int>(intOf(r, "f", 1)), heroClass);
  // Slot to enchant level. A held hero's h is {}, so its map stays empty.
  std::map<int, int> enchant;
  if (auto h = r.find("h"); h != r.end() && h->is_object())
    for (const auto& [slot, v] : h->items())
      if (v.is_object()) enchant[std::atoi(slot.c_str())] = static_cast<int>(intOf(v, "L", 0));
  u.EquipList = formula::wornItemsOf(id, heroClass, enchant);
  // Missing or non-integer skills stay 0 and those past the third are ignored: [5, "x"] gives 5,
  // 0, 0.
  std::array<int, 3> skills{0, 0, 0};
  if (auto g = r.find("g"); g != r.end() && g->is_array())
    for (std::size_t i = 0; i < g->size() && i < 3; ++i)
      if ((*g)[i].is_number_integer()) skills[i] = (*g)[i].get<int>();
  u.SkillLv = skills;
  return formula::getHeroCapacity(u);
}

std::int64_t capacityOf(const nlohmann::json& records) {
  std::int64_t sum = 0;
  if (records.is_array())
    for (const auto& r : records) sum += heroCapacity(r);
  return sum;
}

// An account without an arena record gets [], which capacityOf sums to 0.
nlohmann::json defenceOf(Database& db, std::int64_t uid) {
  ArenaStore store(db);
  if (auto held = store.held(uid)) return held->heroes;
  std::optional<PlayerRecord> p = store.player(uid);
  return p ? heroRecords(db, uid, p->team) : nlohmann::json::array();
}

// A player's is worked out when read, from the heroes as they stand (they grow), so nothing
// stored goes stale; a computer-held entrant's heroes never change, so once kept (by the ranking)
// it is read.
std::int64_t capaOf(Database& db, std::int64_t uid) {
  if (std::optional<HeldEntrant> held = ArenaStore(db).held(uid))
    return held->capa ? *held->capa : capacityOf(held->heroes);
  return capacityOf(defenceOf(db, uid));
}

// All four keys are present even for a uid that is neither held nor an account, so opponentRecord
// can index the result unchecked.
nlohmann::json identityOf(Database& db, std::int64_t uid) {
  if (auto held = ArenaStore(db).held(uid))
    return {{"a", uid}, {"n", held->name}, {"l", held->level}, {"i", held->headId}};
  if (auto a = AccountStore(db).byUid(uid))
    return {{"a", uid}, {"n", a->name}, {"l", a->level}, {"i", a->headId}};
  return {{"a", uid}, {"n", ""}, {"l", 1}, {"i", 0}};
}

std::optional<nlohmann::json> opponentRecord(Database& db, std::int64_t uid) {
  std::optional<std::int64_t> rank = ArenaStore(db).rankOf(uid);
  // Turned away before any power is worked out.
  if (!rank) return std::nullopt;
  nlohmann::json who = identityOf(db, uid);
  return nlohmann::json{{"UId", uid},         {"Rank", *rank},     {"Capa", capaOf(db, uid)},
                        {"Level", who["l"]},  {"Name", who["n"]},  {"HeadId", who["i"]}};
}

std::vector<std::int64_t> opponentRanks(std::int64_t rank, std::int64_t entrants, GameRandom& random) {
  const std::int64_t wanted = rule("opponents");
  std::vector<std::int64_t> out;
  const std::int64_t hi = rank - 1;
  const std::int64_t lo = std::max<std::int64_t>(1, rank * rule("spreadPerMille") / 1000);
  // With rank 100, a spread of 800 and 4 wanted, lo is 80, hi 99 and span 20, giving the bands
  // 80-84, 85-89, 90-94 and 95-99. A span of at least `wanted` leaves no band empty, and bands
  // never overlap, so the ranks are distinct and already ascending.
  const std::int64_t span = hi - lo + 1;
  if (span >= wanted) {
    // One from each of `wanted` equal bands, best band first.
    for (std::int64_t b = 0; b < wanted; ++b)
      out.push_back(random.between(lo + span * b / wanted, lo + span * (b + 1) / wanted - 1));
    return out;
  }
  // This walk ignores lo: rank 10 with a spread of 800 has only 8 and 9 in its span, so it takes
  // 9, 8, 7, 6. Rank 3 of 10 takes 2, 1, then 4, 5 from below. A short ladder yields fewer than
  // wanted.
  for (std::int64_t r = hi; r >= 1 && static_cast<std::int64_t>(out.size()) < wanted; --r) out.push_back(r);
  for (std::int64_t r = rank + 1; r <= entrants && static_cast<std::int64_t>(out.size()) < wanted; ++r)
    out.push_back(r);
  // The first loop adds ranks in descending order; sorting gives the same best-first order as the
  // bands.
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace gs::arena
