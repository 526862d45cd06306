// Textures and sheets: our .pvr.ccz container (written here byte by byte), PNG and JPEG files,
// the texture cache's add / look up / remove and its placeholder, and property-list sheets.
#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>

#include <SDL.h>
#include <SDL_image.h>

#include "RenderStage.h"
#include "engine/sprite/Sprite.h"
#include "engine/texture/PvrCcz.h"

using namespace rt;

namespace {
// Pushes the high byte first: 0x01020304 goes out as 01 02 03 04. The CCZ header uses this order,
// while the PVR header inside it uses the opposite one from le32.
void be32(std::string& s, uint32_t v) {
  for (int k = 3; k >= 0; --k) s.push_back(static_cast<char>((v >> (k * 8)) & 0xff));
}
void le32(std::string& s, uint32_t v) {
  for (int k = 0; k < 4; ++k) s.push_back(static_cast<char>((v >> (k * 8)) & 0xff));
}

// A PVR v3 RGBA8888 picture in a CCZ container, as our generator lays it out.
std::string pvrCcz(int w, int h, const std::vector<uint8_t>& rgba, bool premultiplied, std::string meta = "",
                   const std::string& channels = "rgba") {
  // The PVR header comes to 52 bytes, then meta, then the pixels. channels has to be four
  // characters long, or every field after it shifts. Nothing here compares w and h with the size
  // of rgba, which lets a test write a header that claims more pixels than follow.
  std::string pvr;
  le32(pvr, 0x03525650);
  le32(pvr, premultiplied ? 2 : 0);
  pvr += channels;
  le32(pvr, 0x08080808);
  le32(pvr, 0);  // colour space
  le32(pvr, 0);  // channel type
  le32(pvr, static_cast<uint32_t>(h));
  le32(pvr, static_cast<uint32_t>(w));
  le32(pvr, 1);  // depth
  le32(pvr, 1);  // surfaces
  le32(pvr, 1);  // faces
  le32(pvr, 1);  // mipmaps
  le32(pvr, static_cast<uint32_t>(meta.size()));
  pvr += meta;
  pvr.append(reinterpret_cast<const char*>(rgba.data()), rgba.size());
  // compressBound gives the worst-case size, so the buffer can hold whatever compress writes.
  // compress then sets zlen to the length really used, and the resize below cuts off the unused
  // tail.
  uLongf zlen = compressBound(static_cast<uLong>(pvr.size()));
  std::string z(zlen, '\0');
  compress(reinterpret_cast<Bytef*>(z.data()), &zlen, reinterpret_cast<const Bytef*>(pvr.data()),
           static_cast<uLong>(pvr.size()));
  z.resize(zlen);
  std::string out = "CCZ!";
  // The explicit length 4 is needed because the literal starts with a zero byte and would
  // otherwise give an empty string. These are bytes 4 to 7 of the container; a zero word follows
  // at 8, the unpacked length at 12 to 15 and the zlib stream from 16. The damage tests change
  // bytes by these positions.
  out += std::string("\0\0\0\2", 4);  // zlib, version 2
  be32(out, 0);
  be32(out, static_cast<uint32_t>(pvr.size()));
  return out + z;
}

std::vector<uint8_t> bytes(const std::string& s) { return {s.begin(), s.end()}; }

// 3 x 2: opaque primaries on top, then half-transparent orange, clear, and opaque white.
const std::vector<uint8_t> kPixels = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255,
                                      255, 128, 0, 128, 0, 0, 0, 0, 255, 255, 255, 255};

// Writes a test picture whose pixel (x, y) is f(x, y), with y counted down from the top row.
// Returns false if SDL_image reports an error, so callers assert on it before loading the file.
bool savePicture(const std::string& path, bool jpeg, int w, int h, const std::function<Color4B(int, int)>& f) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      Color4B c = f(x, y);
      // Rows are stepped by pitch and not by w * 4, since SDL may pad a row. RGBA32 names the byte
      // order in memory, so writing r, g, b, a one by one is right on either endianness.
      auto* p = static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 4;
      p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
    }
  int rc = jpeg ? IMG_SaveJPG(s, path.c_str(), 100) : IMG_SavePNG(s, path.c_str());
  SDL_FreeSurface(s);
  return rc == 0;
}
}  // namespace

