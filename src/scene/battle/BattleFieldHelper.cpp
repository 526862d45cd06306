// The battle field's services: grid, background, music, chests, floating numbers, field clips,
// the bond step and the way out of the battle.
#include "scene/battle/BattleFieldHelper.h"

#include <cstdlib>

#include "common/GameMgr.h"
#include "common/ToolFuncs/AudioMgr.h"
#include "conf/HeroR.h"
#include "conf/hero.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/sprite/Animation.h"
#include "engine/texture/TextureCache.h"
#include "lib/Data.h"
#include "lib/UiHelper.h"
#include "scene/battle/BattleFieldConfig.h"
#include "common/ToolFuncs/CardInfo.h"
#include "common/ToolFuncs/UIHelper.h"
#include "scene/IndexScene.h"
#include "scene/battle/BattleWidgets.h"

namespace BattleFieldHelper {

namespace {

// Supplies the battle scene with its layout, scenery, effects and exit. One shared State ties the
// parts together: setList stores the layer, hero lists and chest count, getSceneBgPath stores the
// setup table, and the chest functions read the lists and raise the count later, when a touch
// arrives. A chest is made by createChestLayout and collected through GoodCollectTouchEvent.
// Floating numbers and clips are built from cached textures and frames, and the short-lived ones
// remove themselves when their actions end.
constexpr double kW = 1136, kH = 640;

bool fileExists(const std::string& path) {
  // Without a director the file counts as missing, so callers take their fallback path.
  auto* d = eng::Director::getInstance();
  return d && d->fileUtils().isFileExist(path);
}

// The frames of a numbered picture folder, read once per folder: "1.png", "2.png" ... up to the
// first missing one, at most 100.
const std::vector<eng::Ptr<eng::SpriteFrame>>& framesOf(const std::string& folder) {
  // A folder without pictures is cached as an empty list and not probed again. References to map
  // elements stay valid as other folders are added, so returning one is sound.
  static std::map<std::string, std::vector<eng::Ptr<eng::SpriteFrame>>> cache;
  auto it = cache.find(folder);
  if (it != cache.end()) return it->second;
  std::vector<eng::Ptr<eng::SpriteFrame>> frames;
  eng::Size first;
  for (int k = 1; k <= 100; ++k) {
    std::string path = folder + std::to_string(k) + ".png";
    // A gap in the numbering ends the clip: with 1, 2 and 4 present, only two frames are used.
    if (!fileExists(path)) break;
    auto texture = eng::TextureCache::getInstance().addImage(path);
    if (!texture) break;
    eng::Rect whole(0, 0, texture->width(), texture->height());
    if (k == 1) first = whole.size;
    frames.push_back(eng::SpriteFrame::create(texture, whole, false, {}, first));
  }
  return cache.emplace(folder, std::move(frames)).first->second;
}

// Pictures a fight asks for at every hit, looked up once (a missing one is not looked for again).
eng::Ptr<eng::Texture2D> textureOf(const std::string& path) {
  static std::map<std::string, eng::Ptr<eng::Texture2D>> cache;
  auto it = cache.find(path);
  if (it != cache.end()) return it->second;
  return cache.emplace(path, eng::TextureCache::getInstance().addImage(path)).first->second;
}

// One cycle lasts 0.4 seconds; callers wrap it in RepeatForever.
eng::Ptr<eng::FiniteTimeAction> blink() {
  return eng::Sequence::create({eng::SetOpacity::create(250), eng::DelayTime::create(0.1),
                                eng::SetOpacity::create(200), eng::DelayTime::create(0.3)});
}

eng::Ptr<eng::Action> pulse() {
  return eng::Sequence::create({eng::ScaleTo::create(0.2, 1.3), eng::ScaleTo::create(0.2, 1)});
}

int digitsOf(int64_t v) {
  v = std::llabs(v);
  // Starting at 1 makes 0 count as one digit; the sign is ignored, so -250 gives 3.
  int n = 1;
  while (v >= 10) {
    v /= 10;
    ++n;
  }
  return n;
}

}  // namespace

State& state() {
  // Created on first use and shared by every caller until the process ends, so values from one
  // battle remain until they are overwritten.
  static State s;
  return s;
}

void setList(const eng::Ptr<eng::Node>& layer, const BattleHeroListPtr& heroList,
             const BattleSetupTable& setup) {
  // Call this before chests can be touched, because collecting looks up the enemy through
  // HeroList. The ctorTable field is left alone; getSceneBgPath sets that one.
  State& s = state();
  s.mLayer = layer;
  s.HeroList = heroList;
  s.uiLayer = setup.uiLayer;
  s.m_Chest = setup.m_Chest;
}

HeroSites createHeroSite() {
  HeroSites out;
  const int siteY[5] = {290, 230, 170, 110, 350};
  const int frontX[5] = {488, 418, 488, 418, 418};
  for (int row = 1; row <= 3; ++row)
    for (int site = 1; site <= 5; ++site) {
      // Each row stands 150 further from the middle. Row 2, site 1 gives x = 488 - 150 = 338 and s
      // = |568 - 338| + 80 = 310.
      int x = frontX[site - 1] - 150 * (row - 1);
      int s = std::abs(static_cast<int>(kW / 2) - x) + 80;
      out.PointXY.at(1, row, site) = {x, siteY[site - 1], s};
      // The other side is the mirror image: 338 becomes 1136 - 338 = 798. The distance to the
      // middle is equal, so s is shared.
      out.PointXY.at(2, row, site) = {static_cast<int>(kW) - x, siteY[site - 1], s};
    }
  return out;
}

std::string getSceneBgPath(const BattleCtorTablePtr& ctorTable) {
  static const std::string kFallback = "battle/battle_bg/bbg1_1/1.jpg";
  // Remembered even when null, before the early return, so the state does not keep the previous
  // battle's table.
  state().ctorTable = ctorTable;
  if (!ctorTable) return kFallback;
  const BattleCtorTable& t = *ctorTable;
  const int instance = t.Instance.value_or(1);
  std::string path;
  if (t.Type == BattleType::Arena ||
      ((t.Type == BattleType::Raid || t.Type == BattleType::HeroicRaid) && instance == 6)) {
    path = "battle/battle_bg/bbg4_1/1.jpg";
  } else if (t.Type == BattleType::FourBeast) {
    path = "battle/battle_bg/bbg1_5/1.jpg";
  } else if (t.Type != BattleType::TalismanRob) {
    // Heroic raids have no picture family of their own here and use the raid folders. TalismanRob
    // skips this branch, leaves the path empty and ends at the fallback.
    int family = t.Type == BattleType::HeroicRaid ? BattleType::Raid : t.Type;
    std::string folder =
        "battle/battle_bg/bbg" + std::to_string(family) + "_" + std::to_string(instance) + "/";
    // Later waves: one picture serves all; with two, the last wave takes the second; with
    // three, each wave its own.
    int picture = 1;
    // With two pictures, step 2 shows 1.jpg and step 3 shows 2.jpg. With three, step 2 shows 2.jpg
    // and steps beyond 3 stay on 3.jpg.
    if (t.step > 1 && fileExists(folder + "2.jpg"))
      picture = fileExists(folder + "3.jpg") ? std::min(t.step, 3) : t.step - 1;
    path = folder + std::to_string(std::max(picture, 1)) + ".jpg";
  }
  // Checked last for all branches, so a folder or picture that does not exist still yields a path.
  if (path.empty() || !fileExists(path)) return kFallback;
  return path;
}

void runMusic(int battleType) {
  bool pvp = battleType == BattleType::Arena || battleType == BattleType::TalismanRob;
  AudioMgr::playMusic(pvp ? BattleFieldConfig::Audio::bg3 : BattleFieldConfig::Audio::bg1);
}

BattleUnit& createHeroRelationSkill(BattleUnit& unit, int,
                                    const std::map<int64_t, BattleUnitPtr>& heroIdPro) {
  const auto* bonds = conf::HeroR::bonds(unit.Id);
  if (!bonds) return unit;
  // Percentages are taken from this copy so that bonds add up without compounding: two bonds of 10
  // on 200 give 240, not 242.
  const HeroPro before = unit;
  // The unit's own value before the step times the bond's percentage, rounded down.
  auto raise = [](conf::Milli& total, conf::Milli own, int percent) {
    // For own = 155.5 and percent = 7 the product 1088.5 floors to 1088, and the integer division
    // by 100 leaves 10.
    total = total + conf::Milli::whole((own * percent).floor() / 100);
  };
  const int quality = unit.quality();
  for (const conf::HeroBondRow& bond : *bonds) {
    auto partner = heroIdPro.find(bond.Rid);
    // A bond counts only while its partner is in the map with blood above 0.
    if (partner == heroIdPro.end() || !partner->second || partner->second->blood <= 0) continue;
    // Values is indexed by quality from 1, so quality 0 or one beyond the row's length skips the
    // bond.
    if (quality < 1 || static_cast<size_t>(quality) > bond.Values.size()) continue;
    const int f = bond.Values[static_cast<size_t>(quality) - 1];
    const std::string& k = bond.AttrKey;
    // An AttrKey outside this chain changes nothing. Lives takes plain integer arithmetic instead
    // of raise.
    if (k == "Strength") raise(unit.Strengths, before.Strengths, f);
    else if (k == "Vitality") raise(unit.Vitalitys, before.Vitalitys, f);
    else if (k == "BodyStep") raise(unit.BodySteps, before.BodySteps, f);
    else if (k == "PhyAtt") raise(unit.PhyAtts, before.PhyAtts, f);
    else if (k == "MagAtt") raise(unit.MagAtts, before.MagAtts, f);
    else if (k == "PhyDef") raise(unit.PhyDefs, before.PhyDefs, f);
    else if (k == "MagDef") raise(unit.MagDefs, before.MagDefs, f);
    else if (k == "Live") unit.Lives += before.Lives * f / 100;
    else if (k == "Dodge") raise(unit.Dodges, before.Dodges, f);
    else if (k == "PowerReg") raise(unit.PowerRegs, before.PowerRegs, f);
    else if (k == "LifeReg") raise(unit.LifeRegs, before.LifeRegs, f);
    else if (k == "Speed") raise(unit.Speeds, before.Speeds, f);
    else if (k == "UpCrue") raise(unit.UpCrues, before.UpCrues, f);
  }
  return unit;
}

// ---- chests ----

eng::Ptr<eng::Node> createChestLayout(eng::Node* layer, int64_t itemId, double x, double y,
                                      BattleUnit& enemy) {
  auto chest = eng::Node::create();
  chest->setAnchorPoint({0, 0});
  chest->setPosition(x, y);
  chest->setScale(0.7);
  // The chest lands 100 to the right, or to the left where that would pass the field's edge: x =
  // 1080 lands at 980.
  double landX = x + 100 > kW ? x - 100 : x + 100, landY = y - 50;
  chest->runAction(eng::Spawn::create(
      {eng::MoveTo::create(0.3, {landX, landY}), eng::ScaleTo::create(0.3, 1)}));
  chest->addChild(createOtherMovie(3));
  auto button = eng::Sprite::create("battle/other_movie/icon_frame_chest_close.png");
  button->setAnchorPoint({0, 0});
  chest->addChild(button, 1);
  // The landing point is recorded instead of the start, because the collected item's icon appears
  // there.
  enemy.ChestDown.push_back(BattleChest{chest, button, landX, landY, itemId});
  // Taken after the push, so it counts from 1. It stays valid because collecting empties an entry
  // without erasing it, and later chests do not shift.
  const int index = static_cast<int>(enemy.ChestDown.size());
  // The touch collects this chest; the enemy is found again through the lists at that time.
  auto listener = eng::TouchListener::create();
  listener->setSwallowTouches(true);
  // A raw pointer, so the listener adds no reference back to the button it is attached to.
  eng::Sprite* b = button.get();
  BattleUnit* owner = &enemy;
  eng::Ptr<eng::Node> keepLayer(layer);
  // A hidden button refuses the touch, which therefore is not swallowed.
  listener->onTouchBegan = [b](const eng::Touch& t) {
    return b->isVisibleInTree() && b->getWorldBoundingBox().containsPoint(t.location);
  };
  listener->onTouchEnded = [b, owner, keepLayer, itemId, index](const eng::Touch& t) {
    // Sliding off the button before letting go leaves the chest uncollected.
    if (!b->getWorldBoundingBox().containsPoint(t.location)) return;
    const auto& list = state().HeroList;
    if (!list) return;
    // The stored owner pointer is only compared, not dereferenced; the call uses the enemy found
    // in the current list, and nothing happens if it has gone.
    for (const auto& e : list->side(2))
      if (e.get() == owner) GoodCollectTouchEvent(*e, keepLayer.get(), itemId, index);
  };
  button->addTouchListener(listener);
  return chest;
}

void GoodCollectTouchEvent(BattleUnit& enemy, eng::Node* layer, int64_t itemId, int chestIndex) {
  if (chestIndex < 1 || static_cast<size_t>(chestIndex) > enemy.ChestDown.size()) return;
  auto& entry = enemy.ChestDown[static_cast<size_t>(chestIndex) - 1];
  if (!entry) return;
  AudioMgr::playEffect(BattleFieldConfig::Audio::battle_collect);
  // Copied out before the entry is emptied, since the picture, position and layer are still
  // needed. The empty entry makes a second touch return above, so a chest is counted once.
  BattleChest chest = *entry;
  entry.reset();
  if (auto* b = dynamic_cast<eng::Sprite*>(chest.button.get()))
    b->setTexture("battle/other_movie/icon_frame_chest_open.png");
  if (chest.moveLayer) chest.moveLayer->setVisible(false);
  if (layer) {
    auto frame = eng::Sprite::create(CardInfo::getItemIconFrame(static_cast<int>(itemId)));
    frame->setContentSize({75, 75});
    frame->setPosition(chest.move_x, chest.move_y);
    auto icon = eng::Sprite::create(CardInfo::getCardIconName(static_cast<int>(itemId)));
    icon->setContentSize({75, 75});
    icon->setAnchorPoint({0, 0});
    frame->addChild(icon);
    UIHelper::createPieceCorner(static_cast<int>(itemId), frame.get());
    layer->addChild(frame, 21);
    // The icon fades by its own action, timed like the frame's: 0.3 seconds of waiting, then 0.5
    // of fading. Removing the frame takes the icon with it.
    icon->runAction(eng::Sequence::create({eng::DelayTime::create(0.3), eng::FadeOut::create(0.5)}));
    frame->runAction(eng::Sequence::create(
        {eng::DelayTime::create(0.3),
         eng::Spawn::create({eng::MoveTo::create(0.5, {1050, 550}), eng::FadeOut::create(0.5)}),
         eng::RemoveSelf::create()}));
  }
  State& s = state();
  // The count rises even when no layer was given or the counter image is not found.
  s.m_Chest += 1;
  if (eng::Node* image = BattleWidgets::find(s.uiLayer.get(), "Image_top_chest")) {
    // The old digits must go first, or the new number would be drawn over them.
    image->removeAllChildren();
    auto digits = UiHelper::getFontNum(std::to_string(s.m_Chest)).layer;
    if (digits) {
      digits->setAnchorPoint({0, 0});
      digits->setPosition(-10, image->getContentSize().height / 2 - 10);
      image->addChild(digits);
    }
    image->runAction(pulse());
  }
}

// ---- floating numbers ----

FontNum getFontNum(int kind, const std::optional<std::string>& text) {
  FontNum out;
  out.node = eng::Node::create();
  if (!text) return out;
  std::string strip = kind == 2 ? "res/battle/attack_value/value_add_blood.png"
                                : "res/battle/attack_value/value_low_blood.png";
  auto texture = textureOf(strip);
  out.glyphWidth = 32;
  out.glyphHeight = texture ? texture->height() : 0;
  int k = 0;
  for (char ch : *text) {
    // The strip holds the sign in cell 0, digits 1 to 9 in cells 1 to 9, and 0 in cell 10, which
    // starts at x = 320.
    int cell = -1;
    if (ch == '-' || ch == '+') cell = 0;
    else if (ch >= '1' && ch <= '9') cell = ch - '0';
    else if (ch == '0') cell = 10;
    if (cell >= 0 && texture) {
      auto glyph = eng::Sprite::createWithTexture(
          texture, eng::Rect(cell * 32, 0, 32, texture->height()));
      glyph->setAnchorPoint({0, 0});
      // Glyphs are 32 wide but step by 29, so neighbours overlap by 3.
      glyph->setPosition(29 * k, 0);
      out.node->addChild(glyph);
    }
    // Characters without a cell still take up a place and leave a gap.
    ++k;
  }
  // The last glyph counts at full width: "-125" has four characters and measures 29 * 3 + 32 =
  // 119.
  out.node->setContentSize({k > 0 ? 29.0 * (k - 1) + 32 : 0, static_cast<double>(out.glyphHeight)});
  return out;
}

void showAttackValue(int kind, std::optional<int64_t> value, BattleUnit& unit, double seconds) {
  if (!unit.skeleton) return;
  eng::Ptr<eng::Node> node;
  double offset = 0;
  if (kind == 1 || kind == 2) {
    std::optional<std::string> text;
    if (value) text = (kind == 1 ? "-" : "+") + std::to_string(*value);
    node = getFontNum(kind, text).node;
    // Numbers of two or more digits are wider and start further left; a missing value uses the
    // narrow offset.
    offset = value && digitsOf(*value) >= 2 ? -80 : -50;
  } else {
    const char* icon = kind == 3 ? "icon_dodge.png" : kind == 4 ? "icon_addict.png" : "icon_silence.png";
    node = eng::Sprite::createWithTexture(textureOf(std::string("res/battle/attack_value/") + icon));
  }
  // Offsets count from the middle of the unit's feet.
  const double middle = unit.skeleton->getContentSize().width / 2;
  // A unit facing the other way is drawn with a negative x scale, which its children inherit. A
  // second flip cancels it so the digits stay readable, and the offset changes sign because the
  // parent's x axis is reversed.
  if (unit.skeleton->getScaleX() < 0) {
    node->setScaleX(-1);
    node->setAnchorPoint({0, 0});
    node->setPosition(middle - offset, 100);
  } else {
    node->setScaleX(1);
    node->setAnchorPoint({0.5, 0});
    node->setPosition(middle + offset, 100);
  }
  // As a child of the skeleton, the number moves along with the unit while it rises.
  unit.skeleton->addChild(node, 5);
  node->runAction(eng::Sequence::create(
      {eng::MoveBy::create(seconds, {0, 50}), eng::RemoveSelf::create()}));
}

// ---- field clips ----

eng::Ptr<eng::Sprite> createOtherMovie(int clip) {
  struct Clip {
    double delay;
    bool loops;
    bool removed;
  };
  static const Clip kClips[6] = {{0.14, false, false}, {0.14, false, false}, {0.14, false, true},
                                 {0.14, true, false},  {0.2, false, true},   {0.15, true, false}};
  // Numbers outside 1 to 5 take the timing of entry 0, though the folder is still named after the
  // number passed in.
  const Clip& c = kClips[clip >= 1 && clip <= 5 ? clip : 0];
  const auto& frames = framesOf("res/battle/other_movie/attack" + std::to_string(clip) + "/");
  auto sprite = eng::Sprite::create();
  // The last frame gives the sprite a picture straight away; a folder without frames leaves it
  // blank.
  if (!frames.empty()) sprite->setSpriteFrame(frames.back());
  eng::Ptr<eng::FiniteTimeAction> play;
  if (!frames.empty()) play = eng::Animate::create(eng::Animation::create(frames, c.delay));
  if (c.loops) {
    if (play) sprite->runAction(eng::RepeatForever::create(play));
  } else if (c.removed) {
    // Without frames the sequence holds only RemoveSelf, so a one-shot clip still leaves the
    // scene.
    eng::ActionList steps;
    if (play) steps.push_back(play);
    steps.push_back(eng::RemoveSelf::create());
    sprite->runAction(eng::Sequence::create(steps));
  } else if (play) {
    sprite->runAction(play);
  }
  // Clip 1 plays once and stays on the field, blinking until its owner removes it.
  if (clip == 1) sprite->runAction(eng::RepeatForever::create(blink()));
  return sprite;
}

void createOtherMovie2(BattleUnit& unit, eng::Node* headButton) {
  if (!headButton) return;
  auto frame = eng::Sprite::create("res/battle/other_movie/icon_frame_anemia.png");
  frame->setAnchorPoint({0.5, 0.5});
  frame->setPosition(headButton->getContentSize().width / 2, headButton->getContentSize().height / 2);
  frame->runAction(eng::RepeatForever::create(blink()));
  headButton->addChild(frame, 2);
  // The blink has no end of its own, so this reference is what lets other code find the frame and
  // take it away.
  unit.bloodMovie = frame;
}

// ---- leaving ----

void CancelBattle() {
  GameMgr::getInstance().showWaitingLayer(false);
  // The battle scene is popped before Data::mScene is pointed at the index scene; if there is no
  // index scene, the old value stays.
  if (auto* d = eng::Director::getInstance()) d->popScene();
  if (eng::Scene* hub = IndexScene::getScene()) Data::mScene = eng::Ptr<eng::Scene>(hub);
  GameMgr::getInstance().showWaitingLayer(false);
}

void removeMLayer() {
  // With no layer open, the player info display is left as it is.
  if (!Data::mLayer) return;
  Data::mLayer->removeFromParent();
  GameMgr::getInstance().showPlayerInfo(true);
}

}  // namespace BattleFieldHelper
