// The tutorial step overlay: one step of the step table on the screen, a speech bubble in one of
// four styles, the pointing finger and the tap box that ends the step and runs its follow-up.
#pragma once

#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "engine/node/Node.h"
#include "engine/input/TouchListener.h"
#include "engine/node/Scene.h"
#include "engine/sprite/Animation.h"
#include "engine/sprite/Sprite.h"

namespace GuideConfig {
struct Step;
}

class GuideLayer : public eng::Layer {
 public:
  static constexpr int kDefaultZ = 10000;
  static constexpr double kBuildDelay = 0.01;
  static constexpr double kWindowW = 1136, kWindowH = 640;
  static constexpr double kFingerFrameSeconds = 0.15;
  // Widget names of the overlay's controls (the test bot taps them like a player).
  static constexpr const char* kTapBox = "Guide_menu";
  static constexpr const char* kArrowBox = "Guide_arrow";
  static constexpr const char* kBubble = "Guide_bubble";
  static constexpr const char* kBigAttackButton = "Guide_button";
  static constexpr const char* kFinger = "Guide_finger";
  static constexpr const char* kFrame = "Guide_kuang";
  static constexpr const char* kHead = "Guide_head";

  struct Options {
    eng::Node* cLayer = nullptr;  // the parent; Data.mScene when none
    std::optional<int> tag;       // the z order; kDefaultZ when none
  };

  // Removes the current overlay when it is a direct child of Data.mScene, then adds the new one
  // to the parent and builds the step 0.01 s later. An action given replaces the kept one.
  static eng::Ptr<GuideLayer> new_(int stepId, std::function<void()> callback, Options options);
  static eng::Ptr<GuideLayer> new_(int stepId, std::function<void()> callback = nullptr) {
    return new_(stepId, std::move(callback), Options{});
  }

  // Ends the step: the overlay leaves its parent, then the follow-up runs; mode 2 clicks first.
  void createFunc(std::function<void()> followUp, int mode);
  // The looping finger and the frames it was cut from.
  static std::pair<eng::Ptr<eng::Sprite>, std::vector<eng::Ptr<eng::SpriteFrame>>> createMovie();
  void createContent();   // style 1, dialogue box
  void createContent2();  // style 2, battle hint
  void createContent3();  // style 3, centred box
  void createContent4();  // style 4, pointer with bubble

  int step() const { return m_step; }
  bool built() const { return m_built; }
  bool blocksTouches() const { return m_swallow != nullptr; }

  // Module state: the latest overlay, its step, the kept action and the bubble drawn last.
  static GuideLayer* current();
  static int currentStep();
  static const std::function<void()>& keptCallback();
  static eng::Node* bubble();
  // Back to a fresh run (tests).
  static void reset();

  void onExit() override;
  void cleanup() override;

 private:
  void buildStep();
  // What ending this step runs: the record's own follow-up, else the kept action.
  std::function<void()> followUp() const;
  eng::Node* addHead(eng::Node* box, double x, double y, bool mirrored, bool centredOnX);
  void addArrow(eng::Node* box, double x, double y);
  eng::Node* addBubble(const char* file, bool stretched, double x, double y, double w, double h, bool taps,
                       int z);

  int m_step = 0;
  bool m_built = false;
  GuideConfig::Step* m_record = nullptr;
  eng::Ptr<eng::TouchListener> m_swallow;
};
