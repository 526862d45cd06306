// The tutorial's step table: the record of every step the overlay draws, with the follow-up
// that opens the next step or screen, and the map from one checkpoint to the next.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "conf/FixedMap.h"
#include "engine/base/Ref.h"

class PointsLayer;

namespace GuideConfig {

// Design pixels of the 1136 x 640 window, origin at the bottom left. The defaults are what an
// absent field means.
struct Step {
  int WindowStatus = 1;
  int HeadId = 1;
  int headSite = 0;  // 2: the head at the bubble's right end, mirrored
  std::string name, content;
  std::function<void()> func;  // none: the action kept by the overlay runs
  double bg_x = 150, bg_y = 250;
  double Label_width = 350, Label_height = 100;
  int showHead = 1;  // 2: the bubble with its head and text hidden
  double newMovie_x = 530, newMovie_y = 170;
  std::optional<double> Rotation;
  double LayerColor_width = 300, LayerColor_height = 250;
  double menu_x = 580, menu_y = 320;
  int buttonStatus = 0;  // 2: no tap at all, every touch goes through
  int status = 0;        // 2: no finger and tap box; an arrow in the bubble ends the step
  int showKuang = 0;
  double kuang_width = 280, kuang_height = 100;
  double showKuang_x = 100, showKuang_y = 100;
};

// Checkpoint that starts a segment -> checkpoint that ends it.
inline constexpr auto Limit = conf::fixedMap<int, int>(
    {{10, 14}, {14, 18}, {18, 22}, {22, 36}, {36, 41}, {41, 46}, {46, 50}, {50, 55}, {55, 64}, {64, 74}});

// The step records by number, built on first use and kept for the run.
std::map<int, Step>& Content();
// The record of a step, or null.
Step* find(int step);

// The pre-battle screen that steps 25, 52 and 54 open and 26 to 28 act on; the next such step
// replaces it.
eng::Ptr<PointsLayer>& keptPointsLayer();

// The heroes the tutorial hands over at checkpoint 18, in the order they are revealed.
inline constexpr int kRevealedHeroes[3] = {102030, 101030, 103020};

// Back to a fresh run (tests): the table rebuilt on next use, no kept screen.
void reset();

}  // namespace GuideConfig
