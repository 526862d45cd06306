// Reading "skeleton.json" and "skeleton.atlas": what a good file gives, and clear errors for bad
// ones.
#include <gtest/gtest.h>

#include <string>

#include "TestSkeleton.h"
#include "engine/skeleton/Atlas.h"
#include "engine/skeleton/SkeletonJson.h"

using namespace eng;

// The second argument is the load scale; 1 keeps lengths as written. Times given in seconds in the
// file come back as whole microseconds, so they are compared exactly.
TEST(SkeletonFiles, KnownSkeletonReadsWithItsTimesInMicroseconds) {
  auto r = readSkeletonJson(skeltest::kSkeletonJson, 1);
  ASSERT_TRUE(r.data) << r.error;
  const SkeletonData& d = *r.data;
  ASSERT_EQ(d.bones.size(), 3u);
  // A parent is an index into the bones list, here the second bone, not a name.
  EXPECT_EQ(d.bones[2].parent, 1);
  EXPECT_EQ(d.slots[1].attachments[0].region, "arm_pic");
  EXPECT_EQ(d.slots[0].attachments[0].region, "body");  // defaults to the attachment's name
  EXPECT_EQ(d.slots[1].a, 0x80);
  const SkeletonAnimation* attack = d.findAnimation("attack");
  ASSERT_NE(attack, nullptr);
  EXPECT_EQ(attack->duration, 1000000);
  ASSERT_EQ(attack->events.size(), 1u);
  EXPECT_EQ(attack->events[0].time, 300000);
  // Without "duration" the last key gives the length.
  EXPECT_EQ(d.findAnimation("stand")->duration, 500000);
  // An unknown name gives null, so callers must check before they read the animation.
  EXPECT_EQ(d.findAnimation("absent"), nullptr);
}

// Each text breaks one rule and is otherwise as short as possible. Sections a case does not need
// are left out, so the reader has to reach the intended fault without objecting to their absence.
TEST(SkeletonFiles, BadSkeletonFilesGiveAReason) {
  struct Case {
    const char* json;
    const char* reason;
  };
  // Some cases turn on values: a key at 0.2 after one at 0.5, an event at 0.2 in an animation
  // lasting 0.1, and a draw order naming "s" but not "t". The last text is cut short, so it fails
  // as JSON before any skeleton rule applies.
  const Case cases[] = {
      {"[1]", "not a JSON object"},
      {"{\"bones\": [{\"name\": \"a\", \"parent\": \"b\"}]}", "not an earlier bone"},
      {"{\"bones\": [{\"name\": \"a\"}, {\"name\": \"a\"}]}", "twice"},
      {"{\"bones\": [{\"name\": \"a\", \"x\": \"1\"}]}", "not a number"},
      {"{\"bones\": [{\"name\": \"a\"}], \"slots\": [{\"name\": \"s\", \"bone\": \"z\"}]}",
       "no bone"},
      {"{\"bones\": [{\"name\": \"a\"}], \"slots\": [{\"name\": \"s\", \"bone\": \"a\", "
       "\"attachment\": \"q\"}]}",
       "no attachment"},
      {"{\"bones\": [{\"name\": \"a\"}], \"slots\": [{\"name\": \"s\", \"bone\": \"a\", \"color\": "
       "\"fff\"}]}",
       "eight hex digits"},
      {"{\"attachments\": {\"ghost\": {}}}", "unknown slot"},
      {"{\"bones\": [{\"name\": \"a\"}], \"animations\": {\"x\": {\"bones\": {\"a\": {\"rotate\": "
       "[{\"time\": 0.5}, {\"time\": 0.2}]}}}}}",
       "must rise"},
      {"{\"bones\": [{\"name\": \"a\"}], \"animations\": {\"x\": {\"bones\": {\"a\": {\"spin\": "
       "[{}]}}}}}",
       "unknown timeline"},
      {"{\"bones\": [{\"name\": \"a\"}], \"animations\": {\"x\": {\"bones\": {\"a\": {\"rotate\": "
       "[{\"curve\": \"bezier\"}]}}}}}",
       "unknown curve"},
      {"{\"animations\": {\"x\": {\"events\": [{\"time\": 0.1, \"name\": \"hit\"}]}}}",
       "not declared"},
      {"{\"animations\": {\"x\": {\"duration\": -1}}}", "out of range"},
      {"{\"events\": [\"e\"], \"animations\": {\"x\": {\"duration\": 0.1, \"events\": [{\"time\": "
       "0.2, "
       "\"name\": \"e\"}]}}}",
       "after the duration"},
      {"{\"bones\": [{\"name\": \"a\"}], \"slots\": [{\"name\": \"s\", \"bone\": \"a\"}, "
       "{\"name\": \"t\", "
       "\"bone\": \"a\"}], \"animations\": {\"x\": {\"drawOrder\": [{\"order\": [\"s\"]}]}}}",
       "every slot once"},
      {"{\"bones\": [", "parse"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    auto r = readSkeletonJson(c.json, 1);
    EXPECT_FALSE(r.data);
    // Only a fragment is searched for, so messages may gain detail, but changing these words
    // breaks the test.
    EXPECT_NE(r.error.find(c.reason), std::string::npos) << r.error;
  }
}

TEST(SkeletonFiles, AtlasGivesPagesAndRegionsFromTheTopLeft) {
  auto r = readAtlas(skeltest::kAtlas);
  ASSERT_TRUE(r.atlas) << r.error;
  ASSERT_EQ(r.atlas->pages.size(), 1u);
  EXPECT_EQ(r.atlas->pages[0].file, "skeleton.png");
  const AtlasRegion* arm = r.atlas->findRegion("arm_pic");
  ASSERT_NE(arm, nullptr);
  // The rectangle is in page pixels, x 40 to 60 and y 0 to 40, with y counted downwards from the
  // top edge.
  EXPECT_EQ(arm->pixels, Rect(40, 0, 20, 40));
  EXPECT_EQ(arm->page, 0);
}

TEST(SkeletonFiles, BadAtlasFilesGiveTheLineAndReason) {
  struct Case {
    const char* text;
    const char* reason;
  };
  const Case cases[] = {
      {"region a 0 0 1 1\n", "line 1: a region before any page"},
      {"page p.png 10 10\nregion a 5 5 6 1\n", "line 2: region \"a\" does not lie inside"},
      {"page p.png 10 10\nregion a 0 0 1 1\nregion a 1 1 1 1\n",
       "line 3: region \"a\" appears twice"},
      {"page p.png 10\n", "line 1: expected: page"},
      {"page ../p.png 10 10\n", "in the atlas's folder"},
      {"page p.png 10 10\nregion a 0 0 2147483647 1\n", "does not lie inside"},
      {"# fine\n\nsprite x\n", "line 3: unknown statement"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto r = readAtlas(c.text);
    // A bad line yields no atlas at all, not one holding the pages and regions read before it.
    EXPECT_FALSE(r.atlas);
    EXPECT_NE(r.error.find(c.reason), std::string::npos) << r.error;
  }
}
