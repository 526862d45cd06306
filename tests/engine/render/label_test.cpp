// TTF labels with the game's CJK font: measured sizes, line breaks, wrapping to a width (Chinese
// anywhere, Latin at spaces), colour on the canvas, UTF-8 decoding, glyph and line caches.
#include <gtest/gtest.h>

#include "RenderStage.h"
#include "engine/text/Label.h"

using namespace rt;

namespace {
std::string repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}
}  // namespace

TEST(Text, FontOpensAndChineseTakesOneEmPerCharacter) {
  auto f = Font::get(fontPath(), 20);
  ASSERT_TRUE(f) << "font missing at " << fontPath();
  // The premise of the wrapping cases below: a Chinese character is as wide as the size.
  EXPECT_EQ(f->advance(U'中'), 20);
  EXPECT_EQ(f->advance(U'国'), 20);
  EXPECT_GT(f->lineHeight(), 20);
  EXPECT_FALSE(Font::get("res/no/such/font.ttf", 20));
}

TEST(Text, WrapsToTheExpectedNumberOfLines) {
  auto f = Font::get(fontPath(), 20);
  ASSERT_TRUE(f);
  double a = f->advance(U'a'), sp = f->advance(U' ');
  // "aaaa aaaa aaaa" with a width that holds two words and their space, not three.
  double twoWords = 8 * a + sp + 1;
  struct Case {
    std::string text;
    double width;
    size_t lines;
  } cases[] = {
      {repeat("中", 10), 200, 1},        // exactly fills
      {repeat("中", 11), 200, 2},
      {repeat("中", 12), 200, 2},
      {repeat("中", 25), 200, 3},
      {repeat("中", 25), 0, 1},          // no width: no wrapping
      {"第一行\n第二行", 0, 2},
      {"第一行\n\n第三行", 0, 3},        // an empty line counts
      {"末尾\n", 0, 2},
      {"aaaa aaaa aaaa", twoWords, 2},   // words stay whole
      {"aaaa aaaa aaaa", 4 * a + 1, 3},
      {repeat("a", 30), 10 * a, 3},      // a word wider than the line breaks inside
      {"", 200, 0},
  };
  for (const auto& c : cases) {
    auto layout = layoutText(*f, c.text, c.width);
    EXPECT_EQ(layout.lines.size(), c.lines) << "\"" << c.text << "\" in " << c.width;
    if (c.width > 0 && c.text.find(' ') != std::string::npos) {
      for (int w : layout.widths) EXPECT_LE(w, c.width);
    }
  }
  // Wrapped words keep their letters: the lines put back together are the words.
  auto words = layoutText(*f, "aaaa bbbb cccc", f->width(U"aaaa bbbb") + 1);
  ASSERT_EQ(words.lines.size(), 2u);
  EXPECT_EQ(words.lines[0], U"aaaa bbbb");
  EXPECT_EQ(words.lines[1], U"cccc");
}

TEST(Text, MeasuredSizeOfLabels) {
  Stage st;
  auto f = Font::get(fontPath(), 20);
  ASSERT_TRUE(f);
  double lh = f->lineHeight();
  EXPECT_EQ(Label::measure("中文", fontPath(), 20), (Size{40, lh}));
  EXPECT_EQ(Label::measure(repeat("中", 12), fontPath(), 20, 200), (Size{200, 2 * lh}));
  auto l = Label::createWithTTF("中文", fontPath(), 20);
  EXPECT_EQ(l->getContentSize(), (Size{40, lh}));
  l->setString("中文\n长一点的一行");
  EXPECT_EQ(l->getContentSize(), (Size{120, 2 * lh}));
  EXPECT_EQ(l->getLineCount(), 2u);
  // A fixed box keeps its size whatever the text.
  l->setDimensions(300, 100);
  EXPECT_EQ(l->getContentSize(), (Size{300, 100}));
  l->setMaxLineWidth(60);
  EXPECT_EQ(l->getLineCount(), 3u);
  EXPECT_EQ(l->getContentSize(), (Size{60, 3 * lh}));
}

