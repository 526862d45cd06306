// The loading scene (game status 3): stores the game-login reply into the data store and the
// player model in timed steps behind the progress bar, preloads the screens, then resumes an
// unfinished tutorial segment or opens the hub.
#pragma once

#include <cstdint>
#include <optional>

#include <nlohmann/json.hpp>

#include "Layer/LoadingLayer.h"
#include "engine/node/Scene.h"

class LoadingScene : public eng::Layer {
 public:
  static constexpr double kStepSeconds = 0.1;
  static constexpr int kLoadingLayerZ = 1;  // below the waiting overlay

  // What the tutorial-resume check opens after loading.
  struct ResumePlan {
    enum class Opens { Hub, FirstBattle };
    Opens opens = Opens::Hub;
    std::optional<double> hubAngle;  // IndexScene.setRotationX before the hub opens
    bool lockDropMenu = false;       // IndexScene.setDisDrop with 1
    std::optional<int> guideStep;    // the tutorial step opened over the hub
    bool namingWindow = false;       // the profile window in naming mode over the hub
    struct Save {
      int type = 0;
      int checkpoint = 0;
      friend bool operator==(const Save&, const Save&) = default;
    };
    std::optional<Save> save;  // tutorial progress saved before the hub opens
    friend bool operator==(const ResumePlan&, const ResumePlan&) = default;
  };

  // Builds the scene with the reply of command 3 and starts the steps.
  static eng::Ptr<LoadingScene> new_(const nlohmann::json& gameLoginReply);

  // The decision from the tutorial record Data.GuideList.Guide and the player level.
  static ResumePlan resumePlan(const nlohmann::json& guide, int64_t playerLevel);
  // Opens what the plan says.
  static void handOver(const ResumePlan& plan);

  LoadingLayer* loadingLayer() const { return m_loadingLayer.get(); }
  eng::Scene* scene() const { return m_scene; }

 private:
  void storeReply();
  void runSteps();
  void preload();
  // False once the account was torn down under the loading screen: the steps stop.
  bool stillLoading();

  nlohmann::json m_reply;
  eng::Scene* m_scene = nullptr;  // the scene that holds this layer
  eng::Ptr<LoadingLayer> m_loadingLayer;
};
