// JSON text helpers: parse failures are reported, output is compact UTF-8 and never throws.
#include "engine/codec/Json.h"

#include <gtest/gtest.h>

using nlohmann::json;

// Checks the two JSON helpers, from text to nlohmann values and back. Parsing returns an empty
// optional on failure and fills in a reason when given a string to put it in, while dumping has to
// produce text even from strings that are not valid UTF-8.
TEST(Json, ParsesValuesAndReportsTextThatIsNotJson) {
  auto v = eng::parseJson(R"({"c": 3, "p": {"Server": 1}, "u": "-1", "n": [1, 2.5, null]})");
  ASSERT_TRUE(v.has_value());
  EXPECT_EQ((*v)["c"], 3);
  EXPECT_EQ((*v)["p"]["Server"], 1);
  EXPECT_EQ((*v)["u"], "-1");
  EXPECT_EQ((*v)["n"], json::array({1, 2.5, nullptr}));

  const char* bad[] = {"", "{", "{\"a\":}", "[1,]", "nope", "{\"a\":1} trailing", "\xff"};
  for (const char* b : bad) {
    std::string why;
    EXPECT_FALSE(eng::parseJson(b, &why).has_value()) << b;
    EXPECT_FALSE(why.empty()) << b;
  }
}

TEST(Json, DumpsCompactUtf8WithWholeNumbers) {
  json envelope = {{"c", 27}, {"t", 1700000000}, {"u", "-1"}, {"p", {{"Name", "孙悟空"}}}};
  // The default nlohmann object keeps its keys sorted, so the output runs c, p, t, u although p is
  // listed last.
  EXPECT_EQ(eng::dumpJson(envelope),
            "{\"c\":27,\"p\":{\"Name\":\"孙悟空\"},\"t\":1700000000,\"u\":\"-1\"}");
  EXPECT_EQ(*eng::parseJson(eng::dumpJson(envelope)), envelope);
}

TEST(Json, BrokenUtf8IsReplacedNotThrown) {
  json v = {{"name", std::string("ab\xff", 3)}};
  std::string text;
  ASSERT_NO_THROW(text = eng::dumpJson(v));
  // The stray byte becomes U+FFFD, which is ef bf bd in UTF-8.
  EXPECT_EQ(text, "{\"name\":\"ab\xef\xbf\xbd\"}");
}

TEST(Json, NestingIsBoundedAndBracketsInTextsDoNotCount) {
  auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
  EXPECT_TRUE(eng::parseJson(nested(eng::kMaxJsonDepth)));
  std::string error;
  EXPECT_FALSE(eng::parseJson(nested(eng::kMaxJsonDepth + 1), &error));
  EXPECT_NE(error.find("nested deeper"), std::string::npos) << error;
  EXPECT_FALSE(eng::parseJson(nested(200000)));
  EXPECT_FALSE(eng::parseJson(std::string(200000, '{')));
  // The value decodes to 2000 brackets, a quote and a brace, 2002 characters. The escaped quote
  // must not end the text for the depth count.
  auto inText = eng::parseJson("{\"a\": \"" + std::string(2000, '[') + "\\\"{\"}");
  ASSERT_TRUE(inText);
  EXPECT_EQ((*inText)["a"].get<std::string>().size(), 2002u);
}
