// Declared parameters: types, ranges, lengths, presence.
#include <gtest/gtest.h>

#include "server/commands/Params.h"

using namespace gs;
using nlohmann::json;
using Need = ParamSpec::Need;

TEST(Params, CheckedValuesComeOutTyped) {
  ParamSpec declared = ParamSpec().integer("num", 1, 100).text("name", 6).textOrNumber("id", 8).integer(
      "opt", 0, 5, Need::Optional);
  ParamsOutcome out = declared.check({{"num", 5.0}, {"name", "abc"}, {"id", 77}, {"extra", true}});
  ASSERT_TRUE(out.params) << out.error;
  EXPECT_EQ(out.params->integer("num"), 5);
  EXPECT_EQ(out.params->text("name"), "abc");
  EXPECT_EQ(out.params->text("id"), "77");
  EXPECT_FALSE(out.params->has("opt"));
  EXPECT_FALSE(out.params->has("extra")) << "undeclared keys are not handed on";
  EXPECT_THROW(out.params->integer("name"), std::logic_error);
}

TEST(Params, FaultsAreNamed) {
  ParamSpec declared = ParamSpec().integer("num", 1, 100).text("name", 6, Need::Optional);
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
  EXPECT_TRUE(declared.check({{"num", 1}, {"name", nullptr}}).params) << "null is absent";
}
