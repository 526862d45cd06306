// The demo scene drawn headless: every kind of drawing shows where it should, and the frame
// saves as a PNG that reads back the same.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "RenderStage.h"
#include "engine/app/DemoScene.h"
#include "engine/skeleton/SkeletonNode.h"
#include "engine/platform/FileUtils.h"
#include "engine/texture/ResourceFiles.h"

using namespace rt;

TEST(Demo, DrawsHeadlessAndSavesAPng) {
  FileUtils files;
  files.setDefaultResourceRootPath(GAME_ROOT_DIR);
  setResourceFiles(&files);
  {
    Stage st;
    auto demo = DemoScene::create();
    st.runner->director().replaceScene(demo);
    st.runner->runFor(1.0);
    ASSERT_EQ(st.runner->director().getRunningScene(), demo.get());
    EXPECT_GT(st.backend->lastComposites(), 10u);

    // The grey card: tinted red but drawn grey.
    Node* grey = demo->findDescendant(DemoScene::kGreyCard);
    ASSERT_TRUE(grey);
    Vec2 g = grey->getPosition();
    Color4B gc = st.at(int(g.x), int(g.y));
    EXPECT_TRUE(gc.r == gc.g && gc.g == gc.b) << str(gc);
    // The round head: its face in the middle, the background outside the cut's circle.
    Node* head = demo->findDescendant(DemoScene::kRoundHead);
    ASSERT_TRUE(head);
    Vec2 h = head->getPosition();
    EXPECT_PIXEL(st, int(h.x), int(h.y) + 12, (Color4B{250, 205, 160, 255}), 2);
    EXPECT_PIXEL(st, int(h.x) - 47, int(h.y) + 47, (Color4B{24, 30, 52, 255}), 0);
    // The panel's gold frame, and lit text inside it.
    Node* panel = demo->findDescendant(DemoScene::kPanel);
    ASSERT_TRUE(panel);
    Rect pb = panel->getBoundingBox();
    EXPECT_PIXEL(st, int(pb.minX()) + 1, int(pb.minY()) + 1, (Color4B{200, 160, 60, 255}), 0);
    Node* title = demo->findDescendant(DemoScene::kTitle);
    Rect tb = title->getWorldBoundingBox();
    int lit = 0;
    for (int y = int(tb.minY()); y < int(tb.maxY()); ++y)
      for (int x = int(tb.minX()); x < int(tb.maxX()); ++x) lit += st.at(x, y).r > 200;
    EXPECT_GT(lit, 200);

    TempDir dir;
    std::string path = dir.path() + "demo.png";
    ASSERT_TRUE(st.backend->savePng(path));
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto back = Texture2D::decode(bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width(), 1136);
    EXPECT_EQ(back->height(), 640);
    for (auto [x, y] : {std::pair{int(h.x), int(h.y) + 12}, std::pair{10, 10}, std::pair{int(g.x), int(g.y)}})
      EXPECT_TRUE(same(back->pixelAt(x, 639 - y), st.at(x, y))) << x << "," << y;
    EXPECT_FALSE(st.backend->savePng(dir.path() + "no/such/folder/x.png"));
  }
  setResourceFiles(nullptr);
}

TEST(Demo, TheHeroStandsAndItsAttackDeliversItsHitEvent) {
  {
    Stage st;
    // Skeletons and pictures alike resolve through the director's own file utilities.
    st.runner->director().fileUtils().setDefaultResourceRootPath(GAME_ROOT_DIR);
    auto demo = DemoScene::create();
    st.runner->director().replaceScene(demo);
    auto* hero = dynamic_cast<SkeletonNode*>(demo->findDescendant(DemoScene::kHero));
    ASSERT_TRUE(hero);
    ASSERT_TRUE(hero->isLoaded());
    // The attack starts 2.5 s in; its hit event lies inside the attack.
    st.runner->runFor(2.4);
    EXPECT_EQ(hero->getCurrentAnimation(0), "stand");
    EXPECT_EQ(demo->hits(), 0);
    st.runner->runFor(2.0);
    EXPECT_EQ(demo->hits(), 1);
    EXPECT_EQ(hero->getCurrentAnimation(0), "stand");
  }
}
