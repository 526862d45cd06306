// The screen preload cache: loading and giving back an entry, ids without an entry, the
// pre-battle trio, the shared small-icon sheets, and every file the entries name.
#include <gtest/gtest.h>

#include "engine/layout/LayoutCache.h"
#include "engine/texture/SpriteFrameCache.h"
#include "engine/texture/TextureCache.h"
#include "lib/LoadAsync.h"
#include "tests/game/support/RuntimeWorld.h"

namespace {

using F = LoadAsync::FuncName;

// Every test runs on its own RuntimeWorld, while the texture and layout caches are reached through
// getInstance() and so are emptied by hand in SetUp.
class PreloadCache : public ::testing::Test {
 protected:
  // Members are built in declaration order, so the world exists before TextureCache::getInstance()
  // is called for the next one.
  gametest::RuntimeWorld world;
  eng::TextureCache& textures = eng::TextureCache::getInstance();

  // Without this, a picture or layout left by an earlier test would satisfy the loaded and
  // isCached checks even if create() did nothing.
  void SetUp() override {
    textures.removeAllTextures();
    eng::layout::LayoutCache::getInstance().clear();
  }
  // Asks the cache by full path and loads nothing itself, so a true result means an earlier call
  // put the picture there.
  bool loaded(const std::string& path) { return textures.getTextureForKey(path) != nullptr; }
};

TEST_F(PreloadCache, AnEntryLoadsItsPicturesAndLayoutAndGivesThePicturesBack) {
  LoadAsync::create(F::Common);
  EXPECT_TRUE(loaded("res/resource/images/ui/common/common_bg_1.png"));
  EXPECT_TRUE(loaded("res/resource/images/ui/common/texture_frame_2.png"));
  auto& layouts = eng::layout::LayoutCache::getInstance();
  EXPECT_TRUE(layouts.isCached("res/resource/battle_show_detail_window.json"));
  // Release takes back the pictures only: the layout checked before it must still be cached
  // afterwards.
  LoadAsync::release(F::Common);
  EXPECT_FALSE(loaded("res/resource/images/ui/common/common_bg_1.png"));
  EXPECT_FALSE(loaded("res/resource/images/ui/common/texture_frame_2.png"));
  EXPECT_TRUE(layouts.isCached("res/resource/battle_show_detail_window.json"));
}

TEST_F(PreloadCache, EntriesAreKeptApartByTheirFolders) {
  // Both entries have a picture called bg1.png. They differ only in the folder, so a cache key cut
  // down to the file name would make releasing Index take Wonderful's picture too.
  LoadAsync::create(F::Index);
  LoadAsync::create(F::Wonderful);
  EXPECT_TRUE(loaded("res/resource/images/ui/index/bg1.png"));
  EXPECT_TRUE(loaded("res/resource/images/ui/wonderful/bg1.png"));
  LoadAsync::release(F::Index);
  EXPECT_FALSE(loaded("res/resource/images/ui/index/bg1.png"));
  EXPECT_TRUE(loaded("res/resource/images/ui/wonderful/bg1.png"));
}

TEST_F(PreloadCache, IdsWithoutAnEntryDoNothing) {
  // Pvp is loaded first so that a stray release has something to remove. With an empty cache, the
  // size check could not show it.
  LoadAsync::create(F::Pvp);
  size_t before = textures.size();
  for (int id : {-1, 9, 100, 109, 1006, 5000}) {
    LoadAsync::create(id);
    LoadAsync::release(id);
  }
  EXPECT_EQ(textures.size(), before);
  EXPECT_TRUE(loaded("res/resource/images/ui/pvp/icon_update.png"));
}

TEST_F(PreloadCache, GivingBackAnEntryNeverLoadedLeavesTheOthers) {
  LoadAsync::create(F::Task);
  size_t before = textures.size();
  // Neither Shop nor HeroInfo was created here, so giving them back must not touch the pictures
  // Task loaded.
  LoadAsync::release(F::Shop);
  LoadAsync::release(F::HeroInfo);
  EXPECT_EQ(textures.size(), before);
  EXPECT_TRUE(loaded("res/resource/images/ui/Task/task_name_bg.png"));
}

TEST_F(PreloadCache, LoadingPointTakesThePreBattleTrioInAndOut) {
  const char* trio[] = {"res/resource/images/ui/battle/selectHero/list_bg.png",
                        "res/resource/images/ui/battle/point_fight.png",
                        "res/resource/images/ui/battle/raids/raids.png"};
  // The argument 1 loads the three pictures, and 0 releases them.
  LoadAsync::LoadingPoint(1);
  for (const char* p : trio) EXPECT_TRUE(loaded(p)) << p;
  LoadAsync::LoadingPoint(0);
  for (const char* p : trio) EXPECT_FALSE(loaded(p)) << p;
  // The trio is loaded again so that the call with 2 has something to release. Right after the
  // call with 0, the last loop would pass even if 2 did nothing.
  LoadAsync::LoadingPoint(1);
  LoadAsync::LoadingPoint(2);
  for (const char* p : trio) EXPECT_FALSE(loaded(p)) << p;
}

TEST_F(PreloadCache, TheSharedSheetsFillTheFrameCache) {
  auto& frames = eng::SpriteFrameCache::getInstance();
  // Starting from no frames means the names below can only come from createCache().
  frames.removeAllSpriteFrames();
  LoadAsync::createCache();
  for (const char* name : {"s_101020.png", "s_301000.png", "s_200010.png", "s_460100.png", "locked.png",
                           "acquire_hero_anim_1.png", "acquire_hero_anim_25.png"})
    EXPECT_TRUE(frames.spriteFrameExists(name)) << name;
  EXPECT_TRUE(loaded("res/resource/images/small/role.pvr.ccz"));
  EXPECT_TRUE(loaded("res/resource/images/small/talisman.pvr.ccz"));
  EXPECT_EQ(world.director().errors().errorCount(), 0);
}

TEST_F(PreloadCache, EveryFileTheEntriesNameIsShipped) {
  auto& files = world.director().fileUtils();
  // Walks the whole table instead of a sample, so a new entry is covered as soon as it is added.
  // The id in the message tells which entry names the absent file.
  for (const auto& [id, entry] : LoadAsync::loadImages()) {
    for (const auto& p : LoadAsync::layoutPaths(entry)) EXPECT_TRUE(files.isFileExist(p)) << id << ": " << p;
    for (const auto& p : LoadAsync::picturePaths(entry)) EXPECT_TRUE(files.isFileExist(p)) << id << ": " << p;
  }
  for (const auto& [plist, texture] : LoadAsync::cacheSheets()) {
    EXPECT_TRUE(files.isFileExist(plist)) << plist;
    EXPECT_TRUE(files.isFileExist(texture)) << texture;
  }
  auto& layouts = eng::layout::LayoutCache::getInstance();
  // These three layouts are loaded outright instead of only being looked for, so one that exists
  // but cannot be parsed fails as well, with lastError() giving the reason.
  for (const char* own : {"res/resource/login.json", "res/resource/server_list.json", "res/resource/LoadingLayer.json"})
    EXPECT_NE(layouts.load(own), nullptr) << layouts.lastError();
}

TEST_F(PreloadCache, TheEntriesKeepTheirShippedNames) {
  const auto& all = LoadAsync::loadImages();
  // The count is pinned, so adding or dropping an entry means changing this number too.
  EXPECT_EQ(all.size(), 22u);
  // The key and the name are spelled differently, and both are matched as they stand.
  EXPECT_EQ(all.at(F::pvp_rand).name, "pvp_rank");
  EXPECT_EQ(all.at(F::pvp_rand).content_path_name, "pvp/rank");
  EXPECT_EQ(all.at(F::Friend).json.size(), 4u);
  // The spelling heor_ is part of the path. The file check in the test above uses the same paths,
  // so the name can only change together with the file on disk.
  EXPECT_EQ(LoadAsync::picturePaths(all.at(F::HeroInfo))[1],
            "res/resource/images/ui/HeroInfo/heor_relation_bg_disable.png");
}

}  // namespace
