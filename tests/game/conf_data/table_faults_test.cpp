// A table file that breaks the form is refused with an error naming the table and the fault;
// "" where the form allows it stays apart from 0. Each case serves its own files, so a table
// that loads here is loaded from the case's text.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "conf/Equip.h"
#include "conf/HeroES.h"
#include "conf/HeroS.h"
#include "conf/Instance.h"
#include "conf/TableFiles.h"
#include "conf/hero.h"
#include "conf/monsterS.h"

namespace {

// Installs a file reader that answers from this map alone. The map is moved into the reader, which
// therefore owns the text and still works after the case's own variables are gone. A path that
// isn't a key gives nullopt, which is how a case plays a missing file.
void serve(std::map<std::string, std::string> files) {
  conf::setFileReader(
      [files = std::move(files)](const std::string& path) -> std::optional<std::string> {
        auto it = files.find(path);
        if (it == files.end()) return std::nullopt;
        return it->second;
      });
}

// Returns the message of a TableError, or "" when the load goes through. An accepted bad table
// therefore fails the caller's find checks, because nothing is found in "". Other exception types
// are not caught here and end the test as a failure.
template <class F>
std::string errorOf(F load) {
  try {
    load();
  } catch (const conf::TableError& e) {
    return e.what();
  }
  return "";
}

// The %s in Fight2 is a plain marker that stageWithWave2 replaces; the text is never given to
// printf. Fight1 and Fight3 stay well formed, so a refusal can be traced to the second wave.
const char* kStage =
    R"({"ClassIndex": 1, "ClassName": "天有异变", "Des": "", "Boss": "", "SBoss": 101020, "IsHard": 1,
        "Fight1": "150301|1|1|1", "Fight2": "%s", "Fight3": "101020|1|1|1", "Power": 6, "HeroExp": 12,
        "TeamExp": 6, "GetNum": "10|90", "Rate": "60|30|10"})";

std::string stageWithWave2(const std::string& wave) {
  // Works on a copy, so the template keeps its marker for the next call. The marker must be
  // present: without it find gives npos and replace throws std::out_of_range.
  std::string s = kStage;
  s.replace(s.find("%s"), 2, wave);
  return s;
}

TEST(TableFaults, AWaveThatDoesNotParseIsRefused) {
  // The wave has three fields where its neighbours have four. The message must name the table, the
  // field and the offending text itself.
  serve({{"src/conf/Instance.json", "[[" + stageWithWave2("150321|1|1") + "]]"}});
  std::string err = errorOf([] { conf::Instance::chapters(); });
  EXPECT_NE(err.find("Instance"), std::string::npos) << err;
  EXPECT_NE(err.find("Fight2"), std::string::npos) << err;
  EXPECT_NE(err.find("150321|1|1"), std::string::npos) << err;
}

TEST(TableFaults, AStarListOfFourRowsIsRefused) {
  std::string row =
      R"({"Id": 103020, "Name": "小龙女", "HStar": %d, "HOpen": 1, "HPosition": 1, "HType": 2,
      "Strength": 19, "BodyStep": 21, "Vitality": 11, "SValue": 2.4, "BValue": 2.4, "VValue": 1.2, "Live": 830,
      "PhyAtt": 85, "PhyDef": 70, "MagAtt": 75, "MagDef": 25, "Dodge": 13, "Speed": 2.3})";
  std::string rows;
  for (int k = 1; k <= 4; ++k) {
    std::string r = row;
    r.replace(r.find("%d"), 2, std::to_string(k));
    // The comma goes before rows 2 to 4 only, so the joined text is a valid JSON list and the row
    // count is what gets refused.
    rows += (k > 1 ? "," : "") + r;
  }
  serve({{"src/conf/hero.json", R"({"103020": [)" + rows + "]}"}});
  std::string err = errorOf([] { conf::hero::all(); });
  EXPECT_NE(err.find("hero"), std::string::npos) << err;
  EXPECT_NE(err.find("103020"), std::string::npos) << err;
}

