// The resource audit. Everything resolves through the search paths the game sets (the root,
// res/, res/resource/, res/resource/font/), so a name that works here works in the game.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "conf/Constant.h"
#include "engine/layout/LayoutCache.h"
#include "engine/particles/ParticleConfig.h"
#include "engine/platform/FileUtils.h"
#include "engine/text/TextLayout.h"
#include "engine/texture/ImageDecoder.h"
#include "engine/texture/ResourceFiles.h"
#include "engine/texture/SpriteFrameCache.h"
#include "engine/texture/TextureCache.h"
#include "engine/ui/BitmapFont.h"
#include "tools/resgen/Expansion.h"
#include "tools/resgen/Manifest.h"

#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;
using namespace eng;

// The suite sets up one shared view of the resources and checks layouts, sheets, fonts and
// pictures against each other. SetUpTestSuite points a FileUtils at the game's root, expands the
// generator's manifest with the tables of src/conf and loads the sheets it lists. The tests then
// compare that expanded list with what the layout, frame, font and texture caches return. Helpers
// walk the widget trees and collect names or decoded pictures, together with the layout and widget
// they came from, so that a failure can be traced to its place.
std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The length is tested first because the subtraction is unsigned: for a name shorter than the tail
// it would wrap to a huge offset, and compare would throw.
bool endsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// The file reader and the expanded manifest are static, so the costly setup runs once for the
// suite. The tests only read them.
class ResourceAudit : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    files_ = new FileUtils;
    files_->setDefaultResourceRootPath(GAME_ROOT_DIR);
    files_->setSearchPaths({"", "res", "res/resource", "res/resource/font"});
    // Resource reads go through this object, so it is installed before the first sheet is loaded.
    setResourceFiles(files_);

    std::string why;
    auto manifest =
        resgen::parseManifest(readFile(GAME_SOURCE_DIR "/tools/resgen/manifest.txt"), &why);
    ASSERT_TRUE(manifest) << why;
    resgen::Tables tables(GAME_SOURCE_DIR "/src/conf");
    auto all = resgen::expand(*manifest, tables, &why);
    ASSERT_TRUE(all) << why;
    // The expansion is moved to the heap because it must outlive this function; the tests read it
    // through expanded_ until the suite is torn down.
    expanded_ = new resgen::Expanded(std::move(*all));
    // Screens look frames up after the preload has filled the cache: load every sheet first.
    for (const auto& s : expanded_->sheets)
      SpriteFrameCache::getInstance().addSpriteFramesWithFile(s.sheet.path);
  }
  // The caches are emptied while the file reader still exists, and the global pointer is cleared
  // before the reader is deleted, so nothing is left pointing at freed memory.
  static void TearDownTestSuite() {
    layout::LayoutCache::destroyInstance();
    ui::BitmapFont::clearCache();
    SpriteFrameCache::destroyInstance();
    TextureCache::destroyInstance();
    setResourceFiles(nullptr);
    delete expanded_;
    delete files_;
  }

  static bool resolves(const std::string& name) {
    return !files_->fullPathForFilename(name).empty();
  }
  // A picture name of a layout: a frame of a loaded sheet, or a file.
  static bool pictureResolves(const std::string& name) {
    // The frame lookup relies on the sheets loaded in SetUpTestSuite. Without them a frame name
    // would pass only if a file of the same name existed.
    return SpriteFrameCache::getInstance().spriteFrameExists(name) || resolves(name);
  }

  static FileUtils* files_;
  static resgen::Expanded* expanded_;
};

FileUtils* ResourceAudit::files_ = nullptr;
resgen::Expanded* ResourceAudit::expanded_ = nullptr;

// Lists only the .json files directly in res/resource, not those in folders below it, as paths
// from the root. The error code keeps a missing folder from throwing: it gives an empty list, over
// which a loop checks nothing, so callers need a guard of their own. Directory order is
// unspecified, hence the sort.
std::vector<std::string> layoutFiles() {
  std::vector<std::string> out;
  fs::path dir = fs::path(GAME_ROOT_DIR) / "res/resource";
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(dir, ec))
    if (e.is_regular_file() && e.path().extension() == ".json")
      out.push_back("res/resource/" + e.path().filename().string());
  std::sort(out.begin(), out.end());
  return out;
}

