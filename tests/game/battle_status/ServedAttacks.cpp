// Installs, before any test runs, a table reader that serves the shipped HeroS.json with the
// extra attack rows of ServedAttacks.h; every other table comes from the run-time root.
#include "ServedAttacks.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "conf/HeroS.h"
#include "conf/TableFiles.h"

namespace statustest {

namespace {

using nlohmann::json;

// Code -> attack 3's entry; attack 2's variant where one is worth a case of its own.
const std::map<int, const char*>& entries() {
  static const std::map<int, const char*> e = {
      {1, "[40, 15]"},    {2, "[4, 4]"},       {3, "[0]"},          {4, "[0.2, 0.05]"},
      {5, "[0]"},         {6, "[0]"},          {7, "[0]"},          {8, "[0]"},
      {9, "[10, 5]"},     {10, "[0]"},         {11, "[0]"},         {12, "[10, 5]"},
      {13, "[0]"},        {14, "[0]"},         {15, "[100, 20]"},   {16, "[1, 0]"},
      {17, "[1, 0]"},     {18, "[10, 4]"},     {19, "[10, 4]"},     {20, "[0.1, 0.05]"},
      {21, "[0.1, 0.005]"}, {22, "[0.2, 0.05]"}, {23, "[0.2, 0.05]"}, {24, "[0]"},
      {26, "[0.2, 0.05]"}};
  return e;
}
const std::map<int, const char*>& variants() {
  static const std::map<int, const char*> v = {
      {4, "[-3, 0]"},    // a slow of a negative value
      {9, "[10]"},       // no second value: changes nothing
      {15, "[100]"},     // no second value: two empty amounts
      {16, "[1]"},       // no second value: skips the rest
      {20, "[3, 0]"},    // a haste of three times the interval
      {26, "[2, 0.1]"},  // a share above 1 counts as none
  };
  return v;
}

json one(int code, const char* entry) {
  json codes = json::array();
  codes.push_back(code);
  json list = json::array();
  list.push_back(json::parse(entry));
  return {{"Effect", codes}, {"EffectE", list}};
}

json row(int64_t id, int index, int type, const json& effect, double seconds) {
  json r = json::parse(R"({"Name": "test", "Sname": "test", "Des": "", "Range": 1, "Base": 0,
      "Grow": 0, "Add": 0, "Estrength": 0, "EVitality": 0.5, "EBodyStep": 0, "EPhyAtt": 0,
      "EMagAtt": 0, "SufferStatus": 1, "IsMove": "", "delaytime": ""})");
  r["Id"] = id;
  r["Index"] = index;
  r["Type"] = type;
  r["Effect"] = effect["Effect"];
  r["EffectE"] = effect["EffectE"];
  r["EffectT"] = seconds;
  return r;
}

json plainHero(int64_t id) {
  json h = json::object();
  for (int k = 0; k <= 3; ++k) h[std::to_string(k)] = row(id, k, 1, one(0, "[0]"), 0);
  return h;
}

std::string servedHeroS(const std::string& shipped) {
  json t = json::parse(shipped);
  for (const auto& [code, entry] : entries()) {
    const int64_t id = codeHero(code);
    json h = plainHero(id);
    h["3"] = row(id, 3, 3, one(code, entry), 2);
    if (auto v = variants().find(code); v != variants().end())
      h["2"] = row(id, 2, 3, one(code, v->second), 2);
    t[std::to_string(id)] = h;
  }
  const struct {
    int64_t id;
    int code;
    const char* entry;
  } chances[] = {{kKillFivePerMille, 16, "[5, 0]"},
                 {kKillFivePercent, 16, "[0.05, 0]"},
                 {kReviveFivePerMille, 17, "[5, 0]"},
                 {kReviveFivePercent, 17, "[0.05, 0]"}};
  for (const auto& c : chances) {
    json h = plainHero(c.id);
    h["3"] = row(c.id, 3, 3, one(c.code, c.entry), 0);
    t[std::to_string(c.id)] = h;
  }
  const json kill = one(16, "[1, 0]"), revive = one(17, "[1, 0]"), disarm = one(10, "[0]");
  for (const char* key : {"Effect", "EffectE"}) {
    t[std::to_string(kKiller)]["2"][key] = kill[key];
    t[std::to_string(kReviver)]["1"][key] = revive[key];
    t[std::to_string(kTankDisarmer)]["3"][key] = disarm[key];
  }
  return t.dump();
}

}  // namespace

namespace {

class ServedAttacks : public ::testing::Environment {
 public:
  void SetUp() override {
    conf::FileReader disk = conf::folderReader(GAME_ROOT_DIR);
    conf::setFileReader([disk](const std::string& path) -> std::optional<std::string> {
      auto text = disk(path);
      if (text && path == "src/conf/HeroS.json") return servedHeroS(*text);
      return text;
    });
    // The table is read once: from here on every reader sees this copy.
    ASSERT_NE(conf::HeroS::attack(static_cast<int>(codeHero(7)), 3), nullptr);
  }
};

[[maybe_unused]] const auto* const kServed =
    ::testing::AddGlobalTestEnvironment(new ServedAttacks);

}  // namespace

}  // namespace statustest
