// Base64 (RFC 4648 vectors and strictness), MD5 text, whole numbers and bounded JSON.
#include <gtest/gtest.h>

#include "server/codec/Base64.h"
#include "server/codec/Digest.h"
#include "server/codec/Json.h"

using namespace gs;

// Pins down the codec functions by fixed inputs and expected results. Base64 is checked in both
// directions and then against malformed texts; the digest, whole-number and JSON tests pair
// accepted values with near misses that must be refused.
TEST(Base64, RfcVectorsRoundTrip) {
  const std::pair<const char*, const char*> vectors[] = {
      {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}};
  for (auto [plain, coded] : vectors) {
    EXPECT_EQ(base64Encode(plain), coded);
    EXPECT_EQ(base64Decode(coded), std::optional<std::string>(plain));
  }
  // These 24 bits split into the sextets 62, 63, 63, 62, the two values on which the standard and
  // URL alphabets differ.
  std::string bytes = "\xfb\xff\xfe";
  EXPECT_EQ(base64Encode(bytes), "+//+") << "the standard alphabet, not the URL one";
  EXPECT_EQ(base64Decode("+//+"), bytes);
}

TEST(Base64, AnythingButStrictBase64IsRefused) {
  // Covers wrong lengths, misplaced padding, whitespace, the URL alphabet and a percent escape
  // left undecoded.
  for (const char* bad : {"Zg=", "Z===", "Zg==Zg==", "Zm9v\n", "Zm 9v", "Zm9-", "Zm9_", "=Zm9", "Zm=v",
                          "Zm9v%2B", "Zm9vYg"})
    EXPECT_EQ(base64Decode(bad), std::nullopt) << bad;
}

TEST(Digest, Md5IsLowerCaseHex) {
  EXPECT_EQ(md5Hex("-1|1|1700000000|Qx7mK2vR"), "7e04aa6bbf250a8cc35c70d89968ef74");
  EXPECT_EQ(md5Hex(""), "d41d8cd98f00b204e9800998ecf8427e");
}

TEST(Digest, ConstantTimeEqualCompares) {
  EXPECT_TRUE(constantTimeEqual("abc", "abc"));
  EXPECT_FALSE(constantTimeEqual("abc", "abd"));
  EXPECT_FALSE(constantTimeEqual("abc", "ab"));
}

TEST(Json, WholeNumbersAcceptIntegralFloatsOnly) {
  using nlohmann::json;
  EXPECT_EQ(wholeNumber(json(5)), 5);
  EXPECT_EQ(wholeNumber(json(5.0)), 5);
  EXPECT_EQ(wholeNumber(json(-1)), -1);
  // 1e300 and 2^60 are whole but still refused, so being integral is not enough: the size is
  // limited too.
  for (const json& bad : {json(5.5), json("5"), json(true), json(nullptr), json(1e300),
                          json(std::uint64_t{1} << 60), json::array()})
    EXPECT_EQ(wholeNumber(bad), std::nullopt) << bad.dump();
}

TEST(Json, NestingIsBoundedButBracketsInTextsDoNotCount) {
  auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
  EXPECT_TRUE(parseJson(nested(kMaxJsonDepth)));
  EXPECT_FALSE(parseJson(nested(kMaxJsonDepth + 1)));
  // The escaped quote after the 1000 brackets must not end the string early, or the depth count
  // would go wrong.
  EXPECT_TRUE(parseJson("[\"" + std::string(1000, '[') + "\\\"\"]"));
  EXPECT_FALSE(parseJson("{\"a\":"));
  EXPECT_FALSE(parseJson("{\"a\":1} trailing"));
}