TEST(PvrCcz, DecodesToThePixelsWritten) {
  for (bool pre : {false, true}) {
    std::vector<uint8_t> px = kPixels;
    // Multiplies each colour by its alpha, rounded to nearest, as a premultiplied file stores it.
    // For the orange pixel (255, 128, 0, 128), red becomes 32767 / 255 = 128 and green 16511 / 255
    // = 64.
    if (pre)
      for (size_t i = 0; i < px.size(); i += 4)
        for (int c = 0; c < 3; ++c) px[i + c] = static_cast<uint8_t>((px[i + c] * px[i + 3] + 127) / 255);
    std::string why;
    // The four bytes of meta put the pixels at offset 56 instead of 52, so the decoder has to
    // honour the stated metadata size to find them.
    auto tex = Texture2D::decode(bytes(pvrCcz(3, 2, px, pre, "meta")), &why);
    ASSERT_TRUE(tex) << why;
    EXPECT_EQ(tex->width(), 3);
    EXPECT_EQ(tex->height(), 2);
    for (int i = 0; i < 6; ++i) {
      // Both rounds compare with the straight colours in kPixels, not with px, so a premultiplied
      // file must read back unmultiplied. Index i runs row by row from the top: i = 3 is pixel (0,
      // 1), the orange one.
      const uint8_t* want = &kPixels[static_cast<size_t>(i) * 4];
      Color4B got = tex->pixelAt(i % 3, i / 3);
      SCOPED_TRACE(testing::Message() << "pixel " << i << " premultiplied " << pre);
      EXPECT_EQ(got.a, want[3]);
      // A fully clear pixel has lost its colour once it is multiplied by alpha 0, so only its
      // alpha can be compared. For the others 1 is allowed for rounding: green 64 at alpha 128
      // goes back to 127.5, against 128 written.
      if (want[3] == 0) continue;
      EXPECT_NEAR(got.r, want[0], 1);
      EXPECT_NEAR(got.g, want[1], 1);
      EXPECT_NEAR(got.b, want[2], 1);
    }
  }
}

TEST(PvrCcz, RejectsDamagedFilesWithAReason) {
  std::string good = pvrCcz(3, 2, kPixels, false);
  std::string badMagic = good;
  badMagic[0] = 'X';
  std::string notZlib = good;
  // Byte 5 is the low byte of the compression type, which is 0 in a good container.
  notZlib[5] = 1;
  // The cut takes the four checksum bytes that end a zlib stream and one byte of data before them,
  // while the header still states the full length.
  std::string truncated = good.substr(0, good.size() - 5);
  std::string lying = good;
  // The good picture unpacks to 52 + 24 = 76 bytes, so this states 77. The low byte is 76 and
  // adding 1 causes no carry.
  lying[15] = static_cast<char>(lying[15] + 1);  // stated length one more than the data
  std::string tooBig = good;
  // Byte 12 is the high byte of the stated length, which now reads 0x7f00004c, about 2 GB. The
  // decoder has to refuse it with a reason like the others.
  tooBig[12] = '\x7f';
  std::string otherFormat = pvrCcz(3, 2, kPixels, false, "", "bgra");
  for (const std::string* s : {&badMagic, &notZlib, &truncated, &lying, &tooBig, &otherFormat}) {
    std::string why;
    EXPECT_FALSE(Texture2D::decode(bytes(*s), &why));
    EXPECT_FALSE(why.empty());
  }
  // A picture claiming more pixels than it carries.
  std::string shortPixels = pvrCcz(3, 3, kPixels, false);
  // 3 x 3 pixels need 36 bytes and only 24 are there. The container's own length is correct, so
  // the fault shows only when the picture header is checked against the data. decodePvrCcz is
  // called directly to match its reason text.
  std::string why;
  EXPECT_FALSE(decodePvrCcz(bytes(shortPixels), why));
  EXPECT_NE(why.find("shorter"), std::string::npos);
}