TEST(TableFaults, AttackFaultsAreRefused) {
  // The field list has no braces and leaves out Effect and EffectE, so each case can append its
  // own and close the object.
  const std::string good =
      R"("Id": 1, "Index": 0, "Name": "x", "Sname": "", "Des": "", "Type": 1, "Range": 0,
      "Base": 0, "Grow": 0, "Add": 0, "Estrength": 0, "EVitality": 0, "EBodyStep": 0, "EPhyAtt": 0, "EMagAtt": 0,
      "EffectT": 0, "SufferStatus": 20, "IsMove": "", "delaytime": "")";
  // Each pair holds the fields to append and the field name the error must mention. In the last
  // case Effect and EffectE match, one list of one value, which leaves Base as the fault.
  const std::pair<const char*, const char*> cases[] = {
      {R"("Effect": [2, 21], "EffectE": [[5, 5]])", "EffectE"},       // one value list short
      {R"("Effect": [0], "EffectE": [[0, 1, 2]])", "EffectE"},        // three values
      {R"("Effect": [0], "EffectE": [[0]], "Base": "ten")", "Base"},  // a text that is not ""
  };
  for (const auto& [extra, what] : cases) {
    std::string rec = "{" + good + ", " + extra + "}";
    // a later duplicate key wins in the JSON reader, so "Base" above replaces the good one
    serve({{"src/conf/HeroS.json", R"({"1": {"0": )" + rec + "}}"}});
    std::string err = errorOf([] { conf::HeroS::all(); });
    EXPECT_NE(err.find("HeroS"), std::string::npos) << extra << ": " << err;
    EXPECT_NE(err.find(what), std::string::npos) << extra << ": " << err;
  }
}

TEST(TableFaults, EquipmentListsMustHoldNineClassesOfSix) {
  std::string classes;
  // Builds eight lists of six numbers, one list short of the required nine, with a comma before
  // each list but the first.
  for (int c = 0; c < 8; ++c) classes += std::string(c ? "," : "") + "[1,2,3,4,5,6]";
  serve({{"src/conf/HeroES.json",
          R"({"103020": {"Id": 103020, "Name": "小龙女", "Des": "", "Sex": 0, "BeginS": 1,
      "SoulDes": "", "Skill1": [3,2,0,2,3], "Skill2": [3,2,0,2,3], "Equip": [)" +
              classes + "]}}"}});
  std::string err = errorOf([] { conf::HeroES::all(); });
  EXPECT_NE(err.find("nine"), std::string::npos) << err;
}

TEST(TableFaults, AMissingFileIsNamed) {
  // With an empty map no path can be read, so the error has to carry the full path that was asked
  // for.
  serve({});
  std::string err = errorOf([] { conf::Equip::all(); });
  EXPECT_NE(err.find("src/conf/Equip.json"), std::string::npos) << err;
}

TEST(TableFaults, BlankStaysApartFromZero) {
  // The same four fields appear as "", as 0 and as real values, one record for each form.
  serve({{"src/conf/monsterS.json", R"({
      "150301": {"0": {"Id": 150301, "Index": 0, "Name": "草妖", "Gid": "", "IsMove": "", "SufferStatus": "", "delaytime": ""}},
      "150302": {"0": {"Id": 150302, "Index": 0, "Name": "x", "Gid": 0, "IsMove": 0, "SufferStatus": 0, "delaytime": 0}},
      "150303": {"0": {"Id": 150303, "Index": 0, "Name": "y", "Gid": 103020, "IsMove": 1, "SufferStatus": 21, "delaytime": 0.06}}})"}});
  const auto* blank = conf::monsterS::record(150301);
  const auto* zero = conf::monsterS::record(150302);
  const auto* set = conf::monsterS::record(150303);
  // Stops the case here if a record is missing, since the lines below dereference all three
  // pointers.
  ASSERT_TRUE(blank && zero && set);
  EXPECT_FALSE(blank->Gid.has_value());
  EXPECT_FALSE(blank->IsMove.has_value());
  EXPECT_FALSE(blank->SufferStatus.has_value());
  EXPECT_FALSE(blank->delaytime.has_value());
  // An empty optional never equals 0, so these comparisons prove both that a value is present and
  // that it is zero.
  EXPECT_EQ(zero->Gid, 0);
  EXPECT_EQ(zero->IsMove, 0);
  EXPECT_EQ(zero->SufferStatus, 0);
  EXPECT_EQ(zero->delaytime, conf::Milli::whole(0));
  EXPECT_EQ(set->Gid, 103020);
  EXPECT_EQ(set->SufferStatus, 21);
  // Milli counts thousandths: 0.06 in the file becomes 60.
  EXPECT_EQ(set->delaytime, conf::Milli{60});
}

}  // namespace
