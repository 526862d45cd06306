// Layout loading and widget drawing. The layouts are made here in the shape of a list screen
// (rows of icon, frame, name, description, button, digits, bar, stars, check box, slider) and use
// the generated pictures of the run-time root.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/app/HeadlessRunner.h"
#include "engine/layout/LayoutCache.h"
#include "engine/node/Scene.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/HeadlessBackend.h"
#include "engine/texture/ResourceFiles.h"
#include "engine/texture/SpriteFrameCache.h"
#include "engine/ui/Widget.h"

namespace {

using namespace eng;

// Counts the row panel itself and its twelve children. screen() relies on it to reach an exact
// total, so adding or dropping a child in row() means changing this too.
constexpr int kWidgetsPerRow = 13;

// The JSON is stitched from raw strings, each ending at the point where a value goes in. The
// number i ends up in the row's name, the name text and the digit text, so row 7 is "Row_7" and
// its atlas shows "17"; the digit text must keep to digits because the atlas map starts at "0".
std::string row(int i) {
  // Eight rows fill the height, at y 20 to 552. Row 8 wraps back to 20, so a larger screen stacks
  // rows over each other instead of running off the panel.
  std::string y = std::to_string(20 + (i % 8) * 76);
  std::string n = std::to_string(i);
  const std::string ui = "res/resource/images/ui/";
  return R"({"type": "Panel", "name": "Row_)" + n + R"(", "position": [20, )" + y +
         R"(], "size": [1000, 72], "backgroundImage": ")" + ui +
         R"(widget/list_row_bg.png", "children": [
    {"type": "ImageView", "name": "Icon_Img", "position": [40, 36], "size": [64, 64], "image": "s_101020.png"},
    {"type": "ImageView", "name": "Frame_Img", "position": [40, 36], "size": [64, 64], "image": ")" +
         ui + R"(common/icon_frame_3.png"},
    {"type": "Text", "name": "Name_Label", "anchor": [0, 0.5], "position": [84, 50], "text": "孙悟空 +)" +
         n + R"(", "fontSize": 22},
    {"type": "Text", "name": "Desc_Label", "anchor": [0, 0.5], "position": [84, 20], "size": [300, 30], "fontSize": 16,
     "text": "齐天大圣，七十二变，一个筋斗十万八千里"},
    {"type": "Button", "name": "Go_Btn", "position": [900, 36], "normal": ")" +
         ui + R"(widget/button_normal.png",
     "pressed": ")" +
         ui + R"(widget/button_pressed.png", "title": "前往", "titleFontSize": 22},
    {"type": "TextAtlas", "name": "Level_Atlas", "position": [450, 50], "text": "1)" +
         n + R"(", "charMap": ")" + ui +
         R"(widget/atlas_digits.png", "itemWidth": 20, "itemHeight": 28, "startChar": "0"},
    {"type": "LoadingBar", "name": "Exp_Bar", "position": [600, 20], "size": [200, 16], "image": ")" +
         ui +
         R"(widget/loading_bar.png", "scale9": true, "percent": 60},
    {"type": "ImageView", "name": "Star_1", "position": [520, 50], "size": [20, 20], "image": ")" +
         ui + R"(common/star.png"},
    {"type": "ImageView", "name": "Star_2", "position": [540, 50], "size": [20, 20], "image": ")" +
         ui + R"(common/star.png"},
    {"type": "ImageView", "name": "Star_3", "position": [560, 50], "size": [20, 20], "image": ")" +
         ui + R"(common/star.png"},
    {"type": "CheckBox", "name": "Pick_Box", "position": [820, 36], "background": ")" +
         ui + R"(widget/checkbox_bg.png", "cross": ")" + ui +
         R"(widget/checkbox_cross.png", "selected": true},
    {"type": "Slider", "name": "Num_Slider", "position": [700, 50], "size": [160, 16], "percent": 30, "bar": ")" +
         ui + R"(widget/slider_bar.png", "ball": ")" + ui + R"(widget/slider_ball_normal.png"}
  ]})";
}

