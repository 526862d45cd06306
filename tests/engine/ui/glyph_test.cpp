// Bitmap text: char-map cells and .fnt glyph placement worked out from their rules, the .fnt
// reader's refusals, and the pixels both labels put down.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "UiStage.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/TextAtlas.h"
#include "engine/ui/TextBMFont.h"

using namespace uit;

namespace {

// Cell k of a strip painted in colour k, so a probe tells which cell landed where.
const Color4B kCellColors[] = {
    {255, 0, 0, 255},   {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 0, 255}, {0, 255, 255, 255},
    {255, 0, 255, 255}, {128, 0, 0, 255}, {0, 128, 0, 255}, {0, 0, 128, 255},   {128, 128, 0, 255}};

// Paints a row of cells, each w by h pixels in its own colour, and makes a texture of it. The
// column picks the colour: with cells 10 wide, x = 25 gives 25 / 10 = 2. There are ten colours, so
// cells may be at most 10.
Ptr<Texture2D> stripTexture(int cells, int w, int h) {
  std::vector<uint8_t> rgba(static_cast<size_t>(cells * w * h * 4));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < cells * w; ++x) {
      Color4B c = kCellColors[x / w];
      // A row is cells * w pixels long and a pixel takes four bytes, so this is the pixel's first
      // byte.
      uint8_t* p = &rgba[static_cast<size_t>((y * cells * w + x) * 4)];
      p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
    }
  return Texture2D::createWithRgba(cells * w, h, rgba.data());
}

// Three glyphs with different sizes and offsets, so that a mixed-up field changes a box: 65 is A,
// 66 is B and 20013 is 中. The one kerning pair pulls B two pixels towards A.
const char* kFont =
    "info face=\"test\" size=20 bold=0\n"
    "common lineHeight=24 base=18 scaleW=64 scaleH=64 pages=1\n"
    "page id=0 file=\"test_page.png\"\n"
    "chars count=3\n"
    "char id=65 x=0 y=0 width=10 height=12 xoffset=1 yoffset=4 xadvance=12 page=0 chnl=15\n"
    "char id=66 x=10 y=0 width=8 height=16 xoffset=0 yoffset=2 xadvance=9 page=0 chnl=15\n"
    "char id=20013 x=20 y=0 width=20 height=20 xoffset=0 yoffset=0 xadvance=22 page=0 chnl=15\n"
    "kerning first=65 second=66 amount=-2\n";

// Gives a stage to the tests that draw. The tests of pure layout and parsing do without one.
struct Glyphs : ::testing::Test {
  Stage stage;
};

}  // namespace

TEST(CharMap, CellsAndPlacesFollowTheStrip) {
  struct Case {
    const char* what;
    const char32_t* text;
    Size strip;
    int w, h;
    char32_t first;
    // Both lists run in step, one entry for each glyph drawn. Sources are cells in the strip with
    // y counted from its top; boxes are places in the label. A character with no cell has no entry
    // in either, but still moves the boxes after it: in "1a2" the 2 sits at x = 20.
    std::vector<Rect> sources, boxes;
  };
  const Case cases[] = {
      {"digits from 0",
       U"12",
       {100, 20},
       10,
       20,
       U'0',
       {{10, 0, 10, 20}, {20, 0, 10, 20}},
       {{0, 0, 10, 20}, {10, 0, 10, 20}}},
      {"a strip starting at '/'",
       U"0/",
       {120, 30},
       12,
       30,
       U'/',
       {{12, 0, 12, 30}, {0, 0, 12, 30}},
       {{0, 0, 12, 30}, {12, 0, 12, 30}}},
      {"two rows of five", U"7", {50, 40}, 10, 20, U'0', {{20, 20, 10, 20}}, {{0, 0, 10, 20}}},
      {"a character outside leaves its cell empty",
       U"1a2",
       {100, 20},
       10,
       20,
       U'0',
       {{10, 0, 10, 20}, {20, 0, 10, 20}},
       {{0, 0, 10, 20}, {20, 0, 10, 20}}},
      {"below the first character", U"-", {100, 20}, 10, 20, U'0', {}, {}},
  };
  for (const auto& c : cases) {
    // The cell is the character's distance from the first one, wrapped by the strip's columns. For
    // "7" the strip has 50 / 10 = 5 columns, so cell 7 is row 1, column 2, and its source starts
    // at {20, 20}.
    auto got = layoutCharMap(c.text, c.strip, c.w, c.h, c.first);
    // An assertion that stops the test, because the loop below indexes the expected lists by the
    // number of glyphs returned.
    ASSERT_EQ(got.size(), c.sources.size()) << c.what;
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].source, c.sources[i]) << c.what << " glyph " << i;
      EXPECT_EQ(got[i].box, c.boxes[i]) << c.what << " glyph " << i;
    }
  }
}

