// Every picture and sheet the toolkit, the popups and the reveal name is in the run-time root,
// and every sheet holds the frames the animations play.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Layer/Alert/AlertBar.h"
#include "common/ToolFuncs/CardInfo.h"
#include "common/ToolFuncs/UIHelper.h"
#include "conf/Constant.h"
#include "engine/director/Director.h"
#include "tests/game/uikit/UikitWorld.h"

namespace {

class ToolkitResources : public ::testing::Test {
 protected:
  uikit::UikitWorld world;
  // Looks the path up through the director's file utilities, so it is resolved against the
  // run-time root that the world has set up.
  bool exists(const std::string& path) { return world.director().fileUtils().isFileExist(path); }
};

TEST_F(ToolkitResources, EveryPictureTheToolkitNamesExists) {
  // Seven fixed paths; the loops below add 10, 4 and 8 more, 29 in all.
  std::vector<std::string> files = {
      UIHelper::kStarImage,
      "res/resource/images/ui/common/head_cut_bg.png",
      AlertBar::kBackground,
      std::string(Constant::ResName::DEFAULT_ICON_FRAME),
      std::string(Constant::ResName::LOCKED_ICON),
      std::string(Constant::ResName::HeroIconBg),
      "res/resource/images/ui/common/soul_corner_4.png",
  };
  for (int c = 1; c <= 5; ++c) {
    files.push_back(CardInfo::getTalismanFrame(c));
    files.push_back("res/resource/images/ui/common/piece_corner_" + std::to_string(c) + ".png");
  }
  for (int k = 1; k <= 4; ++k)
    files.push_back("res/resource/images/ui/common/talisman_piece_corner_" + std::to_string(k) + ".png");
  // Hero icon frames are checked for classes 2 to 9 only.
  for (int cls = 2; cls <= 9; ++cls) files.push_back(CardInfo::getHeroIconFrame(cls));
  // EXPECT lets the loop go on after a failure, so one run names each absent picture.
  for (const auto& f : files) EXPECT_TRUE(exists(f)) << f;
}

// Both ends of the range are included: 1 to 25 asks for 25 frames, with no gap allowed.
struct SheetCase {
  std::string sheet;
  std::string pattern;  // with {n}
  int first, last;
};

TEST_F(ToolkitResources, EveryAnimationSheetHoldsItsFrames) {
  // One sheet is listed twice because it holds two sequences, the light and the background.
  const SheetCase sheets[] = {
      {std::string(Constant::ACQUIRE_HERO_ANIM), "acquire_hero_anim_{n}.png", 1, 25},
      {"res/resource/images/ui/HeroInfo/Up_Grade_Tip_Anim.plist", "Up_Grade_Tip_{n}.png", 1, 10},
      {"res/resource/images/ui/HeroInfo/up_hero_lv_anim.plist", "up_hero_lv_anim_light_{n}.png", 1, 10},
      {"res/resource/images/ui/HeroInfo/up_hero_lv_anim.plist", "up_hero_lv_anim_bg_{n}.png", 1, 10},
      {"res/resource/images/ui/HeroInfo/Hero_Exp_Anim.plist", "hero_exp_anim_{n}.png", 1, 6},
      {"res/resource/images/ui/HeroInfo/Up_Skill_Anim.plist", "up_skill_anim_{n}.png", 1, 5},
      {"res/resource/images/ui/DrawCard/Draw_Card_Bg_Anim.plist", "Draw_Card_Bg_Anim_{n}.png", 1, 14},
  };
  for (const auto& s : sheets) {
    // Adds the sheet's path to a failure, whose own message names only the frame.
    SCOPED_TRACE(s.sheet);
    auto plist = world.director().fileUtils().getValueMapFromFile(s.sheet);
    // The code below dereferences the result, so an unreadable sheet ends the whole test here and
    // later sheets go unchecked.
    ASSERT_TRUE(plist.has_value());
    ASSERT_TRUE(plist->contains("frames"));
    for (int n = s.first; n <= s.last; ++n) {
      std::string name = s.pattern;
      // Puts the number in without leading zeros, as in acquire_hero_anim_1.png. Each pattern must
      // contain {n}: otherwise find returns npos and replace throws.
      name.replace(name.find("{n}"), 3, std::to_string(n));
      EXPECT_TRUE((*plist)["frames"].contains(name)) << name;
    }
  }
}

TEST_F(ToolkitResources, EveryPopupLayoutIsThere) {
  // Checks only that the layouts exist, not that they parse. The name is appended directly, so
  // WidgetFilePath must end with a separator.
  for (const char* layout : {"ConfirmAlert.json", "RewardAlert.json", "RewardBrief.json", "AcquireHero.json"})
    EXPECT_TRUE(exists(std::string(Constant::WidgetFilePath) + layout)) << layout;
}

}  // namespace
