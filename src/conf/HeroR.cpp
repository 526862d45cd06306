// Hero bonds, loaded once from HeroR.json.
#include "conf/HeroR.h"

#include <array>

#include "conf/RowReader.h"

namespace conf::HeroR {

namespace {
// Builds each hero's ordered bond list from rows whose attribute is named by the key itself, not
// by a value. read() therefore treats the one field outside this list as the attribute, and all()
// gathers the rows per hero for bonds() to look up. A new plain field must be added here, or it
// would be taken for an attribute.
constexpr std::array<std::string_view, 5> kRowFields = {"Id", "Name", "Index", "Rid", "Des"};

HeroBondRow read(const rows::Json& r) {
  HeroBondRow b{rows::intField(r, "Id"),
                rows::textField(r, "Name"),
                rows::intField(r, "Index"),
                rows::intField(r, "Rid"),
                rows::textField(r, "Des"),
                {},
                {}};
  for (const auto& [key, value] : r.items()) {
    bool known = false;
    for (auto f : kRowFields) known = known || key == f;
    if (known) continue;
    // AttrKey doubles as the "already found" mark: with "PhyAtt" stored, a second unlisted key
    // such as "MagAtt" stops the load instead of overwriting it.
    if (!b.AttrKey.empty())
      rows::fail("bond " + std::to_string(b.Index) + " carries two attribute keys");
    if (!value.is_array()) rows::fail(key + " is not a list of percentages");
    b.AttrKey = key;
    for (const auto& v : value) b.Values.push_back(rows::asInt(v, key));
  }
  // Still empty after the loop means that the row held just the plain fields.
  if (b.AttrKey.empty())
    rows::fail("bond " + std::to_string(b.Index) + " carries no attribute key");
  return b;
}
}  // namespace

const std::map<int, std::vector<HeroBondRow>>& all() {
  static const auto table = rows::parseTable("HeroR", [](const rows::Json& doc) {
    if (!doc.is_object()) rows::fail("the table is not a map");
    std::map<int, std::vector<HeroBondRow>> out;
    for (const auto& [key, list] : doc.items()) {
      int id = rows::intKey(key, "hero id");
      try {
        // Rows are numbered by Index, which keeps the bonds in order.
        out.emplace(id, rows::numberedList<HeroBondRow>(list, "Index", read));
      } catch (const TableError& e) {
        rows::fail(key + ": " + e.what());
      }
    }
    return out;
  });
  return table;
}

const std::vector<HeroBondRow>* bonds(int heroId) {
  auto it = all().find(heroId);
  return it == all().end() ? nullptr : &it->second;
}

}  // namespace conf::HeroR
