// What the drawing tests stand on: a stepped director drawing headless into a canvas that the
// tests probe, pictures painted in memory, and a temporary folder for files.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "TempDir.h"
#include "engine/app/HeadlessRunner.h"
#include "engine/node/Scene.h"
#include "engine/render/HeadlessBackend.h"
#include "engine/text/Font.h"
#include "engine/texture/SpriteFrameCache.h"
#include "engine/texture/TextureCache.h"

namespace rt {

using namespace eng;

// Sets up a running scene on a headless runner, with helpers to paint, draw and probe. A test
// paints a texture, puts it in a node under the scene, calls draw to advance one step and reads
// the canvas with at; a change to the scene shows only after another draw. The runner owns the
// backend, so the raw pointer is valid only while the runner lives. The destructor destroys both
// shared caches, so that their contents do not carry over to the next test.
struct Stage {
  HeadlessBackend* backend = nullptr;
  std::unique_ptr<HeadlessRunner> runner;
  Ptr<Scene> scene;

  explicit Stage(Micros step = HeadlessRunner::kDefaultStep) {
    auto b = std::make_unique<HeadlessBackend>();
    // Taken before the move, which leaves b null.
    backend = b.get();
    runner = std::make_unique<HeadlessRunner>(step, std::move(b));
    scene = Scene::create();
    runner->director().runWithScene(scene);
  }
  ~Stage() {
    TextureCache::destroyInstance();
    SpriteFrameCache::destroyInstance();
  }
  void draw() { runner->step(); }
  Color4B at(int x, int y) const { return backend->canvas().pixel(x, y); }
};

inline bool same(Color4B a, Color4B b, int tol = 0) {
  // The tolerance holds for each channel on its own, alpha included: at tol 1, (128,64,0,255)
  // matches (127,65,0,255).
  return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol &&
         std::abs(a.a - b.a) <= tol;
}

inline std::string str(Color4B c) {
  return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," +
         std::to_string(c.a) + ")";
}

// The preprocessor splits macro arguments at commas even inside braces, so a braced Color4B has to
// be passed in parentheses.
#define EXPECT_PIXEL(stage, x, y, expected, tol)                                                   \
  EXPECT_TRUE(rt::same((stage).at(x, y), expected, tol))                                           \
      << "at (" << (x) << "," << (y) << ") got " << rt::str((stage).at(x, y)) << " want "          \
      << rt::str(expected)

constexpr Color4B kBlack{0, 0, 0, 255};
constexpr Color4B kRed{255, 0, 0, 255};
constexpr Color4B kGreen{0, 255, 0, 255};
constexpr Color4B kBlue{0, 0, 255, 255};
constexpr Color4B kWhite{255, 255, 255, 255};
constexpr Color4B kYellow{255, 255, 0, 255};

// A picture whose straight colour at (x, y) (from the top-left) is f(x, y).
inline Ptr<Texture2D> paint(int w, int h, const std::function<Color4B(int, int)>& f) {
  std::vector<uint8_t> rgba(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      Color4B c = f(x, y);
      // Rows run from the top without padding, four bytes a pixel: with w = 4, pixel (1, 2) starts
      // at (2 * 4 + 1) * 4 = 36.
      uint8_t* p = &rgba[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4];
      p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
    }
  return Texture2D::createWithRgba(w, h, rgba.data());
}

inline Ptr<Texture2D> solid(int w, int h, Color4B c) {
  return paint(w, h, [c](int, int) { return c; });
}

using ::TempDir;

inline std::string fontPath() { return std::string(GAME_ROOT_DIR) + "/res/resource/font/SimHei.ttf"; }

}  // namespace rt