// Every name a widget description points at, with the field it came from.
void namesOf(const layout::WidgetSpec& s, const std::string& where,
             std::vector<std::pair<std::string, std::string>>& pictures,
             std::vector<std::pair<std::string, std::string>>& files,
             std::vector<std::pair<std::string, std::string>>& fonts) {
  // The trail grows with each level: "a.json:" becomes "a.json:/Panel" and then
  // "a.json:/Panel/Button_1".
  std::string here = where + "/" + s.name;
  // An empty field means the widget has no such picture, so it is passed over and not reported as
  // missing.
  for (const std::string* p :
       {&s.backgroundImage, &s.image, &s.normal, &s.pressed, &s.disabled, &s.bar, &s.progressBar,
        &s.ball, &s.ballPressed, &s.ballDisabled, &s.background, &s.backgroundSelected, &s.cross,
        &s.backgroundDisabled, &s.crossDisabled})
    if (!p->empty()) pictures.push_back({*p, here});
  for (const std::string* p : {&s.charMap, &s.font, &s.titleFont})
    if (!p->empty()) files.push_back({*p, here});
  // Bitmap fonts are kept apart from plain files because the test loads them, which also proves
  // that they parse.
  if (!s.fntFile.empty()) fonts.push_back({s.fntFile, here});
  for (const auto& c : s.children) namesOf(c, here, pictures, files, fonts);
}

// Every picture a layout lays under a screen or a window, decoded: the backgrounds and images of
// its top three levels that span at least two fifths of the game's window each way (frames of
// sheets are no backgrounds).
void forEachWindowPicture(
    const std::function<void(const std::string&, const layout::WidgetSpec&, const std::string&, const DecodedImage&)>& fn) {
  // With this window the two-fifths rule asks for at least 454.4 by 256. A picture of 500 by 300
  // counts, while a strip of 1136 by 200 does not.
  const Size screen{1136, 640};
  for (const auto& path : layoutFiles()) {
    auto doc = layout::LayoutCache::getInstance().load(path);
    // A failed ASSERT leaves only this helper, not the test that called it. The test goes on to
    // its own minimum count.
    ASSERT_TRUE(doc) << layout::LayoutCache::getInstance().lastError();
    // A std::function is used because the lambda has to call itself for the children.
    std::function<void(const layout::WidgetSpec&, int)> visit = [&](const layout::WidgetSpec& s, int depth) {
      for (const std::string* picture : {&s.backgroundImage, &s.image}) {
        if (picture->empty()) continue;
        auto bytes = readResource(*picture);
        // A name that cannot be read as a file is skipped here. That covers sheet frames; a name
        // that resolves to nothing at all is reported by the test of layout names.
        if (!bytes) continue;
        std::string why;
        auto image = decodeImage(*bytes, why);
        ASSERT_TRUE(image) << *picture << ": " << why;
        // The size the widget declares wins over the picture's own, since a small picture
        // stretched over the screen is a background too. Without a declared size the pixel size
        // stands in.
        const Size size = s.size.value_or(Size{static_cast<double>(image->width), static_cast<double>(image->height)});
        if (size.width >= 0.4 * screen.width && size.height >= 0.4 * screen.height) fn(path, s, *picture, *image);
      }
      // The root has depth 0, so this reaches its children and grandchildren and stops there,
      // which makes three levels.
      if (depth < 2)
        for (const auto& child : s.children) visit(child, depth + 1);
    };
    visit(doc->root, 0);
  }
}

}  // namespace

TEST_F(ResourceAudit, EveryLayoutLoadsAndEveryNameItHoldsResolves) {
  auto layouts = layoutFiles();
  ASSERT_FALSE(layouts.empty()) << "no layout under " << GAME_ROOT_DIR << "/res/resource";
  for (const auto& path : layouts) {
    auto doc = layout::LayoutCache::getInstance().load(path);
    EXPECT_TRUE(doc) << layout::LayoutCache::getInstance().lastError();
    // A layout that fails to load is reported above and then left, so one bad file does not hide
    // the faults of the rest.
    if (!doc) continue;
    std::vector<std::pair<std::string, std::string>> pictures, files, fonts;
    namesOf(doc->root, path + ":", pictures, files, fonts);
    for (const auto& [name, where] : pictures)
      EXPECT_TRUE(pictureResolves(name)) << where << " names \"" << name << "\"";
    for (const auto& [name, where] : files)
      EXPECT_TRUE(resolves(name)) << where << " names \"" << name << "\"";
    for (const auto& [name, where] : fonts)
      EXPECT_TRUE(ui::BitmapFont::get(name)) << where << " names \"" << name << "\"";
  }
}