TEST(Text, DrawsInItsColourInsideItsBox) {
  Stage st;
  auto l = Label::createWithTTF("国国", fontPath(), 40);
  l->setColor({255, 0, 0});
  l->setAnchorPoint({0, 0});
  l->setPosition(100, 100);
  st.scene->addChild(l);
  auto centred = Label::createWithTTF("国", fontPath(), 40, {200, 100}, TextHAlignment::Center,
                                      TextVAlignment::Center);
  centred->setAnchorPoint({0, 0});
  centred->setPosition(500, 100);
  st.scene->addChild(centred);
  st.draw();
  const Size box = l->getContentSize();
  int red = 0, outside = 0, wrong = 0;
  for (int y = 90; y < 110 + box.height; ++y)
    for (int x = 90; x < 110 + box.width; ++x) {
      Color4B c = st.at(x, y);
      if (c.r == 0 && c.g == 0 && c.b == 0) continue;
      bool inside = x >= 100 && x < 100 + box.width && y >= 100 && y < 100 + box.height;
      if (!inside) ++outside;
      if (c.g != 0 || c.b != 0) ++wrong;
      if (c.r > 200) ++red;
    }
  EXPECT_GT(red, 100);
  EXPECT_EQ(outside, 0);
  EXPECT_EQ(wrong, 0);
  // Centred in its box: lit pixels only in the middle part, balanced left and right.
  int left = 0, right = 0;
  for (int y = 100; y < 200; ++y)
    for (int x = 500; x < 700; ++x) {
      if (st.at(x, y).r < 128) continue;
      EXPECT_TRUE(x > 570 && x < 630 && y > 120 && y < 180) << x << "," << y;
      (x < 600 ? left : right)++;
    }
  EXPECT_GT(left, 20);
  EXPECT_GT(right, 20);
}

TEST(Text, Utf8DecodingReplacesBadBytes) {
  EXPECT_EQ(decodeUtf8("a中\xF0\x9F\x98\x80"), (std::u32string{U'a', U'中', 0x1F600}));
  EXPECT_EQ(decodeUtf8("a\xFF" "b"), (std::u32string{U'a', 0xFFFD, U'b'}));
  EXPECT_EQ(decodeUtf8("\xE4\xB8"), (std::u32string{0xFFFD, 0xFFFD}));  // cut short
  EXPECT_EQ(decodeUtf8("\xC0\xAF"), (std::u32string{0xFFFD, 0xFFFD}));  // overlong "/"
  EXPECT_EQ(decodeUtf8("\xED\xA0\x80"), (std::u32string{0xFFFD, 0xFFFD, 0xFFFD}));  // surrogate
  Stage st;
  auto l = Label::createWithTTF("bad \xFF\xFE text", fontPath(), 20);
  st.scene->addChild(l);
  st.draw();
  EXPECT_EQ(l->getLineCount(), 1u);
}

TEST(Text, GlyphsAndLinesAreCached) {
  Stage st;
  auto f = Font::get(fontPath(), 33);
  ASSERT_TRUE(f);
  EXPECT_EQ(Font::get(fontPath(), 33), f);  // one font per file and size
  size_t rendered = f->linesRendered();
  auto a = Label::createWithTTF("同一行字", fontPath(), 33);
  auto b = Label::createWithTTF("同一行字", fontPath(), 33);
  st.scene->addChild(a);
  st.scene->addChild(b);
  st.draw();
  st.draw();
  EXPECT_EQ(f->linesRendered(), rendered + 1);
  EXPECT_EQ(f->cachedGlyphs(), 4u);
  b->setString("一行");
  st.draw();
  EXPECT_EQ(f->cachedGlyphs(), 4u);  // no new characters
  EXPECT_EQ(f->linesRendered(), rendered + 2);
}
