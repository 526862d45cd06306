// The game's screen as the screen benchmarks run it: a stepped headless runner drawing into its
// canvas, the run-time root and the game's search paths, the small-picture sheets, Data::mScene.
#pragma once

#include <initializer_list>
#include <memory>
#include <string>

#include "Utils/ResourceHelper.h"
#include "engine/app/HeadlessRunner.h"
#include "engine/node/Scene.h"
#include "engine/render/HeadlessBackend.h"
#include "engine/texture/SpriteFrameCache.h"
#include "lib/Data.h"

namespace bench {

inline constexpr std::initializer_list<const char*> kAllSheets = {"role", "equip", "prop", "talisman", "skill"};

struct BenchScene {
  eng::HeadlessRunner runner{eng::HeadlessRunner::kDefaultStep, std::make_unique<eng::HeadlessBackend>()};
  eng::Ptr<eng::Scene> scene = eng::Scene::create();

  explicit BenchScene(std::initializer_list<const char*> sheets = kAllSheets) {
    auto& files = runner.director().fileUtils();
    files.setDefaultResourceRootPath(GAME_ROOT_DIR);
    ResourceHelper::setSearchPath(files);
    runner.director().runWithScene(scene);
    Data::mScene = scene;
    runner.step();
    for (const char* sheet : sheets)
      eng::SpriteFrameCache::getInstance().addSpriteFramesWithFile(std::string("res/resource/images/small/") + sheet + ".plist");
  }
  ~BenchScene() { Data::mScene = nullptr; }
  BenchScene(const BenchScene&) = delete;
  BenchScene& operator=(const BenchScene&) = delete;
};

}  // namespace bench