TEST(Textures, PngAndJpegLoadThroughTheCache) {
  Stage st;
  TempDir dir;
  // Left half red, right half blue, with the lower right quarter at alpha 100. The samples below
  // lie well inside these areas, away from the edges at 8, where JPEG blurs colours together.
  auto f = [](int x, int y) { return x < 8 ? Color4B{200, 40, 40, 255} : Color4B{40, 40, 200, y < 8 ? uint8_t(255) : uint8_t(100)}; };
  ASSERT_TRUE(savePicture(dir.path() + "a.png", false, 16, 16, f));
  ASSERT_TRUE(savePicture(dir.path() + "b.jpg", true, 16, 16, f));
  auto& cache = TextureCache::getInstance();
  auto png = cache.addImage(dir.path() + "a.png");
  ASSERT_TRUE(png);
  EXPECT_EQ(png->width(), 16);
  EXPECT_TRUE(same(png->pixelAt(2, 2), {200, 40, 40, 255}));
  EXPECT_TRUE(same(png->pixelAt(12, 12), {40, 40, 200, 100}, 1)) << str(png->pixelAt(12, 12));
  auto jpg = cache.addImage(dir.path() + "b.jpg");
  ASSERT_TRUE(jpg);
  // JPEG carries no alpha, so the quarter written with alpha 100 must come back opaque. The colour
  // check allows 12 because the format is lossy even at quality 100.
  EXPECT_TRUE(jpg->isOpaque());
  EXPECT_TRUE(same(jpg->pixelAt(2, 2), {200, 40, 40, 255}, 12)) << str(jpg->pixelAt(2, 2));
  // Loaded once: the second add and the look-up give the same texture.
  EXPECT_EQ(cache.addImage(dir.path() + "a.png"), png);
  EXPECT_EQ(cache.getTextureForKey(dir.path() + "a.png"), png);
  cache.removeTextureForKey(dir.path() + "a.png");
  EXPECT_FALSE(cache.getTextureForKey(dir.path() + "a.png"));
  EXPECT_TRUE(cache.getTextureForKey(dir.path() + "b.jpg"));
  // Removing what was never loaded is harmless.
  cache.removeTextureForKey(dir.path() + "never.png");
  // Only b.jpg is left: a.png was removed, its second add made no new entry, and removing an
  // unknown key changed nothing.
  EXPECT_EQ(cache.size(), 1u);
}

TEST(Textures, PicturesGivenBackStayDecodedWithinABound) {
  Stage st;
  TempDir dir;
  const std::string small = dir.path() + "a.png";
  ASSERT_TRUE(savePicture(small, false, 16, 16, [](int, int) { return kRed; }));
  auto& cache = TextureCache::getInstance();
  auto a = cache.addImage(small);
  cache.removeTextureForKey(small);
  EXPECT_FALSE(cache.getTextureForKey(small));
  // With the file gone from disk, a later addImage can only succeed from a decoded copy the cache
  // still holds.
  std::filesystem::remove(small);
  // Asked for again: the same decoded picture, the file not read.
  EXPECT_EQ(cache.addImage(small), a);
  EXPECT_EQ(cache.getTextureForKey(small), a);
  cache.removeTextureForKey(small);
  // Larger pictures given back after it, past the bound, push it out: it is read anew.
  constexpr int side = 1024;
  // Each picture takes 1024 * 1024 * 4 bytes, or 4 MiB. One more than fits in the bound means
  // these pictures alone exceed it, whatever kGivenBackBytes is: a bound of 64 MiB would give 17.
  const size_t count = TextureCache::kGivenBackBytes / (side * side * 4) + 1;
  for (size_t i = 0; i < count; ++i) {
    const std::string key = dir.path() + "big" + std::to_string(i);
    cache.addTexture(key, Texture2D::createWithPixels(side, side, std::vector<uint32_t>(side * side)));
    cache.removeTextureForKey(key);
  }
  // The small picture's file was deleted above, so once its decoded copy is pushed out the load
  // fails and the placeholder comes back. The same goes for big0, which was given back first and
  // never had a file.
  EXPECT_EQ(cache.addImage(small), TextureCache::placeholder());
  EXPECT_EQ(cache.addImage(dir.path() + "big0"), TextureCache::placeholder());
  const std::string latest = dir.path() + "big" + std::to_string(count - 1);
  EXPECT_NE(cache.addImage(latest), TextureCache::placeholder());
  // The add just before took the picture back into use. Giving it back again puts it among the
  // kept copies, so the next check proves that removeAllTextures drops those too.
  cache.removeTextureForKey(latest);
  cache.removeAllTextures();
  EXPECT_EQ(cache.addImage(latest), TextureCache::placeholder());
}

