// skelgen <res folder>: writes the generated skeleton folders (skeleton.json, skeleton.atlas and
// skeleton.png): the waiting figure "index/loading", the sample unit "battle/act/101020" and the
// recruit screen's two figures under "resource/images/ui/DrawCard/", and the hub's animations
// under "index/" (peach_falling, button_zc, button_shop, button_call, button_fourbeast).
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "Animations.h"
#include "Figure.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Written beside its place and renamed over it, so a stopped build leaves no half file.
void writeText(const fs::path& path, const std::string& text) {
  fs::path part = path;
  part += ".part";
  {
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out) throw std::runtime_error("cannot write " + part.string());
  }
  fs::rename(part, path);
}

void writeFolder(const fs::path& dir, const skelgen::FigureLook& look, const json& animations,
                 const json& events) {
  fs::create_directories(dir);
  skelgen::SkeletonFiles files = skelgen::buildFigure(look);
  files.skeleton["events"] = events;
  files.skeleton["animations"] = animations;
  fs::path png = dir / "skeleton.png", pngPart = dir / "skeleton.png.part";
  files.page.writePng(pngPart.string());
  fs::rename(pngPart, png);
  writeText(dir / "skeleton.atlas", files.atlas);
  writeText(dir / "skeleton.json", files.skeleton.dump(1) + "\n");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: skelgen <res folder>\n");
    return 2;
  }
  try {
    fs::path res = argv[1];
    // The waiting figure: small, walking on the spot.
    skelgen::FigureLook loading{
        0.6, {40, 150, 150, 255}, {30, 120, 125, 255}, {50, 60, 80, 255}};
    writeFolder(res / "index" / "loading", loading, skelgen::walkOnly(loading.size), json::array());
    // The sample hero.
    skelgen::FigureLook hero{
        1, {196, 52, 52, 255}, {170, 44, 44, 255}, {60, 64, 92, 255}};
    writeFolder(res / "battle" / "act" / "101020", hero, skelgen::unitAnimations(hero.size),
                skelgen::unitEvents());
    // The recruit screen's two figures, one in blue and one in red.
    skelgen::FigureLook blue{1.3, {60, 110, 210, 255}, {50, 90, 180, 255}, {40, 50, 90, 255}};
    skelgen::FigureLook red{1.3, {210, 60, 70, 255}, {180, 50, 60, 255}, {90, 40, 50, 255}};
    fs::path drawCard = res / "resource" / "images" / "ui" / "DrawCard";
    writeFolder(drawCard / "blue_girl", blue, skelgen::recruitIdle(blue.size), json::array());
    writeFolder(drawCard / "red_girl", red, skelgen::recruitIdle(red.size), json::array());
    // The hub: the falling peach blossoms and four building figures (the shop's with a second
    // animation it plays now and then).
    auto sway = [](const skelgen::FigureLook& look, const char* name) {
      return json{{name, skelgen::recruitIdle(look.size)["animation"]}};
    };
    skelgen::FigureLook peach{0.5, {250, 160, 190, 255}, {240, 130, 170, 255}, {200, 90, 130, 255}};
    writeFolder(res / "index" / "peach_falling", peach, sway(peach, "animation"), json::array());
    skelgen::FigureLook zc{0.8, {200, 60, 50, 255}, {170, 50, 40, 255}, {80, 40, 30, 255}};
    writeFolder(res / "index" / "button_zc", zc, sway(zc, "animation"), json::array());
    skelgen::FigureLook shop{0.8, {230, 150, 40, 255}, {200, 120, 30, 255}, {90, 60, 20, 255}};
    json shopAnimations = sway(shop, "animation_1");
    shopAnimations["animation_2"] = skelgen::walkOnly(shop.size).begin().value();
    writeFolder(res / "index" / "button_shop", shop, shopAnimations, json::array());
    skelgen::FigureLook call{0.8, {210, 60, 120, 255}, {180, 50, 100, 255}, {90, 30, 60, 255}};
    writeFolder(res / "index" / "button_call", call, sway(call, "animation"), json::array());
    skelgen::FigureLook beast{0.8, {90, 150, 40, 255}, {70, 120, 30, 255}, {40, 60, 20, 255}};
    writeFolder(res / "index" / "button_fourbeast", beast, sway(beast, "animation"), json::array());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "skelgen: %s\n", e.what());
    return 1;
  }
  return 0;
}
