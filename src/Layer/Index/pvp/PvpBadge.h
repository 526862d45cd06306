// The rank badge of the arena's lists: a picture for ranks 1 to 3, bitmap digits from 4 on.
#pragma once

namespace eng::ui {
class ImageView;
class TextAtlas;
}  // namespace eng::ui

namespace PvpBadge {

inline constexpr int kPictured = 3;

// "res/resource/images/ui/pvp/rank/rank_num<rank>.png".
const char* pictureDir();
void draw(eng::ui::ImageView* picture, eng::ui::TextAtlas* digits, int rank);

}  // namespace PvpBadge
