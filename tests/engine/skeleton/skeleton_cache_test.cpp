// Shared skeleton files: nodes from one folder share one parsed description, a changed file is
// read again, scales are kept apart, a broken file is never kept, and while a game runs under
// one root and search paths a folder once read is not read again.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "TestSkeleton.h"
#include "engine/app/HeadlessRunner.h"
#include "engine/skeleton/SkeletonCache.h"

using namespace eng;

namespace {

struct SkeletonCacheTest : ::testing::Test {
  skeltest::TempFolder dir;
  void SetUp() override {
    SkeletonCache::getInstance().clear();
    dir.write("skeleton.json", skeltest::kSkeletonJson);
    dir.write("skeleton.atlas", skeltest::kAtlas);
  }
  void TearDown() override { SkeletonCache::destroyInstance(); }
};

}  // namespace

TEST_F(SkeletonCacheTest, NodesFromOneFolderShareTheirDescription) {
  auto a = SkeletonNode::createFromFolder(dir.path());
  auto b = SkeletonNode::createFromFolder(dir.path());
  EXPECT_EQ(&a->skeleton().data(), &b->skeleton().data());
  EXPECT_EQ(a->atlas(), b->atlas());
  EXPECT_EQ(SkeletonCache::getInstance().size(), 2u);
  // Each node still plays on its own.
  a->setAnimation(0, "attack", false);
  EXPECT_EQ(a->getCurrentAnimation(0), "attack");
  EXPECT_EQ(b->getCurrentAnimation(0), "");
}

TEST_F(SkeletonCacheTest, ScalesAreKeptApart) {
  auto one = SkeletonNode::createFromFolder(dir.path(), 1);
  auto two = SkeletonNode::createFromFolder(dir.path(), 2);
  EXPECT_NE(&one->skeleton().data(), &two->skeleton().data());
  EXPECT_DOUBLE_EQ(two->getContentSize().width, one->getContentSize().width * 2);
}

TEST_F(SkeletonCacheTest, AChangedFileIsReadAgain) {
  auto before = SkeletonNode::createFromFolder(dir.path());
  ASSERT_TRUE(before->hasAnimation("walk"));
  std::string json = skeltest::kSkeletonJson;
  const auto at = json.find("\"walk\"");
  ASSERT_NE(at, std::string::npos);
  json.replace(at, 6, "\"jog\"");
  dir.write("skeleton.json", json);
  auto after = SkeletonNode::createFromFolder(dir.path());
  EXPECT_TRUE(after->hasAnimation("jog"));
  EXPECT_FALSE(after->hasAnimation("walk"));
  EXPECT_TRUE(before->hasAnimation("walk"));  // the old node keeps what it was made from
}

TEST_F(SkeletonCacheTest, ABrokenFileIsNotKept) {
  dir.write("skeleton.json", "{ not json");
  auto broken = SkeletonNode::createFromFolder(dir.path());
  EXPECT_FALSE(broken->isLoaded());
  dir.write("skeleton.json", skeltest::kSkeletonJson);
  auto mended = SkeletonNode::createFromFolder(dir.path());
  EXPECT_TRUE(mended->isLoaded());
}

TEST_F(SkeletonCacheTest, UnderOneRootAndSearchPathsAFolderIsReadOnce) {
  auto make = [&] { return SkeletonNode::createFromFolder(dir.path()); };
  {
    HeadlessRunner run;
    auto first = make();
    ASSERT_TRUE(first->isLoaded());
    std::filesystem::remove(dir.path() + "/skeleton.json");
    auto second = make();
    EXPECT_TRUE(second->isLoaded());
    EXPECT_EQ(&first->skeleton().data(), &second->skeleton().data());
  }
  // A later run with the same root and search paths trusts it too...
  HeadlessRunner next;
  EXPECT_TRUE(make()->isLoaded());
  // ...but other search paths are a reason to look again.
  next.director().fileUtils().addSearchPath("elsewhere");
  EXPECT_FALSE(make()->isLoaded());
  dir.write("skeleton.json", skeltest::kSkeletonJson);
  EXPECT_TRUE(make()->isLoaded());
}
