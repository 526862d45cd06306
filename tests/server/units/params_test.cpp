// Declared parameters: types, ranges, lengths, presence.
#include <gtest/gtest.h>

#include "server/commands/Params.h"

using namespace gs;
using nlohmann::json;
using Need = ParamSpec::Need;

TEST(Params, CheckedValuesComeOutTyped) {
  // The declaration is built by chaining, and a field is required unless it is given
  // Need::Optional, as "opt" is here.
  ParamSpec declared = ParamSpec().integer("num", 1, 100).text("name", 6).textOrNumber("id", 8).integer(
      "opt", 0, 5, Need::Optional);
  // Each value takes a different path: 5.0 is a whole number in floating form and passes as the
  // integer 5, 77 is a number that textOrNumber turns into the text "77", and "opt" is left out to
  // show that an optional field may be missing.
  ParamsOutcome out = declared.check({{"num", 5.0}, {"name", "abc"}, {"id", 77}, {"extra", true}});
  ASSERT_TRUE(out.params) << out.error;
  EXPECT_EQ(out.params->integer("num"), 5);
  EXPECT_EQ(out.params->text("name"), "abc");
  EXPECT_EQ(out.params->text("id"), "77");
  EXPECT_FALSE(out.params->has("opt"));
  EXPECT_FALSE(out.params->has("extra")) << "undeclared keys are not handed on";
  // Reading a field as another type than it was declared with is a mistake in the calling code, so
  // it throws instead of coming back as a request error.
  EXPECT_THROW(out.params->integer("name"), std::logic_error);
}

TEST(Params, FaultsAreNamed) {
  ParamSpec declared = ParamSpec().integer("num", 1, 100).text("name", 6, Need::Optional);
  // Each row breaks one rule: num missing, null, below 1, above 100 or sent as text, then name
  // sent as a number, seven characters long against a limit of six, or holding a NUL. That last
  // string needs its explicit length of 3, since otherwise it would end at the NUL and pass as
  // "a".
  const json bad[] = {json::object(),
                      {{"num", nullptr}},
                      {{"num", 0}},
                      {{"num", 101}},
                      {{"num", "5"}},
                      {{"num", 5}, {"name", 3}},
                      {{"num", 5}, {"name", "toolong"}},
                      {{"num", 5}, {"name", std::string("a\0b", 3)}}};
  for (const json& p : bad) {
    ParamsOutcome out = declared.check(p);
    EXPECT_FALSE(out.params) << p.dump();
    EXPECT_FALSE(out.error.empty());
  }
  // The same null fails for "num" in the second row above, because there the field is required.
  EXPECT_TRUE(declared.check({{"num", 1}, {"name", nullptr}}).params) << "null is absent";
}

TEST(Params, ListsAndMapsHoldTypedEntriesWithinTheirSizes) {
  ParamSpec entry = ParamSpec().integer("Id", 1, 1000).integer("c", 1, 9);
  // The braces give the smallest and largest number of entries. In a map the next number is the
  // longest key allowed, so "Counts" takes keys of up to 4 characters with values from 0 to 10.
  ParamSpec declared = ParamSpec()
                           .recordList("List", {1, 3}, entry)
                           .integerList("Ids", {0, 2}, 1, 50, Need::Optional)
                           .integerMap("Counts", {1, 2}, 4, 0, 10, Need::Optional)
                           .recordMap("Slots", {0, 6}, 1, ParamSpec().integer("L", 0, 5), Need::Optional);
  ParamsOutcome out = declared.check({{"List", {{{"Id", 7}, {"c", 2}}, {{"Id", 8.0}, {"c", 1}, {"x", 1}}}},
                                      {"Ids", {3, 4}},
                                      {"Counts", {{"a", 0}, {"bb", 10}}},
                                      {"Slots", {{"1", {{"L", 2}}}}}});
  ASSERT_TRUE(out.params) << out.error;
  const auto& list = out.params->records("List");
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[1].integer("Id"), 8);
  EXPECT_FALSE(list[1].has("x")) << "an entry keeps only its declared keys";
  EXPECT_EQ(out.params->integers("Ids"), (std::vector<std::int64_t>{3, 4}));
  EXPECT_EQ(out.params->integerMap("Counts").at("bb"), 10);
  EXPECT_EQ(out.params->recordMap("Slots").at("1").integer("L"), 2);
  // A list can't be read as a single number, nor a list of integers as records: the accessor has
  // to match the declared kind exactly.
  EXPECT_THROW(out.params->integer("List"), std::logic_error);
  EXPECT_THROW(out.params->records("Ids"), std::logic_error);

  // The smallest request that passes has one list entry with both fields at their lower bounds. An
  // optional list that was not sent is not handed out as an empty one, so callers must ask has()
  // before reading it.
  ParamsOutcome least = declared.check({{"List", {{{"Id", 1}, {"c", 1}}}}});
  ASSERT_TRUE(least.params) << least.error;
  EXPECT_FALSE(least.params->has("Ids"));
  EXPECT_THROW(least.params->integers("Ids"), std::logic_error);
}

TEST(Params, ListAndMapFaultsAreRefused) {
  ParamSpec declared = ParamSpec()
                           .recordList("List", {1, 2}, ParamSpec().integer("Id", 1, 9))
                           .integerMap("Counts", {0, 2}, 3, 0, 5, Need::Optional);
  const json one = {{"Id", 1}};
  // The first six rows break "List" itself: empty, three entries against two, an object instead of
  // a list, an entry that is no record, an Id of 10 above 9, and an entry without its Id. The
  // other five keep a valid list, so the refusal can only come from "Counts".
  const json bad[] = {{{"List", json::array()}},
                      {{"List", {one, one, one}}},
                      {{"List", one}},
                      {{"List", {1}}},
                      {{"List", {{{"Id", 10}}}}},
                      {{"List", {json::object()}}},
                      {{"List", {one}}, {"Counts", {1, 2}}},
                      {{"List", {one}}, {"Counts", {{"abcd", 1}}}},
                      {{"List", {one}}, {"Counts", {{"a", 6}}}},
                      {{"List", {one}}, {"Counts", {{"a", 1}, {"b", 1}, {"c", 1}}}},
                      {{"List", {one}}, {"Counts", {{"a", "1"}}}}};
  for (const json& p : bad) {
    ParamsOutcome out = declared.check(p);
    EXPECT_FALSE(out.params) << p.dump();
    EXPECT_FALSE(out.error.empty());
  }
}
