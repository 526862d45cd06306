// What the widget tests stand on: a stepped director drawing headless, a scene, the run-time
// root on the search paths as the game sets them, and touches through the real dispatch.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "TempDir.h"
#include "engine/app/HeadlessRunner.h"
#include "engine/layout/LayoutCache.h"
#include "engine/node/Scene.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/HeadlessBackend.h"
#include "engine/texture/ResourceFiles.h"
#include "engine/texture/SpriteFrameCache.h"
#include "engine/texture/TextureCache.h"
#include "engine/ui/BitmapFont.h"
#include "engine/ui/Widget.h"

namespace uit {

using namespace eng;
using namespace eng::ui;

struct Stage {
  FileUtils files;
  HeadlessBackend* backend = nullptr;
  std::unique_ptr<HeadlessRunner> runner;
  Ptr<Scene> scene;

  Stage() {
    files.setDefaultResourceRootPath(GAME_ROOT_DIR);
    files.setSearchPaths({"", "res", "res/resource", "res/resource/font"});
    setResourceFiles(&files);
    auto b = std::make_unique<HeadlessBackend>();
    backend = b.get();
    runner = std::make_unique<HeadlessRunner>(HeadlessRunner::kDefaultStep, std::move(b));
    scene = Scene::create();
    runner->director().runWithScene(scene);
  }
  ~Stage() {
    runner.reset();
    layout::LayoutCache::destroyInstance();
    BitmapFont::clearCache();
    TextureCache::destroyInstance();
    SpriteFrameCache::destroyInstance();
    setResourceFiles(nullptr);
  }
  Director& director() { return runner->director(); }
  int errors() { return director().errors().errorCount(); }

  void press(Vec2 p, int id = 0) { director().dispatchTouch(TouchPhase::Began, id, p); }
  void move(Vec2 p, int id = 0) { director().dispatchTouch(TouchPhase::Moved, id, p); }
  void release(Vec2 p, int id = 0) { director().dispatchTouch(TouchPhase::Ended, id, p); }
  void tap(Vec2 p) {
    press(p);
    release(p);
  }
  // A drag in steps of a few pixels, as a finger sends it.
  void drag(Vec2 from, Vec2 to, int steps = 10) {
    press(from);
    for (int i = 1; i <= steps; ++i) move(from + (to - from) * (static_cast<double>(i) / steps));
    release(to);
  }
  Color4B at(int x, int y) const { return backend->canvas().pixel(x, y); }
};

// Every phase a widget's handler hears, as text.
struct PhaseLog {
  std::vector<std::string> entries;
  Widget::TouchHandler handler(const std::string& who) {
    return [this, who](Widget*, TouchEventType t) {
      static const char* names[] = {"began", "moved", "ended", "canceled"};
      entries.push_back(who + " " + names[static_cast<int>(t)]);
    };
  }
  int count(const std::string& entry) const {
    int n = 0;
    for (auto& e : entries) n += e == entry;
    return n;
  }
};

// The world centre of a widget's box.
inline Vec2 centre(const Node& n) {
  const Size& s = n.getContentSize();
  return n.convertToWorldSpace({s.width / 2, s.height / 2});
}

}  // namespace uit

namespace uit {

using ::TempDir;

}  // namespace uit
