// Base64 against the RFC 4648 test vectors, the "+" "/" characters, long input, strict decoding.
#include "engine/codec/Base64.h"

#include <gtest/gtest.h>

using eng::base64Decode;
using eng::base64Encode;

TEST(Base64, Rfc4648VectorsBothWays) {
  struct Case {
    std::string plain, encoded;
  } cases[] = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
      {std::string("\xfb\xff", 2), "+/8="},
      {std::string("\xfb\xef\xbe", 3), "++++"},
      {std::string("\xff\xff\xff", 3), "////"},
      {std::string("\0\0", 2), "AAA="},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(base64Encode(c.plain), c.encoded);
    auto back = base64Decode(c.encoded);
    ASSERT_TRUE(back.has_value()) << c.encoded;
    EXPECT_EQ(*back, c.plain) << c.encoded;
  }
}

TEST(Base64, LongInputHasNoLineBreaksAndRoundTrips) {
  std::string bytes;
  for (int i = 0; i < 7 * 1024 * 1024 + 1; ++i)
    bytes += static_cast<char>((i * 131 + i / 7) & 0xff);
  std::string text = base64Encode(bytes);
  EXPECT_EQ(text.size(), (bytes.size() + 2) / 3 * 4);
  EXPECT_EQ(text.find('\n'), std::string::npos);
  EXPECT_EQ(text.find('\r'), std::string::npos);
  auto back = base64Decode(text);
  ASSERT_TRUE(back.has_value());
  EXPECT_TRUE(*back == bytes);
}

TEST(Base64, EveryLengthAndByteValueRoundTrips) {
  std::string bytes;
  for (int n = 0; n < 300; ++n) {
    auto back = base64Decode(base64Encode(bytes));
    ASSERT_TRUE(back.has_value()) << n;
    EXPECT_EQ(*back, bytes) << n;
    bytes += static_cast<char>(255 - n % 256);
  }
}

TEST(Base64, StrictDecodeRejectsAnythingNotCanonical) {
  const std::string cases[] = {
      "Zg",        // not whole groups
      "Zg=",       // not whole groups
      "Zm9vY",     // not whole groups
      "Z===",      // three padding characters
      "====",      // padding only
      "Zg==Zm9v",  // padding inside
      "Zm=v",      // padding inside a group
      "Zh==",      // stray bits after the last byte
      "Zm9=",      // stray bits after the last byte
      "Zm 9",      // space
      "Zm9v\n",    // line break
      "\nZm9v",    // leading line break
      "Zm-_",      // the URL-safe alphabet is not this one
      "Zm9*",      // not in the alphabet
      std::string("Zm\0v", 4),
      "\xc3\xa9Zm9",  // non-ASCII
  };
  for (const auto& c : cases) EXPECT_FALSE(base64Decode(c).has_value()) << c;
}