// A screen's own background and its window's picture (any picture of a layout's top three
// levels that spans at least two fifths of the game's window each way) hide whatever lies under
// them: the hub or another screen never shows through a page or a window. The gift-code
// window's turning glow is light, not a background.
TEST_F(ResourceAudit, EveryScreenAndWindowBackgroundIsOpaque) {
  const std::set<std::string> glows = {"res/resource/images/ui/index/light.png"};
  int checked = 0;
  forEachWindowPicture([&](const std::string& path, const layout::WidgetSpec& s, const std::string& picture,
                           const DecodedImage& image) {
    // Exempt pictures return before the counter, so they do not help to reach the minimum below.
    if (glows.count(picture)) return;
    ++checked;
    // Pixels are ARGB with alpha in the top byte: 0xff204060 shifts down to 0xff and is opaque,
    // while 0x80204060 gives 0x80 and is counted.
    const auto seeThrough = std::count_if(image.pixels.begin(), image.pixels.end(),
                                          [](uint32_t argb) { return (argb >> 24) != 0xff; });
    EXPECT_EQ(seeThrough, 0) << path << ": " << s.name << " draws " << picture << " with see-through pixels";
  });
  // Without a lower bound the test would pass when no background was found at all. A picture used
  // by several layouts counts once for each use.
  EXPECT_GT(checked, 50) << "the screens' backgrounds were found";
}

// A button whose picture carries no word says what it does all the same: a title, a word or
// picture of its own, or one laid on it. The battle's hero buttons get their hero's head and the
// arena shop's buy buttons their price from the code.
TEST_F(ResourceAudit, EveryButtonWithAWordlessPictureSaysWhatItDoes) {
  // Gathers the paths of manifest buttons without a text. Layout buttons are matched by exact
  // path, so a picture that is not in the manifest is not judged here.
  std::set<std::string> wordless;
  for (const auto& item : expanded_->pictures)
    if (item.kind == "button" && item.get("text").empty()) wordless.insert(item.path);
  ASSERT_FALSE(wordless.empty());
  // The exemptions pair a layout with a widget name, so a Button_1 in another layout is still
  // checked.
  const std::set<std::pair<std::string, std::string>> filledByCode = {
      {"res/resource/battle_scene.json", "Button_1"}, {"res/resource/battle_scene.json", "Button_2"},
      {"res/resource/battle_scene.json", "Button_3"}, {"res/resource/battle_scene.json", "Button_4"},
      {"res/resource/battle_scene.json", "Button_5"}, {"res/resource/pvp_shop.json", "Button_shop"}};
  // Only the kind of the widget matters here. An empty text counts as well, because the code may
  // fill it in later.
  auto saysSomething = [](const layout::WidgetSpec& s) {
    return s.kind == layout::WidgetKind::Text || s.kind == layout::WidgetKind::ImageView ||
           s.kind == layout::WidgetKind::TextAtlas || s.kind == layout::WidgetKind::TextBMFont;
  };
  for (const auto& path : layoutFiles()) {
    auto doc = layout::LayoutCache::getInstance().load(path);
    if (!doc) continue;
    // The walk looks at children from their parent, since a label laid on a button is the button's
    // sibling and cannot be reached from the button itself.
    std::function<void(const layout::WidgetSpec&)> visit = [&](const layout::WidgetSpec& parent) {
      for (const auto& b : parent.children) {
        // The descent comes before the filters, because each continue below would otherwise also
        // skip everything nested in that child.
        visit(b);
        if (b.kind != layout::WidgetKind::Button || !wordless.count(b.normal) || filledByCode.count({path, b.name})) continue;
        if (b.title && !b.title->empty()) continue;
        // Only direct children are searched; a label deeper inside the button does not count.
        if (std::any_of(b.children.begin(), b.children.end(), saysSomething)) continue;
        // A sibling counts as laid on the button only when both positions are set and exactly
        // equal. A label at (100, 50) serves a button at (100, 50), but not one at (100, 52).
        const bool laidOn = std::any_of(parent.children.begin(), parent.children.end(), [&](const layout::WidgetSpec& o) {
          return &o != &b && saysSomething(o) && o.position && b.position && *o.position == *b.position;
        });
        EXPECT_TRUE(laidOn) << path << ": " << b.name << " shows the wordless " << b.normal;
      }
    };
    visit(doc->root);
  }
}

