// The secure random source: the asked length, no repeats, every byte value reachable.
#include <gtest/gtest.h>

#include <set>

#include "engine/codec/SecureRandom.h"

TEST(SecureRandom, GivesTheAskedLengthAndFreshValues) {
  EXPECT_EQ(eng::secureRandomBytes(0), "");
  EXPECT_EQ(eng::secureRandomBytes(33).size(), 33u);
  EXPECT_NE(eng::secureRandomBytes(16), eng::secureRandomBytes(16));

  std::string hex = eng::secureRandomHex(16);
  ASSERT_EQ(hex.size(), 32u);
  for (char c : hex) EXPECT_TRUE((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')) << c;
}

TEST(SecureRandom, BytesSpreadOverAllValues) {
  // 64 KiB of uniform bytes miss a given value with probability about e^-256.
  std::string bytes = eng::secureRandomBytes(65536);
  std::set<unsigned char> seen(bytes.begin(), bytes.end());
  EXPECT_EQ(seen.size(), 256u);
}
