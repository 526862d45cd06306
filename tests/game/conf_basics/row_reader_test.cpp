// Strict reading of table rows and exact decimals: a bad field is an error naming the table.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "conf/Milli.h"
#include "conf/RowReader.h"
#include "conf/TableFiles.h"

namespace {

using conf::Milli;
using conf::TableError;
using Json = nlohmann::json;

TEST(Milli, ParsesDecimalsExactly) {
  struct Case {
    const char* text;
    std::int64_t thousandths;
    std::int64_t floor;
  };
  // The negative cases show that floor rounds towards minus infinity instead of cutting the
  // fraction off: -1.5 is held as -1500 thousandths and floors to -2, where plain integer division
  // would give -1.
  const Case cases[] = {{"4.6", 4600, 4},    {"0.05", 50, 0}, {"2", 2000, 2},
                        {"-1.5", -1500, -2}, {"0.001", 1, 0}, {"-3", -3000, -3}};
  for (const auto& c : cases) {
    Milli m = Milli::parse(c.text);
    EXPECT_EQ(m.thousandths, c.thousandths) << c.text;
    EXPECT_EQ(m.floor(), c.floor) << c.text;
  }
  // 19 + 45 x 4.6 is 226 exactly.
  EXPECT_EQ((Milli::whole(19) + Milli::parse("4.6") * 45).floor(), 226);
  // A fourth decimal can't be held in thousandths, so it is refused, not rounded.
  EXPECT_THROW(Milli::parse("1.2345"), std::invalid_argument);
  EXPECT_THROW(Milli::parse("1,5"), std::invalid_argument);
  EXPECT_THROW(Milli::parse(""), std::invalid_argument);
}

TEST(RowReader, FieldsAreReadStrictly) {
  const Json row =
      Json::parse(R"({"n": 3, "f": 2.5, "t": "x", "m": 4.6, "big": 9999999999, "fine": 0.0001})");
  EXPECT_EQ(conf::rows::intField(row, "n"), 3);
  EXPECT_THROW(conf::rows::intField(row, "f"), TableError);
  EXPECT_THROW(conf::rows::intField(row, "t"), TableError);
  // 9999999999 is a valid JSON integer but lies above 2147483647, so it must be refused, not
  // wrapped into an int.
  EXPECT_THROW(conf::rows::intField(row, "big"), TableError);
  EXPECT_THROW(conf::rows::intField(row, "absent"), TableError);
  EXPECT_EQ(conf::rows::textField(row, "t"), "x");
  EXPECT_THROW(conf::rows::textField(row, "n"), TableError);
  EXPECT_EQ(conf::rows::milliField(row, "m").thousandths, 4600);
  // A whole JSON number is accepted where a decimal is expected: 3 reads as 3000 thousandths.
  EXPECT_EQ(conf::rows::milliField(row, "n").thousandths, 3000);
  EXPECT_THROW(conf::rows::milliField(row, "fine"), TableError);
  // Only absence yields an empty optional. A field that is present with the wrong type still
  // throws, so a typing mistake can't pass for a missing value.
  EXPECT_FALSE(conf::rows::optInt(row, "absent").has_value());
  EXPECT_THROW(conf::rows::optInt(row, "t"), TableError);
  EXPECT_EQ(conf::rows::intKey("12", "id"), 12);
  // The whole key must be digits: trailing letters, a leading space and the empty string are
  // refused, which a bare std::stoi would not do for "12a" or " 12".
  for (const char* bad : {"", "12a", " 12", "x"})
    EXPECT_THROW(conf::rows::intKey(bad, "id"), TableError) << bad;
}

TEST(RowReader, NumberedListsCheckTheirNumbering) {
  auto parse = [](const Json& r) { return conf::rows::intField(r, "V"); };
  auto good =
      conf::rows::numberedList<int>(Json::parse(R"([{"L":1,"V":5},{"L":2,"V":6}])"), "L", parse);
  EXPECT_EQ(good, (std::vector<int>{5, 6}));
  // Rows are looked up by their number from 1, so number 2 is element 1. The addresses are
  // compared: the result points into the list itself and is valid only as long as the list is.
  EXPECT_EQ(conf::rows::numberedRow(good, 2), &good[1]);
  EXPECT_EQ(conf::rows::numberedRow(good, 0), nullptr);
  EXPECT_EQ(conf::rows::numberedRow(good, 3), nullptr);
  // Numbers must match positions, so 1 followed by 3 is refused; otherwise looking up row 2 would
  // return the row labelled 3.
  EXPECT_THROW(
      conf::rows::numberedList<int>(Json::parse(R"([{"L":1,"V":5},{"L":3,"V":6}])"), "L", parse),
      TableError);
  EXPECT_THROW(conf::rows::numberedList<int>(Json::parse(R"({"L":1})"), "L", parse), TableError);
}

TEST(RowReader, TableFaultsNameTheTable) {
  const std::map<std::string, std::string> files = {{"src/conf/Broken.json", "[1, 2"},
                                                    {"src/conf/Typed.json", R"([{"L": "one"}])"}};
  // The reader holds files by reference, so it must be replaced before this test returns.
  conf::setFileReader([&](const std::string& path) -> std::optional<std::string> {
    auto it = files.find(path);
    if (it == files.end()) return std::nullopt;
    return it->second;
  });
  // Three kinds of fault go through here: text that isn't JSON, a wrongly typed field and a file
  // that isn't there. Each must surface as a TableError whose message contains the fragment.
  auto expectError = [](const char* module, const char* fragment) {
    try {
      conf::rows::parseTable(module, [](const Json& doc) {
        return conf::rows::numberedList<int>(doc, "L", [](const Json&) { return 0; });
      });
      ADD_FAILURE() << module << " loaded";
    } catch (const TableError& e) {
      EXPECT_NE(std::string(e.what()).find(fragment), std::string::npos) << e.what();
    }
  };
  expectError("Broken", "src/conf/Broken.json");
  expectError("Typed", "table Typed");
  expectError("Missing", "src/conf/Missing.json");
  // The reader is shared by the whole process, so the folder reader is put back for the tests that
  // run after this one.
  conf::setFileReader(conf::folderReader(GAME_ROOT_DIR));
}

}  // namespace