TEST_F(ResourceAudit, EveryFileOfTheManifestIsThereAndDecodes) {
  for (const auto& path : resgen::outputPaths(*expanded_)) {
    std::string full = files_->fullPathForFilename(path);
    EXPECT_FALSE(full.empty()) << path << " was not generated";
    // Other outputs, such as .plist files, need only exist; pictures are also decoded. A missing
    // file stops here, since its absence is already reported.
    if (full.empty() ||
        !(endsWith(path, ".png") || endsWith(path, ".jpg") || endsWith(path, ".pvr.ccz")))
      continue;
    auto bytes = readResource(path);
    std::string why;
    // The && keeps a failed read from being dereferenced. In that case the reason stays empty and
    // the path alone identifies the file.
    EXPECT_TRUE(bytes && Texture2D::decode(*bytes, &why)) << path << ": " << why;
  }
}

TEST_F(ResourceAudit, EveryTalismanHasBothParticleFilesAndTheyRead) {
  int read = 0;
  for (const auto& path : resgen::outputPaths(*expanded_)) {
    if (path.find("images/particle/") == std::string::npos || !endsWith(path, ".plist")) continue;
    std::string why;
    auto text = files_->getStringFromFile(path);
    ASSERT_TRUE(text) << path;
    auto config = parseParticleConfig(*text, &why);
    ASSERT_TRUE(config) << path << ": " << why;
    // The particle file may name either a sheet frame or a file of its own, so both are accepted.
    EXPECT_TRUE(pictureResolves(config->texture)) << path << " names " << config->texture;
    ++read;
  }
  // The exact count catches a file that the manifest no longer lists: the loop would never meet
  // it, and the total would be 7.
  EXPECT_EQ(read, 2 * 4) << "two files for each of the four talismans";
}

TEST_F(ResourceAudit, EverySheetHoldsItsFramesOnItsOwnTexture) {
  for (const auto& s : expanded_->sheets) {
    ASSERT_FALSE(s.frames.empty()) << s.sheet.path << " has no frames";
    auto texture = TextureCache::getInstance().getTextureForKey(resgen::sheetTexturePath(s.sheet));
    // A missing texture and the placeholder picture both count as a failed load; testing for null
    // alone would let the placeholder through.
    EXPECT_TRUE(texture && texture != TextureCache::placeholder())
        << s.sheet.path << ": its texture did not load";
    for (const auto& f : s.frames) {
      auto frame = SpriteFrameCache::getInstance().getSpriteFrameByName(f.path);
      EXPECT_TRUE(frame) << s.sheet.path << " lacks " << f.path;
      // EXPECT does not stop the test, so a missing frame must be kept from the dereference below.
      if (frame) {
        // Frames are looked up by name across all sheets. If two sheets held the same name, one of
        // them would get the other's frame, and this comparison shows it.
        EXPECT_EQ(frame->getTexture(), texture) << f.path << " comes from another sheet";
      }
    }
  }
}

TEST_F(ResourceAudit, EveryBitmapFontReadsWithAllItsCharacters) {
  for (const auto& it : expanded_->pictures) {
    if (it.kind != "font") continue;
    auto font = ui::BitmapFont::get(it.path);
    ASSERT_TRUE(font) << it.path;
    // A font can be read while the picture of its page is missing, so the page is checked apart
    // from the description.
    EXPECT_NE(font->page(0), TextureCache::placeholder()) << it.path << ": its page did not load";
    // The text is decoded to code points first, so a character of several UTF-8 bytes is looked up
    // as one glyph.
    for (char32_t c : decodeUtf8(it.get("chars")))
      EXPECT_TRUE(font->glyph(c)) << it.path << " lacks U+" << std::hex << int(c);
  }
}

