// Bitmap digits, chance rolls, drop plans, head icons, skeletons and clock texts.
#include "lib/UiHelper.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "common/Tools.h"
#include "common/common.h"
#include "conf/Chance.h"
#include "conf/Constant.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/texture/SpriteFrameCache.h"
#include "engine/texture/TextureCache.h"
#include "engine/ui/ImageView.h"
#include "lib/Data.h"
#include "lib/config.h"

namespace UiHelper {

namespace {

// Turns numbers, chances and card ids into things the battle and the hub can show or use. The
// drawing helpers build nodes from textures and fall back to stock art when an id has no picture
// or skeleton of its own. The chance helpers draw from math_random, and the drop plan reads the
// stage and wave lists held in Data, so those must be filled before it is asked for. No state is
// kept here between calls.
struct DigitStyle {
  std::string image;
  int width, step;
};

DigitStyle styleOf(int style) {
  if (style == 2) return {"resource/images/PicText/value2.png", 14, 14};
  return {"ui_value/value" + std::to_string(style) + ".png", 21, 17};
}

// The glyph cell of a character, or -1.
int cellOf(char ch, int style) {
  if (style == 2) {
    if (ch >= '0' && ch <= '9') return ch - '0';
    return ch == '/' ? 10 : -1;
  }
  if (ch == '/') return 0;
  if (ch == ':') return 1;
  if (ch >= '0' && ch <= '9') return ch - '0' + 2;
  return -1;
}

// Without a director every file counts as absent, which sends createSkeleton to its fallback ids.
bool fileExists(const std::string& path) {
  auto* d = eng::Director::getInstance();
  return d && d->fileUtils().isFileExist(path);
}

std::string skeletonFolder(int64_t id) { return "battle/act/" + std::to_string(id) + "/"; }

}  // namespace

FontNum getFontNum(const std::optional<std::string>& text, int style) {
  FontNum out;
  out.layer = eng::Layer::create();
  // A missing text still gives an empty layer, but with the glyph sizes absent. An empty string
  // goes on and gets the sizes.
  if (!text) return out;
  DigitStyle s = styleOf(style);
  auto texture = eng::TextureCache::getInstance().addImage(s.image);
  out.glyphWidth = s.width;
  out.glyphHeight = texture->height();
  int i = 0;
  for (char ch : *text) {
    // The place advances before the cell test, so an unknown character leaves a gap and the first
    // glyph stands one step in, not at 0. In style 1, "3/5" cuts cells 5, 0 and 7 (strip x 105, 0
    // and 147) and puts them at 17, 34 and 51.
    ++i;
    int cell = cellOf(ch, style);
    if (cell < 0) continue;
    auto glyph = eng::Sprite::createWithTexture(
        texture, eng::Rect(cell * s.width, 0, s.width, texture->height()));
    glyph->setAnchorPoint({0, 0});
    glyph->setPosition(i * s.step, 0);
    out.layer->addChild(glyph);
  }
  return out;
}

bool CountHitRate(double rate) {
  // The draw comes before the NaN test, so a bad rate uses up a random number like any other rate.
  const int r = math_random(1, 1000);
  if (std::isnan(rate)) return false;
  // In millionths, then the rule every roll shares.
  const double clamped = std::clamp(rate, -1e6, 1e6);
  // A rate of 0.25 becomes 250000 of 1000000. The clamp keeps the product within 1e12, well inside
  // what llround can return.
  return conf::chanceHits(r, std::llround(clamped * 1000000), 1000000);
}

// Rolls a wave and then an enemy for each unit of each item, so one enemy can collect several
// items while another gets none.
DropPlan ChestDownRate() {
  DropPlan plan;
  const auto& things = Data::GoPointsList.is_object() && Data::GoPointsList.contains("Things")
                           ? Data::GoPointsList["Things"]
                           : nlohmann::json();
  if (!things.is_array()) return plan;
  // things can only be an array when GoPointsList is an object, which value() needs, as it throws
  // on other types.
  bool treasure = Data::GoPointsList.value("Type", nlohmann::json()) == 2;
  // Both limits are cumulative: 5 and 25 give wave 1 5%, wave 2 20% and wave 3 the remaining 75%.
  // Treasure stages give 15, 25 and 60, in development mode too, since they are tested first.
  // Otherwise development uses 50 and 50, and wave 3 gets nothing.
  int t1 = 5, t2 = 25;
  if (treasure) {
    t1 = 15;
    t2 = 40;
  } else if (config::STATUS_CHANGE == config::kModeDevelopment) {
    t1 = 50;
    t2 = 100;
  }
  for (const auto& entry : things) {
    if (!entry.is_object() || !entry.value("b", nlohmann::json()).is_number_integer()) continue;
    int64_t item = entry["b"].get<int64_t>();
    nlohmann::json count = entry.value("c", nlohmann::json(0));
    // A count that is missing, not an integer or below 1 yields no units, so the item is skipped
    // quietly.
    int64_t units = count.is_number_integer() ? count.get<int64_t>() : 0;
    for (int64_t u = 0; u < units; ++u) {
      int r = math_random(1, 100);
      int wave = r <= t1 ? 1 : r <= t2 ? 2 : 3;
      size_t enemies = 0;
      if (Data::EPlayHeroList.is_array() && static_cast<size_t>(wave) <= Data::EPlayHeroList.size() &&
          Data::EPlayHeroList[static_cast<size_t>(wave) - 1].is_array())
        enemies = Data::EPlayHeroList[static_cast<size_t>(wave) - 1].size();
      // A unit that lands on an empty or absent wave is logged and left out of the plan; it is not
      // rolled again.
      if (enemies == 0) {
        eng::log::warn("a drop fell on wave " + std::to_string(wave) + ", which has no enemies");
        continue;
      }
      // Shuffling the positions 1 to enemies and taking the first picks one enemy at random.
      std::vector<int> positions;
      for (size_t p = 1; p <= enemies; ++p) positions.push_back(static_cast<int>(p));
      shuffle(positions);
      plan[wave][positions.front()].push_back(item);
    }
  }
  return plan;
}

HeadPath getHeadPath(int64_t id, int mode) {
  std::string name = "s_" + std::to_string(id) + ".png";
  if (!eng::SpriteFrameCache::getInstance().spriteFrameExists(name)) name = "locked.png";
  HeadPath out{name, nullptr};
  if (mode != 2) out.sprite = eng::Sprite::createWithSpriteFrameName(name);
  return out;
}

std::string getHeroIconFrame(int totalClass) {
  return "res/resource/images/ui/common/hero_icon_frame_" + std::to_string(totalClass) + ".png";
}

HeadIcon setHeroHeadIconFrame(eng::Node* node, int64_t heroId, int totalClass, int stars,
                              double scale, int mode) {
  HeadIcon out;
  if (!node) return out;
  if (totalClass > 1) {
    std::string frame = getHeroIconFrame(totalClass);
    auto* widget = dynamic_cast<eng::ui::ImageView*>(node);
    auto* picture = dynamic_cast<eng::Sprite*>(node);
    // In mode 2 an image or sprite node becomes the frame itself by swapping its texture. Any
    // other node type gets a child sprite, even in mode 2.
    if (mode == 2 && (widget || picture)) {
      if (widget)
        widget->loadTexture(frame);
      else
        picture->setTexture(frame);
      out.frame = node;
    } else {
      auto sprite = eng::Sprite::create(frame);
      sprite->setAnchorPoint({0, 0});
      sprite->setPosition(0, 0);
      sprite->setScale(scale);
      node->addChild(sprite);
      out.frame = sprite.get();
    }
  }
  // Asked for without the caller's mode, because mode 2 would return the name and no sprite.
  auto head = getHeadPath(heroId).sprite;
  head->setAnchorPoint({0, 0});
  head->setPosition(0, 0);
  head->setScale(scale);
  node->addChild(head);
  out.head = head.get();

  const double starWidth = 20 * scale, gap = 2 * scale;
  // Centres the row on the node. Three stars at scale 1 take 3 * 20 + 2 * 2 = 64, so on a node 100
  // wide they start at 18, 40 and 62.
  double x = (node->getContentSize().width - (stars * starWidth + (stars - 1) * gap)) / 2;
  for (int i = 0; i < stars; ++i) {
    auto star = eng::Sprite::create("res/resource/images/ui/common/star.png");
    double w = star->getContentSize().width;
    // Scales the picture to the wanted width whatever its own size; the test avoids dividing by a
    // zero width.
    star->setScale(w > 0 ? starWidth / w : scale);
    star->setAnchorPoint({0, 0});
    star->setPosition(x + i * (starWidth + gap), -5 * scale);
    node->addChild(star, 2);
  }
  return out;
}

eng::Ptr<eng::SkeletonNode> createSkeleton(int64_t id, double scale) {
  if (!fileExists(skeletonFolder(id) + "skeleton.json")) {
    // Only a missing json changes the id. The folder is built again below from the id chosen here.
    switch (Tools::getCardTypeById(id)) {
      case Constant::CardType::Hero: id = 101030; break;
      case Constant::CardType::Monster: id = 150301; break;
      default: id = 102020; break;
    }
  }
  std::string folder = skeletonFolder(id);
  if (!fileExists(folder + "skeleton.atlas"))
    eng::log::error("skeleton " + std::to_string(id) + " has no atlas");
  auto node = eng::SkeletonNode::createWithFiles(folder + "skeleton.json", folder + "skeleton.atlas", scale);
  node->setAnchorPoint({0, 0});
  return node;
}

std::optional<std::string> getTime(std::optional<double> seconds, int form) {
  if (!seconds) return std::nullopt;
  double s = *seconds;
  // Each part is floored from what the larger ones leave: 3725.9 gives 1, 2 and 5, so "01:02:05",
  // or "02:05" with form 1, which drops the hour. Negative durations read as zero.
  long long hours = s < 3600 ? 0 : static_cast<long long>(std::floor(s / 3600));
  long long minutes = s < 60 ? 0 : static_cast<long long>(std::floor((s - hours * 3600) / 60));
  long long left = s <= 0 ? 0 : static_cast<long long>(std::floor(s - hours * 3600 - minutes * 60));
  char buf[64];
  if (form == 1)
    std::snprintf(buf, sizeof buf, "%02lld:%02lld", minutes, left);
  else
    std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", hours, minutes, left);
  return std::string(buf);
}

}  // namespace UiHelper