TEST(Textures, MissingOrBrokenPicturesShowThePlaceholder) {
  Stage st;
  TempDir dir;
  std::string broken = dir.put("broken.png", "\x89PNG not really");
  auto& cache = TextureCache::getInstance();
  for (const std::string& path : {dir.path() + "nothing.png", broken}) {
    auto t = cache.addImage(path);
    EXPECT_EQ(t, TextureCache::placeholder());
    // The placeholder is returned but not filed under the failing path, so a look-up still reports
    // that nothing is loaded there.
    EXPECT_FALSE(cache.getTextureForKey(path));
  }
  auto s = Sprite::create(dir.path() + "nothing.png");
  s->setAnchorPoint({0, 0});
  st.scene->addChild(s);
  st.draw();
  EXPECT_EQ(s->getContentSize(), (Size{32, 32}));
  // The checker's second square of the top row is magenta.
  EXPECT_PIXEL(st, 9, 30, (Color4B{255, 0, 255, 255}), 0);
  EXPECT_PIXEL(st, 1, 30, kBlack, 0);
}

TEST(SpriteFrames, PropertyListSheetsWithTheirTexture) {
  Stage st;
  TempDir dir;
  // 32 x 16 sheet: left 16 x 16 red with a green top row, right 16 x 16 blue.
  ASSERT_TRUE(savePicture(dir.path() + "icons.png", false, 32, 16,
                          [](int x, int y) { return x < 16 ? (y == 0 ? kGreen : kRed) : kBlue; }));
  // bad.png would cover x 30 to 45 of a sheet 32 wide. Only that frame is dropped; the call still
  // returns true and the other two are usable. textureFileName is a bare name, found in the folder
  // of the plist.
  dir.put("icons.plist", R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
 <key>frames</key><dict>
  <key>s_1.png</key><dict><key>frame</key><string>{{0,0},{16,16}}</string><key>offset</key><string>{0,0}</string>
   <key>rotated</key><false/><key>sourceSize</key><string>{16,16}</string></dict>
  <key>s_2.png</key><dict><key>frame</key><string>{{16,0},{16,16}}</string><key>offset</key><string>{2,-3}</string>
   <key>rotated</key><false/><key>sourceSize</key><string>{24,24}</string></dict>
  <key>bad.png</key><dict><key>frame</key><string>{{30,0},{16,16}}</string></dict>
 </dict>
 <key>metadata</key><dict><key>format</key><integer>2</integer><key>textureFileName</key><string>icons.png</string></dict>
</dict></plist>)");
  auto& frames = SpriteFrameCache::getInstance();
  ASSERT_TRUE(frames.addSpriteFramesWithFile(dir.path() + "icons.plist"));
  EXPECT_TRUE(frames.spriteFrameExists("s_1.png"));
  EXPECT_TRUE(frames.spriteFrameExists("s_2.png"));
  EXPECT_FALSE(frames.spriteFrameExists("bad.png"));  // leaves its texture
  EXPECT_FALSE(frames.spriteFrameExists("s_3.png"));
  EXPECT_FALSE(frames.getSpriteFrameByName("s_3.png"));
  auto f2 = frames.getSpriteFrameByName("s_2.png");
  ASSERT_TRUE(f2);
  EXPECT_EQ(f2->getRect(), (Rect{16, 0, 16, 16}));
  EXPECT_EQ(f2->getOriginalSize(), (Size{24, 24}));
  EXPECT_TRUE(TextureCache::getInstance().getTextureForKey(dir.path() + "icons.png"));

  auto a = Sprite::createWithSpriteFrameName("s_1.png");
  a->setAnchorPoint({0, 0});
  a->setPosition(100, 100);
  auto b = Sprite::createWithSpriteFrameName("s_2.png");
  b->setAnchorPoint({0, 0});
  b->setPosition(200, 100);
  st.scene->addChild(a);
  st.scene->addChild(b);
  st.draw();
  EXPECT_PIXEL(st, 100, 100, kRed, 0);
  // Screen y counts up, so the sheet's green top row is drawn at y = 115, the highest row of a
  // 16-pixel frame placed at 100. x = 116 is the first column past it.
  EXPECT_PIXEL(st, 115, 115, kGreen, 0);
  EXPECT_PIXEL(st, 116, 100, kBlack, 0);
  // Trimmed: 16 x 16 inside 24 x 24, centred then moved by (2, -3): x 6..21, y 1..16.
  EXPECT_EQ(b->getContentSize(), (Size{24, 24}));
  // b stands at (200, 100), so its trimmed picture covers x 206 to 221 and y 101 to 116. The blue
  // samples are two opposite corners of it; the black ones lie one pixel outside, still within the
  // 24 x 24 content box.
  EXPECT_PIXEL(st, 205, 100, kBlack, 0);
  EXPECT_PIXEL(st, 206, 101, kBlue, 0);
  EXPECT_PIXEL(st, 221, 116, kBlue, 0);
  EXPECT_PIXEL(st, 222, 116, kBlack, 0);
  EXPECT_PIXEL(st, 206, 117, kBlack, 0);
  // A picture name may be a frame name as well as a file.
  auto byName = Sprite::create("s_1.png");
  EXPECT_TRUE(byName->isFrameDisplayed(frames.getSpriteFrameByName("s_1.png").get()));
  // A missing name is logged and shows the placeholder instead of crashing.
  auto missing = Sprite::createWithSpriteFrameName("s_404.png");
  EXPECT_EQ(missing->getTexture(), TextureCache::placeholder());
}

