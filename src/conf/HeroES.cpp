// Hero extras, loaded once from HeroES.json.
#include "conf/HeroES.h"

#include "conf/RowReader.h"

namespace conf::HeroES {

namespace {
// Turns the hero extras table into a map from hero id to record, built on the first call of all().
// Each row goes through read(), which uses intArray to insist on exact list lengths before filling
// the fixed arrays. record() then looks heroes up in that same map, so its pointers stay good
// while the program runs.
template <std::size_t N>
std::array<int, N> intArray(const rows::Json& list, std::string_view what) {
  if (!list.is_array() || list.size() != N)
    rows::fail(std::string(what) + " does not hold " + std::to_string(N) + " entries");
  std::array<int, N> out{};
  for (std::size_t i = 0; i < N; ++i) out[i] = rows::asInt(list[i], what);
  return out;
}

HeroExtrasRecord read(const rows::Json& r) {
  HeroExtrasRecord h;
  h.Id = rows::intField(r, "Id");
  h.Name = rows::textField(r, "Name");
  h.Des = rows::textField(r, "Des");
  h.Sex = rows::intField(r, "Sex");
  h.BeginS = rows::intField(r, "BeginS");
  h.SoulDes = rows::textField(r, "SoulDes");
  h.Skill1 = intArray<5>(rows::listField(r, "Skill1"), "Skill1");
  h.Skill2 = intArray<5>(rows::listField(r, "Skill2"), "Skill2");
  const auto& equip = rows::listField(r, "Equip");
  // The length is settled before the loop below indexes classes 0 to 8; class 1 lands in Equip[0].
  if (equip.size() != 9) rows::fail("Equip does not hold nine classes");
  for (std::size_t c = 0; c < 9; ++c) h.Equip[c] = intArray<6>(equip[c], "Equip class list");
  return h;
}
}  // namespace

const std::map<int, HeroExtrasRecord>& all() {
  static const auto table = rows::parseTable("HeroES", [](const rows::Json& doc) {
    if (!doc.is_object()) rows::fail("the table is not a map");
    std::map<int, HeroExtrasRecord> out;
    for (const auto& [key, r] : doc.items()) {
      int id = rows::intKey(key, "hero id");
      try {
        HeroExtrasRecord h = read(r);
        // The id is stored twice, as key and in the row, and both must agree.
        if (h.Id != id) rows::fail("carries Id " + std::to_string(h.Id));
        out.emplace(id, std::move(h));
      } catch (const TableError& e) {
        // Puts the hero's key before the message, since read() itself names only the field.
        rows::fail(key + ": " + e.what());
      }
    }
    return out;
  });
  return table;
}

const HeroExtrasRecord* record(int heroId) {
  auto it = all().find(heroId);
  return it == all().end() ? nullptr : &it->second;
}

}  // namespace conf::HeroES
