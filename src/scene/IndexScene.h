// The hub scene. Only the class operations that the runtime foundation calls are here yet;
// each redraws on the last hub built.
#pragma once

#include "engine/base/Ref.h"

class IndexScene : public eng::Ref {
 public:
  static void updatePower();
  static void updateExp();
  static void updateSilver();
  static void updateGold();
  static void updateInfo();
  static void setVipDown();
  static void setTopVisible(bool visible);
};