TEST_F(Glyphs, ACharMapLabelDrawsItsCellsInOrder) {
  // Registers the painted strip under the name the label asks for, so the label draws from these
  // pixels.
  TextureCache::getInstance().addTexture("test_strip.png", stripTexture(10, 10, 20));
  auto label = TextAtlas::create("2/15", "test_strip.png", 10, 20, "0");
  label->setAnchorPoint({0, 0});
  label->setPosition(100, 100);
  stage.scene->addChild(label);
  EXPECT_EQ(label->getContentSize(), Size(40, 20)) << "every character takes a cell, drawn or not";
  stage.runner->step();
  // Reads the middle of a cell: 5 pixels into its width of 10, and y 110, half way up a label 20
  // tall that stands at 100.
  auto probe = [&](int cellX) { return stage.at(100 + cellX * 10 + 5, 110); };
  EXPECT_EQ(probe(0), kCellColors[2]);
  EXPECT_EQ(probe(1), (Color4B{0, 0, 0, 255})) << "'/' lies before '0': nothing drawn";
  EXPECT_EQ(probe(2), kCellColors[1]);
  EXPECT_EQ(probe(3), kCellColors[5]);
  label->setString("9");
  EXPECT_EQ(label->getContentSize(), Size(10, 20));
}

TEST(BitmapFontReader, GlyphsArePlacedByOffsetAdvanceAndKerning) {
  std::string why;
  // The second argument is put in front of the page's file name, which is why the page comes out
  // as "fonts/test_page.png".
  auto font = BitmapFont::parse(kFont, "fonts/", &why);
  ASSERT_TRUE(font) << why;
  EXPECT_EQ(font->lineHeight(), 24);
  EXPECT_EQ(font->pageFiles(), (std::vector<std::string>{"fonts/test_page.png"}));

  auto ab = font->layout("AB");
  ASSERT_EQ(ab.glyphs.size(), 2u);
  EXPECT_EQ(ab.glyphs[0].box, Rect(1, 8, 10, 12));  // x 0 + 1; y 24 - 4 - 12
  EXPECT_EQ(ab.glyphs[1].box, Rect(10, 6, 8, 16));  // pen 12 - 2 kerning; y 24 - 2 - 16
  EXPECT_EQ(ab.glyphs[1].source, Rect(10, 0, 8, 16));
  // The width is where the pen ends: 12 for A, less 2 for kerning, plus 9 for B. The height is one
  // line.
  EXPECT_EQ(ab.size, Size(19, 24));

  auto twoLines = font->layout("A\n中");
  ASSERT_EQ(twoLines.glyphs.size(), 2u);
  EXPECT_EQ(twoLines.glyphs[0].box, Rect(1, 32, 10, 12));  // first line's top at 48
  EXPECT_EQ(twoLines.glyphs[1].box, Rect(0, 4, 20, 20));   // second line's top at 24
  // As wide as the wider line, 22 for 中 against 12 for A, and two lines of 24 high.
  EXPECT_EQ(twoLines.size, Size(22, 48));

  auto unknown = font->layout("AxB");
  ASSERT_EQ(unknown.glyphs.size(), 2u) << "a character the font lacks is skipped";
  // The same box as in "AB", at x = 10: the skipped x takes no width and does not break the
  // kerning between A and B.
  EXPECT_EQ(unknown.glyphs[1].box, ab.glyphs[1].box);
}

