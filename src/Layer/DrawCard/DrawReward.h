// What both draw result screens show of one reward record: the card shown, its count and star,
// the price line, the tutorial's end of the draw segment, and the rotating light behind heroes.
#pragma once

#include <optional>

#include <nlohmann/json.hpp>

#include "engine/node/Node.h"

namespace eng::ui {
class ImageView;
class Text;
}  // namespace eng::ui

namespace DrawReward {

inline constexpr double kLightTurnSeconds = 4;
// The tutorial checkpoint at which the recruit screen's draw ends the segment, and the next.
inline constexpr int kDrawCheckpoint = 41;
inline constexpr int kAfterDrawCheckpoint = 46;

struct Shown {
  int recordId = 0;  // the record's Id (for souls: the hero)
  int kind = 1;      // Constant::RewardType
  int id = 0;        // the card shown (for souls: the hero's soul)
  std::optional<int> count;
  std::optional<int> star;
};

// Apply the rewards to the player model first: a new hero's star is read from it.
Shown shownOf(const nlohmann::json& record);
// A hero or a hero's souls: the light and the reveal belong to it.
bool isHeroLike(int shownId);
bool isHero(int shownId);

// The cost picture of the shop kind and the price passed.
void fillPrice(eng::ui::ImageView* costImg, eng::ui::Text* priceLabel, int kind, int price);
// The light turning once every 4 s for as long as the node lives.
void turnForever(eng::Node* light);

// Whether the tutorial record stands at the draw checkpoint.
bool atDrawCheckpoint();
// The draw segment's end: the next checkpoint saved.
void saveAfterDraw();
// After a hero reveal in the tutorial: the hub rebuilt with its menu kept open, and the next step.
void leaveForHub();

}  // namespace DrawReward
