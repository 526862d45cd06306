// Rank badges: pictured podium, digits below it.
#include "Layer/Index/pvp/PvpBadge.h"

#include <string>

#include "engine/ui/ImageView.h"
#include "engine/ui/TextAtlas.h"

namespace PvpBadge {

// Shows exactly one of two widgets for a rank and hides the other, so both can share one place in
// a layout.
const char* pictureDir() { return "res/resource/images/ui/pvp/rank/rank_num"; }

void draw(eng::ui::ImageView* picture, eng::ui::TextAtlas* digits, int rank) {
  // Rank 0 or a negative rank also falls to the digits.
  const bool pictured = rank >= 1 && rank <= kPictured;
  if (picture) {
    picture->setVisible(pictured);
    if (pictured) picture->loadTexture(pictureDir() + std::to_string(rank) + ".png");
  }
  if (digits) {
    digits->setVisible(!pictured);
    if (!pictured) digits->setString(std::to_string(rank));
  }
}

}  // namespace PvpBadge
