// Property-list XML into nested values, from text and through the search paths.
#include <gtest/gtest.h>

#include "TempDir.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/PropertyList.h"

using nlohmann::json;

namespace {

// Feeds property-list text to eng::parsePropertyList and compares the optional nlohmann::json it
// returns with an expected value, then reads the same text from disk through
// FileUtils::getValueMapFromFile. The sheet below serves both the parser test and the file test,
// so a change to its keys or texts has to be matched in both. Malformed text and excessive nesting
// must come back as an empty optional. Where a result is going to be dereferenced, ASSERT_TRUE
// stops the test first, since reading an empty optional is undefined.
const char* kSheet = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple Computer//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
  <dict>
    <key>frames</key>
    <dict>
      <key>s_10001.png</key>
      <dict>
        <key>frame</key><string>{{2,2},{64,64}}</string>
        <key>rotated</key><false/>
        <key>trimmed</key><true/>
      </dict>
    </dict>
    <key>metadata</key>
    <dict>
      <key>format</key><integer>2</integer>
      <key>offset</key><integer> -12 </integer>
      <key>scale</key><real>0.5</real>
      <key>big</key><real>1.5e2</real>
      <key>textureFileName</key><string>icons &amp; &lt;cards&gt;.png</string>
      <key>empty</key><string/>
      <key>sizes</key><array><integer>64</integer><real>-0.25</real><string>中文</string><array/></array>
    </dict>
  </dict>
</plist>
)";

}  // namespace

TEST(PropertyList, ReadsEveryValueKindIntoNestedJson) {
  std::optional<json> v = eng::parsePropertyList(kSheet);
  ASSERT_TRUE(v.has_value());
  // The spaces around -12 are dropped, 1.5e2 reads as 150.0, the XML entities are decoded, and an
  // empty string or array element gives an empty value, not null. json::array() is spelled out
  // because empty braces would not make an array.
  json expected = {
      {"frames",
       {{"s_10001.png", {{"frame", "{{2,2},{64,64}}"}, {"rotated", false}, {"trimmed", true}}}}},
      {"metadata",
       {{"format", 2},
        {"offset", -12},
        {"scale", 0.5},
        {"big", 150.0},
        {"textureFileName", "icons & <cards>.png"},
        {"empty", ""},
        {"sizes", json::array({64, -0.25, "中文", json::array()})}}}};
  EXPECT_EQ(*v, expected);
  // nlohmann compares numbers by value across types, so 2 equals 2.0 and the comparison above
  // cannot tell an integer from a real.
  EXPECT_TRUE((*v)["metadata"]["format"].is_number_integer());
  EXPECT_TRUE((*v)["metadata"]["scale"].is_number_float());
}

TEST(PropertyList, ARootArrayAndALaterDuplicateKey) {
  auto v = eng::parsePropertyList(
      "<plist><array><dict><key>a</key><integer>1</integer><key>a</key><integer>2</integer>"
      "</dict><true/></array></plist>");
  ASSERT_TRUE(v.has_value());
  EXPECT_EQ(*v, json::array({json{{"a", 2}}, true}));
}

TEST(PropertyList, MalformedInputFailsWithAReason) {
  const char* cases[] = {
      "",
      "not xml at all",
      "<plist><dict><key>a</key>",                               // truncated
      "<dict><key>a</key><string>b</string></dict>",             // no plist root
      "<plist></plist>",                                         // no value
      "<plist><dict><key>a</key></dict></plist>",                // key without value
      "<plist><dict><string>b</string></dict></plist>",          // value without key
      "<plist><integer>12x</integer></plist>",                   // bad integer
      "<plist><integer>1.5</integer></plist>",                   // real in an integer
      "<plist><integer></integer></plist>",                      // empty integer
      "<plist><real>abc</real></plist>",                         // bad real
      "<plist><integer>99999999999999999999</integer></plist>",  // out of range
      "<plist><widget/></plist>",                                // unknown element
  };
  for (const char* c : cases) {
    // A fresh string for each case keeps a reason left by an earlier one from satisfying the
    // check.
    std::string why;
    EXPECT_FALSE(eng::parsePropertyList(c, &why).has_value()) << c;
    EXPECT_FALSE(why.empty()) << c;
  }
}

TEST(PropertyList, DeepNestingIsRefusedNotOverflowed) {
  // The tags balance, so the text is well formed and its depth of 5000 arrays is the ground for
  // refusal.
  std::string deep = "<plist>";
  for (int i = 0; i < 5000; ++i) deep += "<array>";
  for (int i = 0; i < 5000; ++i) deep += "</array>";
  deep += "</plist>";
  EXPECT_FALSE(eng::parsePropertyList(deep).has_value());
}

TEST(PropertyList, FileUtilsReadsAPropertyListThroughTheSearchPaths) {
  TempDir root;
  root.put("res/ui/icons.plist", kSheet);
  eng::FileUtils fu;
  fu.setDefaultResourceRootPath(root.path());
  fu.addSearchPath("res");
  auto v = fu.getValueMapFromFile("ui/icons.plist");
  ASSERT_TRUE(v.has_value());
  EXPECT_EQ((*v)["metadata"]["textureFileName"], "icons & <cards>.png");
  EXPECT_FALSE(fu.getValueMapFromFile("ui/missing.plist").has_value());
  // This file exists under the search path, so the empty result comes from its unclosed tags,
  // where the missing file above fails at the lookup.
  root.put("res/ui/bad.plist", "<plist><dict>");
  EXPECT_FALSE(fu.getValueMapFromFile("ui/bad.plist").has_value());
}
