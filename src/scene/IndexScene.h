// The hub: the turning panorama of buildings that open the features, the info bar, the drop
// menu, the badges and the watcher that notices when a screen over the hub closes. At most one
// hub is live; the class operations act on it, so screens call them without holding the hub.
#pragma once

#include <map>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/base/Ref.h"
#include "engine/events/EventDispatcher.h"
#include "engine/node/Scene.h"
#include "engine/skeleton/SkeletonNode.h"
#include "engine/ui/Widget.h"

class IndexScene : public eng::Layer {
 public:
  static constexpr double kDefaultAngle = -13;
  static constexpr double kAngleLimit = 42;
  static constexpr double kDragFactor = 0.07;  // degrees a point
  static constexpr double kTapSlop = 25;       // points dragged before taps stop
  static constexpr double kFlingDegrees = 20;
  static constexpr double kFlingSeconds = 0.35;
  static constexpr int kFlingMinMoves = 4, kFlingMaxMoves = 10;
  static constexpr int kHeadLayerZ = 101;
  static constexpr int kBagZ = 5;
  static constexpr int kChatZ = 100;
  static constexpr int kHubLayerZ = 5;  // the peach animation and the stamina tooltip
  static constexpr int kWindowZ = 10;   // the purchase windows on the hub layer
  static constexpr double kWatcherDelay = 2;
  static constexpr const char* kLayout = "res/resource/index.json";

  // Builds a hub in a new scene and makes it the running scene.
  static eng::Ptr<IndexScene> new_();
  // The live hub's scene and layer (null before any).
  static eng::Scene* getScene();
  static IndexScene* live();
  // The state that outlives hubs back to a fresh run's (tests; the game never needs it).
  static void reset();

  // Start angle for the next hub; -13 until set, and it outlives the hub.
  static void setRotationX(double degrees);
  static double getRotationX();
  // With any value screens over the hub leave the drop menu open; with none that ends.
  static void setDisDrop(std::optional<int> flag = std::nullopt);
  static bool isDropDisabled();

  static void updateInfo();
  static void updateUserData();
  static void updateSilver();
  static void updateGold();
  static void updateExp();
  static void updatePower();
  static void updateVip();
  static void setTopVisible(bool visible);
  // 2 collapses the drop menu, anything else expands it.
  static void setDropAction(int mode);
  static void setVipDown();
  // The profile window at z 101 on the hub scene; mode 2 is the tutorial's naming mode.
  static void HeadLayer(int mode = 0);
  static void createUserWindowHead();
  // Badges and the watcher, armed 2 s later.
  static void updateState();
  // The hub's tutorial check.
  static void createGuide();

  // ---- the live hub's parts, for its helpers and tests ----
  eng::Scene* scene() const { return m_scene; }
  eng::ui::Widget* root() const { return m_root.get(); }
  eng::ui::Widget* dropPanel() const { return m_dropPanel.get(); }
  eng::ui::Widget* rotationImage() const { return m_rotation; }
  const std::map<std::string, eng::Ptr<eng::SkeletonNode>>& buildingAnimations() const { return m_anims; }
  eng::Layer* headWindow() const { return m_headWindow.get(); }
  eng::ui::Widget* headWindowRoot() const { return m_headRoot.get(); }
  int headWindowMode() const { return m_headMode; }

  // The profile window, its widget tree and mode.
  eng::Ptr<eng::Layer> m_headWindow;
  eng::Ptr<eng::ui::Widget> m_headRoot;
  int m_headMode = 0;

  // Shown values: what the animated labels show.
  std::int64_t m_curSilver = 0, m_curGold = 0, m_curExp = 0, m_curPower = 0, m_curMaxPower = 0;
  int m_curLv = 0;
  // Last drawn header values (HeadId, Vip, Gold, YB, Power, Level, Name, TotalExp).
  nlohmann::json m_header = nlohmann::json::object();

  // The watcher's counts.
  size_t m_previousCount = 0;
  int updateStateStatus = 0;
  bool m_watching = false;

  void onEnter() override;
  void onExit() override;

 private:
  void build();
  void buildPanorama();
  void wireBuildings();
  void wireInfoBar();
  void wireDropMenu();
  void placeAnimations();
  void watch();
  void uncovered();
  void drawPower();
  void setExpBar();
  void openBag();
  void openChat();
  void showPowerTooltip(bool on);

  eng::Scene* m_scene = nullptr;  // owns this layer; held for the live hub by the class
  eng::Ptr<eng::ui::Widget> m_root;
  eng::Ptr<eng::ui::Widget> m_dropPanel;
  eng::ui::Widget* m_rotation = nullptr;
  std::map<std::string, eng::Ptr<eng::SkeletonNode>> m_anims;
  eng::Ptr<eng::Node> m_headNode, m_powerNode, m_powerTip;
  eng::ListenerId m_listener = 0;
  bool m_listening = false;
  // The panorama touch.
  double m_startX = 0, m_lastX = 0, m_dragged = 0;
  int m_moves = 0;
  bool m_tapsAllowed = true;
};
