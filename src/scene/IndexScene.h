// The hub scene. The class operations that the runtime foundation calls redraw on the last hub
// built; new_ and the tutorial's entry points stand in for the hub until its screen is built.
#pragma once

#include <optional>

#include "engine/base/Ref.h"
#include "engine/node/Scene.h"

class IndexScene : public eng::Ref {
 public:
  static void updatePower();
  static void updateExp();
  static void updateSilver();
  static void updateGold();
  static void updateInfo();
  static void setVipDown();
  static void setTopVisible(bool visible);

  // Builds the hub as a new scene and makes it current (Data.mScene, the game manager's hub,
  // status 4), replacing the running scene; the waiting overlay is hidden.
  static eng::Ptr<IndexScene> new_();
  // The engine scene of the hub built last (null before any).
  static eng::Scene* getScene();
  // Start angle of the panorama for the next new_; -13 before any call.
  static void setRotationX(double degrees);
  static double getRotationX();
  // With any value the drop-down menu stays open over added screens; without one it collapses
  // again as usual.
  static void setDisDrop(std::optional<int> flag = std::nullopt);
  static bool isDropDisabled();
  // The profile window over the hub (z 101 on its scene); mode 2 is the tutorial's naming mode.
  static constexpr int kHeadLayerZ = 101;
  static void HeadLayer(int mode);

  eng::Scene* scene() const { return m_scene.get(); }

 private:
  eng::Ptr<eng::Scene> m_scene;
};
