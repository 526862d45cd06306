// The global helpers: UTF-8 counting and widths, word wrap, countdown and clock texts, table
// helpers, splitting and rounding, card types by id, the shared generator and its users.
#include <gtest/gtest.h>

#include <map>

#include "common/Tools.h"
#include "common/common.h"
#include "lib/Data.h"
#include "lib/UiHelper.h"
#include "engine/ui/ImageView.h"
#include "lib/config.h"
#include "tests/game/support/RuntimeWorld.h"

using nlohmann::json;

namespace {

// Pins the results of the free-standing helpers with small tables of inputs and expected values.
// The text tests build on one another: character counts, then widths in cells, then label sizes
// and line cuts that use those widths. Tests of random results reseed the shared generator and
// replay the same draws, so they depend on the number and order of draws as well as on the
// outcome. Tests that create nodes or read stage data first set up a RuntimeWorld.
TEST(Utf8, CharactersByTheirFirstByte) {
  EXPECT_EQ(Tools::UTF8Len(""), 0);
  EXPECT_EQ(Tools::UTF8Len("a中b"), 3);
  EXPECT_EQ(Tools::UTF8Len("蓬莱仙岛"), 4);
  EXPECT_EQ(Tools::UTF8Len("\xF0\x9F\x90\x89x"), 2);  // a four-byte character and a letter
  // The literal is split because a hex escape takes every hex digit that follows, and the letter a
  // would become part of it.
  EXPECT_EQ(Tools::UTF8Len("\x80" "a"), 2);            // a stray continuation byte counts one
  // The byte E4 announces three bytes but only two are there, so the count is two letters plus one
  // cut character, and reading must stop at the end of the string.
  EXPECT_EQ(Tools::UTF8Len("ab\xE4\xB8"), 3);          // cut short: ends at the end
  EXPECT_EQ(utfstrlen(static_cast<const char*>(nullptr)), 0);
  EXPECT_EQ(utfstrlen("凌霄殿1"), 4);
}

// A single-byte character takes half a cell and a Chinese one a whole cell, and the sum is rounded
// up: "abc" is 1.5 and gives 2, "a中文" is 2.5 and gives 3.
TEST(Utf8, DisplayWidthInCells) {
  struct Case {
    const char* text;
    int cells;
  } cases[] = {{"", 0}, {"a", 1}, {"ab", 1}, {"abc", 2}, {"中", 1}, {"ab中", 2}, {"中文", 2}, {"a中文", 3}};
  for (const auto& c : cases) EXPECT_EQ(Tools::UTF8DisplayLen(c.text), c.cells) << c.text;
}

// Two characters of size 20 need 40, which is under the limit of 100, so the label shrinks to 40
// by 20. Once the text needs more than one line the width stays at 100 and each line counts 23
// high: six characters need 120, so two lines and 46; eleven need 220, so three lines and 69.
// Empty text keeps the full width with no height.
TEST(Utf8, DisplaySizeOfALabel) {
  EXPECT_EQ(Tools::UTF8DisplaySize("", 100, 20), eng::Size(100, 0));
  EXPECT_EQ(Tools::UTF8DisplaySize("中文", 100, 20), eng::Size(40, 20));
  EXPECT_EQ(Tools::UTF8DisplaySize("一二三四五", 100, 20), eng::Size(100, 20));  // exactly one line
  EXPECT_EQ(Tools::UTF8DisplaySize("一二三四五六", 100, 20), eng::Size(100, 46));
  EXPECT_EQ(Tools::UTF8DisplaySize("一二三四五六七八九十甲", 100, 20), eng::Size(100, 69));
}

TEST(WordWrap, CutsForAFixedWidthLineLayout) {
  // Costs: a 0.5, b 0.5, 中 1, 文 1, 字 1, x 0.5 -- 4.5 units on lines of 3.
  auto full = Tools::splitStrByWordWrap("ab中文字x", 3);
  EXPECT_EQ(full.pieces, (std::vector<std::string>{"ab中文", "字x"}));
  EXPECT_DOUBLE_EQ(full.unitsLeft, 1.5);

  // The third argument is the room left on a line already begun. Only "a" fits into 0.5; "b中文"
  // then takes 2.5 of the next line, and 字 would bring it to 3.5, so it starts another.
  auto behind = Tools::splitStrByWordWrap("ab中文字x", 3, 0.5);
  EXPECT_EQ(behind.pieces, (std::vector<std::string>{"a", "b中文", "字x"}));
  EXPECT_DOUBLE_EQ(behind.unitsLeft, 1.5);

  // When not even the first character fits into the room left, an empty piece stands for the rest
  // of the begun line, so the caller still moves on to a new one.
  auto none = Tools::splitStrByWordWrap("中文", 3, 0.5);
  EXPECT_EQ(none.pieces, (std::vector<std::string>{"", "中文"}));
  EXPECT_DOUBLE_EQ(none.unitsLeft, 1);

  // Pieces passed in are kept in front of the new ones. "ab" costs 1 of the 2 units left, so no
  // new line is begun and 1 remains.
  auto fits = Tools::splitStrByWordWrap("ab", 3, 2, {"earlier"});
  EXPECT_EQ(fits.pieces, (std::vector<std::string>{"earlier", "ab"}));
  EXPECT_DOUBLE_EQ(fits.unitsLeft, 1);

  // A line narrower than one character still takes one per line.
  auto narrow = Tools::splitStrByWordWrap("中文字", 0.5);
  EXPECT_EQ(narrow.pieces, (std::vector<std::string>{"", "中", "文", "字"}));
}

// Hours appear only above 3600 seconds, so exactly one hour still reads as 60 minutes. Fractions
// are cut off, not rounded: 59.9 gives 59.
TEST(TimeText, RemainingTime) {
  EXPECT_EQ(Tools::formatRemainTime(3600), "60:00");
  EXPECT_EQ(Tools::formatRemainTime(3601), "1:00:01");
  EXPECT_EQ(Tools::formatRemainTime(59), "00:59");
  EXPECT_EQ(Tools::formatRemainTime(59.9), "00:59");
  EXPECT_EQ(Tools::formatRemainTime(0), "00:00");
  EXPECT_EQ(Tools::formatRemainTime(36610), "10:10:10");
}

// Hours always show unless the second argument is 1, which drops them even when they are not zero.
// They do not wrap at a day, so 90000 seconds read 25 hours. Negative times count as zero, and a
// missing time stays missing.
TEST(TimeText, ClockText) {
  EXPECT_EQ(UiHelper::getTime(3725), "01:02:05");
  EXPECT_EQ(UiHelper::getTime(3725, 1), "02:05");
  EXPECT_EQ(UiHelper::getTime(-5), "00:00:00");
  EXPECT_EQ(UiHelper::getTime(59), "00:00:59");
  EXPECT_EQ(UiHelper::getTime(90000), "25:00:00");
  EXPECT_EQ(UiHelper::getTime(std::nullopt), std::nullopt);
}

TEST(Tables, MergeValuesDiffAddPushFind) {
  json target = {{"a", 1}, {"b", 2}};
  // Merges in place and returns the target itself. Later tables win, so c ends as 5 and not 4.
  json& out = Tools::table_merge(target, {{{"b", 3}, {"c", 4}}, {{"c", 5}}});
  EXPECT_EQ(&out, &target);
  EXPECT_EQ(target, json({{"a", 1}, {"b", 3}, {"c", 5}}));

  // In table_diff_key a key counts as present in the second table when its value is 0 but not when
  // it is false, which is why b stays in the difference.
  EXPECT_EQ(Tools::table_values(json({{"x", 1}, {"y", "z"}})), json({1, "z"}));
  EXPECT_EQ(Tools::table_diff_key({{"a", 1}, {"b", 2}, {"c", 3}}, {{"a", 0}, {"b", false}}),
            json({{"b", 2}, {"c", 3}}));

  json base = {{"Atk", 10}, {"Name", "x"}, {"Crit", 0.5}};
  json copy = Tools::table_add(base);
  EXPECT_EQ(copy, base);
  copy["Atk"] = 0;
  EXPECT_EQ(base["Atk"], 10);
  // Numbers are summed over all the tables, so Atk is 10 + 5 + 1 = 16 and Crit 0.5 + 0.25. Text
  // keeps the base value, and a key the base lacks is taken over.
  EXPECT_EQ(Tools::table_add(base, {{{"Atk", 5}, {"Def", 3}, {"Name", "y"}}, {{"Atk", 1}, {"Crit", 0.25}}}),
            json({{"Atk", 16}, {"Def", 3}, {"Name", "x"}, {"Crit", 0.75}}));
  // A null entry ends the list of tables: the first adds 1, and the 100 after the gap is never
  // reached.
  EXPECT_EQ(Tools::table_add(base, {{{"Atk", 1}}, json(), {{"Atk", 100}}})["Atk"], 11);

  json list = {1, 2};
  // Only the values of the second table are appended; its key k is dropped.
  Tools::table_pushBack(list, {{"k", 3}});
  EXPECT_EQ(list, json({1, 2, 3}));
  EXPECT_TRUE(Tools::table_find(list, 3));
  EXPECT_FALSE(Tools::table_find(list, 4));
  EXPECT_FALSE(Tools::table_find(json(7), 7));
}

// The expected order has two groups, each sorted by name. BodyStep belongs to the primary group,
// so it comes before Atk although Atk sorts first alphabetically.
TEST(Tables, AttributeKeysPrimaryFirst) {
  EXPECT_EQ(Tools::sortAttrKeys({{"Speed", 1}, {"Strength", 2}, {"Body", 3}, {"Atk", 4}, {"BodyStep", 5}}),
            (std::vector<std::string>{"Body", "BodyStep", "Strength", "Atk", "Speed"}));
  EXPECT_TRUE(Tools::sortAttrKeys(json()).empty());
}

TEST(Tables, CountAndEmptiness) {
  // False and null do not count but 0 does, so four keys give 2, in line with table_diff_key.
  EXPECT_EQ(countTable({{"a", 1}, {"b", false}, {"c", nullptr}, {"d", 0}}), 2u);
  EXPECT_EQ(countTable(json("text")), std::nullopt);
  EXPECT_TRUE(tableIsEmpty(json::object()));
  EXPECT_TRUE(tableIsEmpty(json(3)));
  EXPECT_FALSE(tableIsEmpty(json::array({0})));
}

// Each character of the separator text splits on its own, and empty pieces are dropped, so doubled
// or trailing separators leave no gaps. Code that relies on the position of a field cannot use
// this on text with empty fields. Tools::explode takes the separator first.
TEST(Strings, SplitOnASetOfSeparators) {
  EXPECT_EQ(string_split("1|2|3", "|"), (std::vector<std::string>{"1", "2", "3"}));
  EXPECT_EQ(string_split("a-b_c", "-_"), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(string_split("a||b|", "|"), (std::vector<std::string>{"a", "b"}));
  EXPECT_TRUE(string_split("", "|").empty());
  EXPECT_EQ(Tools::explode("|", "301010||301014"), (std::vector<std::string>{"301010", "301014"}));
}

TEST(Numbers, RoundingHalfUpOnTheFirstDecimal) {
  EXPECT_EQ(math_rounding(7.49), 7);
  EXPECT_EQ(math_rounding(7.5), 8);
  EXPECT_EQ(math_rounding(9), 9);
  EXPECT_EQ(math_rounding(5 * std::pow(4.0, 0.21)), 7);  // 6.6896...
  EXPECT_EQ(math_rounding(5 * std::pow(1.0, 0.21)), 5);
  EXPECT_EQ(math_rounding(8.109), 8);
}

// The limits are not all at round numbers: 150000 begins type 3, but 199999 is already type 4,
// 299999 type 5, 459999 type 6 and 499999 type 7. An id given as text or null has type 0, even
// when the digits would fall in a range.
TEST(CardIds, TypeByRange) {
  struct Case {
    json id;
    int type;
  } cases[] = {{99999, 0},  {100000, 2}, {103020, 2},  {149999, 2},     {150000, 3}, {150301, 3},
               {199998, 3}, {199999, 4}, {299997, 4},  {299999, 5},     {301010, 5}, {459998, 5},
               {459999, 6}, {460100, 6}, {499998, 6},  {499999, 7},     {10302000, 7},
               {"103020", 0}, {json(), 0}, {150000.5, 3}};
  for (const auto& c : cases) EXPECT_EQ(Tools::getCardTypeById(c.id), c.type) << c.id.dump();
}

// The callable works on the object behind the pointer, not on a copy, so that object must outlive
// it. A null method pointer gives a callable that does nothing, where calling through it directly
// would be undefined.
TEST(Callbacks, BoundToAnObject) {
  struct Counter {
    int n = 0;
    void add(int k) { n += k; }
  } counter;
  auto f = Tools::callback(&Counter::add, &counter);
  f(3);
  f(4);
  EXPECT_EQ(counter.n, 7);
  void (Counter::*missing)(int) = nullptr;
  auto none = Tools::callback(missing, &counter);
  none(5);
  EXPECT_EQ(counter.n, 7);
  auto plain = callback(&Counter::add, &counter);
  plain(1);
  EXPECT_EQ(counter.n, 8);
}

// ---- the shared generator ----

TEST(Random, ShuffleSwapsItemIWithARandomOneUpToI) {
  math_randomseed(42);
  std::vector<int> expected = {1, 2, 3, 4, 5, 6};
  // Replays the algorithm by hand from the last item down to the first. The indices drawn are
  // 1-based, hence the two subtractions. A shuffle running upwards would use the same draws for
  // other swaps and give another order.
  for (size_t i = expected.size(); i >= 1; --i) std::swap(expected[i - 1], expected[math_random(1, static_cast<int>(i)) - 1]);
  math_randomseed(42);
  std::vector<int> list = {1, 2, 3, 4, 5, 6};
  shuffle(list);
  EXPECT_EQ(list, expected);
}

// Rates up to 1 are fractions and are multiplied by 1000, while larger ones already count in
// thousandths. So 0.05 hits on rolls up to 50, 1 always hits, and 1.5 hits only on a roll of 1.
// Both passes start from the same seed, so an extra or skipped draw inside CountHitRate would
// shift the later rolls out of step.
TEST(Random, HitRollMakesOneDrawAgainstTheScaledRate) {
  struct Case {
    double rate;
  } cases[] = {{1}, {0}, {-0.5}, {0.05}, {0.5}, {1.5}, {2}, {999}, {1000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rate);
    math_randomseed(7);
    std::vector<int> rolls;
    for (int i = 0; i < 2000; ++i) rolls.push_back(math_random(1, 1000));
    math_randomseed(7);
    double scaled = c.rate <= 1 ? c.rate * 1000 : c.rate;
    for (int r : rolls) ASSERT_EQ(UiHelper::CountHitRate(c.rate), r <= scaled);
  }
}

TEST(Random, StageDropsFallOnWavesByTheirThresholds) {
  gametest::RuntimeWorld world;
  Data::EPlayHeroList = json::array({json::array({1, 2}), json::array({1, 2, 3}), json::array({1, 2, 3, 4, 5})});
  struct Case {
    int type, mode;
    double w1, w2, w3;
  } cases[] = {{1, config::kModeLive, 0.05, 0.20, 0.75},
               {2, config::kModeLive, 0.15, 0.25, 0.60},
               {3, config::kModeDevelopment, 0.50, 0.50, 0.0},
               {2, config::kModeDevelopment, 0.15, 0.25, 0.60}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << " mode " << c.mode);
    config::STATUS_CHANGE = c.mode;
    Data::GoPointsList = {{"Type", c.type}, {"Things", json::array({{{"b", 200300}, {"c", 6000}}, {{"b", 301010}, {"c", 0}}})}};
    math_randomseed(99);
    auto plan = UiHelper::ChestDownRate();
    std::map<int, int> perWave;
    int total = 0;
    for (const auto& [wave, byPosition] : plan) {
      for (const auto& [position, items] : byPosition) {
        EXPECT_GE(position, 1);
        // Waves and positions are both 1-based, and a position must exist in its own wave, which
        // holds 2, 3 or 5 entries here.
        EXPECT_LE(position, static_cast<int>(Data::EPlayHeroList[wave - 1].size()));
        for (auto id : items) EXPECT_EQ(id, 200300);
        perWave[wave] += static_cast<int>(items.size());
        total += static_cast<int>(items.size());
      }
    }
    EXPECT_EQ(total, 6000);
    EXPECT_NEAR(perWave[1] / 6000.0, c.w1, 0.02);
    EXPECT_NEAR(perWave[2] / 6000.0, c.w2, 0.02);
    EXPECT_NEAR(perWave[3] / 6000.0, c.w3, 0.02);
  }
  Data::GoPointsList = json::object();
  EXPECT_TRUE(UiHelper::ChestDownRate().empty());
}

// ---- bitmap digits ----

TEST(BitmapDigits, CellsAndPlacesByStyle) {
  // In style 1 the slash is cell 0 and a digit sits two cells after its value, so 3 is cell 5. In
  // style 2 a digit is its own cell and the slash is cell 10. Style 1 advances by 17 with glyphs
  // 21 wide, so neighbours overlap by 4.
  gametest::RuntimeWorld world;
  struct Case {
    int style, width, step;
    std::vector<int> cells;
  } cases[] = {{1, 21, 17, {3, 4, 0, 5, 2}}, {2, 14, 14, {1, 2, 10, 3, 0}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.style);
    auto num = UiHelper::getFontNum(std::string("12/30"), c.style);
    ASSERT_EQ(num.glyphWidth, c.width);
    ASSERT_TRUE(num.glyphHeight.has_value());
    const auto& glyphs = num.layer->getChildren();
    ASSERT_EQ(glyphs.size(), c.cells.size());
    for (size_t i = 0; i < glyphs.size(); ++i) {
      auto* sprite = dynamic_cast<eng::Sprite*>(glyphs[i].get());
      ASSERT_NE(sprite, nullptr);
      EXPECT_EQ(sprite->getTextureRect().origin.x, c.cells[i] * c.width);
      EXPECT_EQ(sprite->getPositionX(), static_cast<double>((i + 1) * c.step));
    }
  }
  // A character without a cell leaves its place empty.
  auto gap = UiHelper::getFontNum(std::string("1a2"), 1);
  ASSERT_EQ(gap.layer->getChildrenCount(), 2u);
  // The 2 is the third character, so it stands at three steps, although it is only the second
  // child.
  EXPECT_EQ(gap.layer->getChildren()[1]->getPositionX(), 3 * 17);
  auto missing = UiHelper::getFontNum(std::nullopt);
  EXPECT_EQ(missing.layer->getChildrenCount(), 0u);
  EXPECT_FALSE(missing.glyphWidth.has_value());
  auto empty = UiHelper::getFontNum(std::string());
  // Empty text still reports the glyph width of the default style; only a missing text has none.
  EXPECT_EQ(empty.glyphWidth, 21);
}

TEST(HeadIcons, FrameHeadAndCentredStars) {
  gametest::RuntimeWorld world;
  auto holder = eng::Node::create();
  holder->setContentSize({100, 100});
  auto icon = UiHelper::setHeroHeadIconFrame(holder.get(), 101020, 1, 3);
  EXPECT_EQ(icon.frame, nullptr);
  ASSERT_NE(icon.head, nullptr);
  // Head, then three stars of width 20, 2 apart, centred: (100 - 64) / 2 = 18.
  ASSERT_EQ(holder->getChildrenCount(), 4u);
  std::vector<double> xs;
  for (const auto& c : holder->getChildren())
    if (c.get() != icon.head) {
      xs.push_back(c->getPositionX());
      EXPECT_EQ(c->getLocalZOrder(), 2);
      EXPECT_EQ(c->getPositionY(), -5);
      // The star picture is scaled to a width of 20 whatever its own size, so the product of width
      // and scale is compared.
      EXPECT_NEAR(c->getContentSize().width * c->getScaleX(), 20, 1e-9);
    }
  EXPECT_EQ(xs, (std::vector<double>{18, 40, 62}));

  auto framed = eng::Node::create();
  auto withFrame = UiHelper::setHeroHeadIconFrame(framed.get(), 101020, 4, 0, 0.5);
  ASSERT_NE(withFrame.frame, nullptr);
  EXPECT_EQ(withFrame.frame->getScale(), 0.5);
  EXPECT_EQ(UiHelper::getHeroIconFrame(4), "res/resource/images/ui/common/hero_icon_frame_4.png");

  // Mode 2 loads the frame into the image widget itself.
  auto image = eng::ui::ImageView::create();
  auto intoWidget = UiHelper::setHeroHeadIconFrame(image.get(), 101020, 7, 1, 1, 2);
  EXPECT_EQ(intoWidget.frame, image.get());
  EXPECT_EQ(image->getTextureName(), "res/resource/images/ui/common/hero_icon_frame_7.png");
}

TEST(HeadIcons, UnknownHeadShowsTheLockedFrame) {
  gametest::RuntimeWorld world;
  // With the second argument 2 an unknown id gives a frame name and no sprite of its own, while
  // the default gives a sprite, so callers must look at the sprite flag before they use the name.
  EXPECT_EQ(UiHelper::getHeadPath(123456789, 2).frameName, "locked.png");
  EXPECT_FALSE(UiHelper::getHeadPath(123456789, 2).sprite);
  EXPECT_TRUE(UiHelper::getHeadPath(123456789).sprite);
}

TEST(Skeletons, OwnFolderOrTheFallbackOfTheCardType) {
  gametest::RuntimeWorld world;
  struct Case {
    int64_t id;
    const char* folder;
  } cases[] = {{101020, "battle/act/101020/"},   // shipped
               {109999, "battle/act/101030/"},   // a hero without a skeleton
               {159999, "battle/act/150301/"},   // a monster without one
               {460100, "battle/act/102020/"},   // anything else
               {42, "battle/act/102020/"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    auto node = UiHelper::createSkeleton(c.id, 0.5);
    ASSERT_TRUE(node);
    EXPECT_EQ(node->source(), std::string(c.folder) + "skeleton.json");
    EXPECT_EQ(node->getAnchorPoint(), eng::Vec2(0, 0));
  }
  EXPECT_TRUE(UiHelper::createSkeleton(101020)->hasAnimation("stand"));
}

// Keys that look like numbers are ordered by value and come before names. Sorted as text, 10 would
// come before 2. With the debug switch at 0 nothing at all may be written.
TEST(DebugDump, ValuesWithQuotedStringsAndOrderedKeys) {
  config::SET_DEBUG = 1;
  testing::internal::CaptureStderr();
  Tools::print_value({{"name", "x"}, {"10", 1}, {"2", {1, 2}}}, "hero ");
  std::string out = testing::internal::GetCapturedStderr();
  size_t two = out.find("[2] = {"), ten = out.find("[10] = 1,"), name = out.find("[name] = 'x',");
  ASSERT_NE(two, std::string::npos) << out;
  ASSERT_NE(ten, std::string::npos) << out;
  ASSERT_NE(name, std::string::npos) << out;
  EXPECT_LT(two, ten);
  EXPECT_LT(ten, name);
  EXPECT_NE(out.find("hero {"), std::string::npos);
  config::SET_DEBUG = 0;
  testing::internal::CaptureStderr();
  Tools::print_value(json("quiet"));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  config::apply(config::Settings{});
}

}  // namespace