TEST_F(ResourceAudit, EveryPictureTheSharedConstantsNameResolves) {
  using namespace Constant;
  const std::string_view files[] = {
      ACQUIRE_HERO_ANIM,         TEXT_CONFIG::FONT_NAME,      ResName::AttrActiveMark,
      ResName::AttrInactiveMark, ResName::DEFAULT_ICON_FRAME, ResName::EVENT_ICON_BG_H,
      ResName::EVENT_ICON_BG_N,  ResName::HeroIconBg,         ResName::Icon_Gold,
      ResName::Icon_Silver,      ResName::LOCKED_ICON,        ResName::TEXT_SOUL_H,
      ResName::TEXT_SOUL_DARK,   ResName::TEXT_TALISMAN_H,    ResName::TEXT_TALISMAN_DARK};
  for (auto f : files) EXPECT_TRUE(resolves(std::string(f))) << f;
  // These icons are reached through a lookup by activity type, so the entry must exist before its
  // name can be resolved.
  for (int kind : {ActivityType::ContinueSign, ActivityType::UpLv}) {
    auto icon = ActivityIcon.find(kind);
    ASSERT_TRUE(icon);
    EXPECT_TRUE(resolves(std::string(*icon))) << *icon;
  }
  // Names that are sprite frames, not files: the arena coin and the stand-in for missing heads.
  for (std::string frame : {std::string(ResName::Icon_DFB), std::string("locked.png")})
    EXPECT_TRUE(SpriteFrameCache::getInstance().spriteFrameExists(frame)) << frame;
  // Names resolved through the search paths rather than from the root.
  for (const char* name : {"loading.png", "replaybtn.png", "ui_value/value1.png",
                           "resource/images/PicText/value2.png"})
    EXPECT_TRUE(resolves(name)) << name;
}

namespace {
// Searches depth first, starting with the given widget itself, and returns the first match or
// null. Names repeat within a layout, so callers start from the subtree they mean. The pointer
// leads into the loaded document and is good only as long as that lives.
const layout::WidgetSpec* findSpec(const layout::WidgetSpec& s, const std::string& name) {
  if (s.name == name) return &s;
  for (const auto& c : s.children)
    if (const auto* found = findSpec(c, name)) return found;
  return nullptr;
}
}  // namespace

TEST_F(ResourceAudit, TheSlotDialogHasARecipeLayoutForEveryRecipeLength) {
  auto doc = layout::LayoutCache::getInstance().load("res/resource/WearEquip.json");
  ASSERT_TRUE(doc) << layout::LayoutCache::getInstance().lastError();
  // Length 1 also serves the items made of their pieces.
  std::set<std::size_t> lengths{1};
  auto equip = nlohmann::json::parse(readFile(GAME_SOURCE_DIR "/src/conf/Equip.json"));
  // The set keeps each length once: recipes of 2, 3 and 3 parts, with the 1 already there, ask for
  // the layouts 1, 2 and 3.
  for (const auto& [id, row] : equip.items())
    if (row.contains("Synthesis") && row["Synthesis"].is_array()) lengths.insert(row["Synthesis"].size());
  for (std::size_t n : lengths) {
    const auto* layout = findSpec(doc->root, "Item_Synthesis_Layout_" + std::to_string(n));
    ASSERT_NE(layout, nullptr) << "no layout for recipes of " << n;
    for (std::size_t i = 1; i <= n; ++i) {
      // The search starts at this recipe's layout and not at the root, where the Material_Btn_1 of
      // another length would be found first and hide a missing one. For a length of 3 the buttons
      // 1 to 3 are needed.
      const auto* button = findSpec(*layout, "Material_Btn_" + std::to_string(i));
      ASSERT_NE(button, nullptr) << n << ": material " << i;
      EXPECT_NE(findSpec(*button, "Icon_Frame"), nullptr);
    }
    const auto* current = findSpec(*layout, "Cur_Item_Bg");
    ASSERT_NE(current, nullptr);
    EXPECT_NE(findSpec(*current, "Icon_Frame"), nullptr);
    EXPECT_NE(findSpec(*layout, "Cost_Label"), nullptr);
  }
  const auto* channels = findSpec(doc->root, "Acquire_Channel_Layout");
  ASSERT_NE(channels, nullptr);
  EXPECT_NE(findSpec(*channels, "Cur_Item_Bg"), nullptr);
  EXPECT_NE(findSpec(doc->root, "Items_Title_LiveView"), nullptr);
  // The titles the dialog and the bag load in code, one through the "res" search path.
  for (const char* name : {"res/resource/images/PicText/text_equip_1.png", "resource/images/PicText/text_synthesis.png",
                           "res/resource/images/PicText/text_acquire_channel.png",
                           "res/resource/images/PicText/text_return.png", "res/resource/images/PicText/text_use.png",
                           "res/resource/images/PicText/text_detail.png",
                           "res/resource/images/ui/common/exp_pgr_bar_purple.png"})
    EXPECT_TRUE(resolves(name)) << name;
}