// A root panel, whole rows, then plain images until the count is reached.
std::string screen(int widgets) {
  std::string children;
  // The root panel takes one of the widgets. For 300, 299 are left, which is 23 rows exactly; for
  // 100, 99 are left, which is 7 rows (91 widgets) and 8 plain images.
  int left = widgets - 1, i = 0;
  for (; left >= kWidgetsPerRow; left -= kWidgetsPerRow, ++i) {
    if (i) children += ",";
    children += row(i);
  }
  // With fewer than 14 widgets there is no row before the first image, so the comma depends on
  // whether anything has been written yet.
  for (int k = 0; k < left; ++k)
    children += std::string(children.empty() ? "" : ",") +
                R"({"type": "ImageView", "name": "Extra_)" + std::to_string(k) +
                R"(", "position": [)" + std::to_string(60 + 40 * k) +
                R"(, 610], "image": "res/resource/images/ui/common/star.png"})";
  return R"({"version": 1, "root": {"type": "Panel", "name": "Root", "size": [1136, 640], "children": [)" +
         children + "]}}";
}

// Holds what the benchmarks share: the file lookup, the two written layouts and the runner. The
// lookup is installed globally by address, so it has to outlive everything that reads through it.
struct Fixture {
  FileUtils files;
  std::string dir;
  std::unique_ptr<HeadlessRunner> runner;

  Fixture() {
    files.setDefaultResourceRootPath(GAME_ROOT_DIR);
    files.setSearchPaths({"", "res", "res/resource", "res/resource/font"});
    setResourceFiles(&files);
    dir = (std::filesystem::temp_directory_path() / "ui-bench").string();
    std::filesystem::create_directories(dir);
    write("screen300.json", screen(300));
    write("screen100.json", screen(100));
    runner = std::make_unique<HeadlessRunner>(HeadlessRunner::kDefaultStep,
                                              std::make_unique<HeadlessBackend>());
    // The sheet is loaded once here, which keeps its cost out of the timed loops.
    SpriteFrameCache::getInstance().addSpriteFramesWithFile("res/resource/images/small/role.plist");
  }
  ~Fixture() {
    // The order matters: the runner goes first, with the scene it may still be showing, then the
    // kept layouts, and only then is the global pointer cleared, before the files member it points
    // to is destroyed.
    runner.reset();
    layout::LayoutCache::destroyInstance();
    setResourceFiles(nullptr);
    std::filesystem::remove_all(dir);
  }
  void write(const std::string& name, const std::string& text) {
    // The temporary stream closes at the end of the statement, so the text is on disk before a
    // layout is read.
    std::ofstream(dir + "/" + name) << text;
  }
  std::string path(const std::string& name) const { return dir + "/" + name; }
};

// Built at the first call and kept until the program exits. The library may call a benchmark
// function several times to settle its iteration count, and this keeps those calls from writing
// the layouts again.
Fixture& fixture() {
  static Fixture f;
  return f;
}

// Read, parsed and built: the first time a screen opens (pictures already in the texture cache).
void BM_Layout300FirstLoad(benchmark::State& state) {
  auto& f = fixture();
  std::string path = f.path("screen300.json");
  auto& cache = layout::LayoutCache::getInstance();
  for (auto _ : state) {
    // Dropping the entry inside the loop makes each pass read and parse again; without it only the
    // first pass would.
    cache.remove(path);
    auto w = cache.widgetFromFile(path);
    benchmark::DoNotOptimize(w.get());
  }
  // Taken after the loop, so this lookup is not timed.
  state.counters["widgets"] = static_cast<double>(cache.load(path)->widgetCount);
}
BENCHMARK(BM_Layout300FirstLoad)->Unit(benchmark::kMicrosecond);

// Built from the kept description: every later opening of the screen.
void BM_Layout300CachedInstance(benchmark::State& state) {
  auto& f = fixture();
  std::string path = f.path("screen300.json");
  auto& cache = layout::LayoutCache::getInstance();
  // Fills the cache before timing starts, so that the first pass does not pay for the parse.
  cache.load(path);
  for (auto _ : state) {
    auto w = cache.widgetFromFile(path);
    benchmark::DoNotOptimize(w.get());
  }
}
BENCHMARK(BM_Layout300CachedInstance)->Unit(benchmark::kMicrosecond);

// One stepped frame of a 100-widget screen: scheduler, then drawing into the canvas.
void BM_Frame100Widgets(benchmark::State& state) {
  auto& f = fixture();
  auto scene = Scene::create();
  auto root = layout::LayoutCache::getInstance().widgetFromFile(f.path("screen100.json"));
  scene->addChild(root);
  f.runner->director().replaceScene(scene);
  // Two untimed frames keep work done only when a scene first appears out of the figures.
  f.runner->step(2);
  for (auto _ : state) f.runner->step();
  state.counters["widgets"] = static_cast<double>(
      layout::LayoutCache::getInstance().load(f.path("screen100.json"))->widgetCount);
}
BENCHMARK(BM_Frame100Widgets)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