TEST(SpriteFrames, TurnedFramesAndPvrTexturesDrawUpright) {
  Stage st;
  TempDir dir;
  // A 20 x 30 upright picture (its top 10 rows red, the rest blue) stored turned a quarter
  // clockwise: in the sheet it is 30 wide and 20 tall, its top rows in the right-hand columns.
  std::vector<uint8_t> px;
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 30; ++x) {
      bool topRows = x >= 20;
      std::vector<uint8_t> c = topRows ? std::vector<uint8_t>{255, 0, 0, 255} : std::vector<uint8_t>{0, 0, 255, 255};
      px.insert(px.end(), c.begin(), c.end());
    }
  // The plist below names no texture, so this file is passed as the second argument. Its
  // textureRect gives the upright size 20 x 30 although the picture fills 30 x 20 in the sheet;
  // textureRotated tells the loader to swap the sides.
  dir.put("turned.pvr.ccz", pvrCcz(30, 20, px, false));
  dir.put("turned.plist", R"(<plist><dict><key>frames</key><dict>
  <key>t.png</key><dict><key>textureRect</key><string>{{0,0},{20,30}}</string><key>textureRotated</key><true/>
  <key>spriteSourceSize</key><string>{20,30}</string><key>spriteOffset</key><string>{0,0}</string></dict>
  </dict><key>metadata</key><dict><key>format</key><integer>3</integer></dict></dict></plist>)");
  auto& frames = SpriteFrameCache::getInstance();
  ASSERT_TRUE(frames.addSpriteFramesWithFile(dir.path() + "turned.plist", dir.path() + "turned.pvr.ccz"));
  auto s = Sprite::createWithSpriteFrameName("t.png");
  EXPECT_EQ(s->getContentSize(), (Size{20, 30}));
  s->setAnchorPoint({0, 0});
  s->setPosition(50, 50);
  st.scene->addChild(s);
  st.draw();
  // Drawn at (50, 50) the picture covers x 50 to 69 and y 50 to 79, with the ten red rows at y 70
  // to 79. A turn the wrong way would put red at the bottom, and unswapped sides would colour the
  // black samples outside.
  EXPECT_PIXEL(st, 50, 79, kRed, 0);
  EXPECT_PIXEL(st, 69, 70, kRed, 0);
  EXPECT_PIXEL(st, 50, 69, kBlue, 0);
  EXPECT_PIXEL(st, 69, 50, kBlue, 0);
  EXPECT_PIXEL(st, 70, 55, kBlack, 0);
  EXPECT_PIXEL(st, 55, 80, kBlack, 0);
  EXPECT_PIXEL(st, 49, 55, kBlack, 0);
}

TEST(SpriteFrames, UnreadableSheetsFailCleanly) {
  Stage st;
  auto& frames = SpriteFrameCache::getInstance();
  EXPECT_FALSE(frames.addSpriteFramesWithFile("/nonexistent/sheet.plist"));
  // The texture given is a good one, so only the text can cause the failure: first XML that breaks
  // off, then well-formed XML without a frames entry.
  EXPECT_FALSE(frames.addSpriteFramesWithText("<plist><dict><key>frames</key>", solid(4, 4, kRed)));
  EXPECT_FALSE(frames.addSpriteFramesWithText("<plist><dict><key>x</key><string>y</string></dict></plist>", solid(4, 4, kRed)));
  // The frame cache is shared by the whole process, so 0 holds only if it starts empty and no
  // failed call left frames behind.
  EXPECT_EQ(frames.size(), 0u);
}