// A button's own title drawn over a picture lettered with another sign ("-" over "+") reads as
// neither: a titled button takes an unlettered picture.
TEST_F(ResourceAudit, NoButtonTitleIsDrawnOverAnotherLettering) {
  std::map<std::string, std::string> lettering;
  // An unlettered picture is stored with an empty text, which keeps it distinct from a picture the
  // manifest does not know.
  for (const auto& item : expanded_->pictures) lettering[item.path] = item.get("text");
  std::function<void(const layout::WidgetSpec&, const std::string&)> walk = [&](const layout::WidgetSpec& s,
                                                                                const std::string& file) {
    if (s.kind == layout::WidgetKind::Button && s.title && !s.title->empty())
      for (const std::string* picture : {&s.normal, &s.pressed, &s.disabled}) {
        auto it = lettering.find(*picture);
        // Unset names and pictures outside the manifest are not in the map and are passed over.
        // Lettering fails even when it equals the title, as the word would then be drawn twice.
        if (it != lettering.end())
          EXPECT_TRUE(it->second.empty()) << file << "/" << s.name << " titled \"" << *s.title << "\" on " << *picture
                                          << " lettered \"" << it->second << "\"";
      }
    for (const auto& c : s.children) walk(c, file);
  };
  for (const auto& path : layoutFiles()) {
    auto doc = layout::LayoutCache::getInstance().load(path);
    ASSERT_TRUE(doc) << layout::LayoutCache::getInstance().lastError();
    walk(doc->root, path);
  }
}

// A window's own background carries no word: the window's title and texts stand on it, and a
// lettered background shows its word through or beside them. The start screen's picture is the
// game's title itself.
TEST_F(ResourceAudit, NoWindowBackgroundCarriesAWordOfItsOwn) {
  const std::set<std::string> titlePictures = {"res/resource/images/ui/common/start_bg.jpg"};
  std::map<std::string, std::string> lettering;
  for (const auto& item : expanded_->pictures) lettering[item.path] = item.get("text");
  int checked = 0;
  forEachWindowPicture([&](const std::string& path, const layout::WidgetSpec& s, const std::string& picture,
                           const DecodedImage&) {
    auto it = lettering.find(picture);
    // A picture outside the manifest has no known lettering. It is neither judged nor counted, so
    // the minimum below speaks only of pictures that were really compared.
    if (it == lettering.end() || titlePictures.count(picture)) return;
    ++checked;
    EXPECT_TRUE(it->second.empty()) << path << ": " << s.name << " lays " << picture << " lettered "" << it->second << """;
  });
  EXPECT_GT(checked, 30) << "the windows' backgrounds were found";
}

TEST_F(ResourceAudit, EveryStageBossHasItsWholePicture) {
  std::set<int> bosses;
  // SBoss is looked for at every depth, so the test does not depend on how the tables nest their
  // stages. Values that are not integers are ignored.
  std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& v) {
    if (v.is_object()) {
      if (auto it = v.find("SBoss"); it != v.end() && it->is_number_integer()) bosses.insert(it->get<int>());
      for (const auto& [k, c] : v.items()) walk(c);
    } else if (v.is_array()) {
      for (const auto& c : v) walk(c);
    }
  };
  // Both tables feed one set, so a boss that appears in several stages is checked once.
  for (const char* table : {"/src/conf/Instance.json", "/src/conf/InstanceJ.json"})
    walk(nlohmann::json::parse(readFile(std::string(GAME_SOURCE_DIR) + table)));
  // If the key were renamed in the tables, the loop below would have nothing to check and pass;
  // this stops that.
  ASSERT_FALSE(bosses.empty());
  for (int id : bosses) {
    const std::string name = "res/resource/images/whole/w_" + std::to_string(id) + ".png";
    EXPECT_TRUE(resolves(name)) << name;
  }
}