TEST(BitmapFontReader, MalformedFontsAreRefusedWithTheLine) {
  // These two lines are valid together, so a case that adds one bad line to them is refused for
  // that line alone.
  const std::string common = "common lineHeight=24 base=18\n";
  const std::string page = "page id=0 file=\"p.png\"\n";
  struct Case {
    const char* what;
    std::string text;
  };
  const Case cases[] = {
      {"no common line",
       page + "char id=65 x=0 y=0 width=1 height=1 xoffset=0 yoffset=0 xadvance=1\n"},
      {"no page", common},
      {"negative width",
       common + page + "char id=65 x=0 y=0 width=-1 height=1 xoffset=0 yoffset=0 xadvance=1\n"},
      {"missing advance",
       common + page + "char id=65 x=0 y=0 width=1 height=1 xoffset=0 yoffset=0\n"},
      {"undeclared page",
       common + page +
           "char id=65 x=0 y=0 width=1 height=1 xoffset=0 yoffset=0 xadvance=1 page=3\n"},
      {"page outside the folder", common + "page id=0 file=\"../p.png\"\n"},
      {"page id out of range", common + "page id=900 file=\"p.png\"\n"},
      {"unclosed quote", common + "page id=0 file=\"p.png\n"},
      {"zero line height", "common lineHeight=0 base=0\n" + page},
      {"not a number",
       common + page + "char id=A x=0 y=0 width=1 height=1 xoffset=0 yoffset=0 xadvance=1\n"},
  };
  for (const auto& c : cases) {
    // Declared inside the loop, so a reason left by an earlier case cannot pass for this one's.
    std::string why;
    EXPECT_FALSE(BitmapFont::parse(c.text, "", &why)) << c.what;
    EXPECT_FALSE(why.empty()) << c.what;
  }
}

TEST_F(Glyphs, ABitmapLabelDrawsEachGlyphFromItsPage) {
  TempDir dir;
  // The label below is given the path of this file, so the font is read from disk.
  std::string fnt = dir.put("test.fnt", kFont);
  // The page: A's cell red, B's cell green.
  std::vector<uint8_t> rgba(64 * 64 * 4, 0);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 18; ++x) {
      // A's glyph fills the first 10 columns of 12 rows and B's the next 8 columns of 16. The
      // pixels under A stay transparent, so drawing too much of the page for A would not add red.
      bool a = x < 10 && y < 12, b = x >= 10;
      if (!a && !b) continue;
      uint8_t* p = &rgba[static_cast<size_t>((y * 64 + x) * 4)];
      p[0] = a ? 255 : 0, p[1] = a ? 0 : 255, p[2] = 0, p[3] = 255;
    }
  // The name is the font's folder plus the page name from the font text, the path under which the
  // label looks for its page. No image is written to disk.
  TextureCache::getInstance().addTexture(dir.path() + "test_page.png",
                                         Texture2D::createWithRgba(64, 64, rgba.data()));

  auto label = TextBMFont::create("AB", fnt);
  label->setAnchorPoint({0, 0});
  label->setPosition(100, 100);
  stage.scene->addChild(label);
  EXPECT_EQ(label->getContentSize(), Size(19, 24));
  stage.runner->step();
  EXPECT_EQ(stage.at(100 + 1 + 5, 100 + 8 + 6), (Color4B{255, 0, 0, 255}));  // inside A's box
  // A's box ends at x = 11, so a probe at x = 16 can be coloured by B alone.
  EXPECT_EQ(stage.at(100 + 10 + 6, 100 + 6 + 3),
            (Color4B{0, 255, 0, 255}));  // inside B's box, past A's
  EXPECT_EQ(stage.at(100 + 5, 100 + 2), (Color4B{0, 0, 0, 255}))
      << "below A's box nothing is drawn";
  EXPECT_EQ(stage.errors(), 0);
}
