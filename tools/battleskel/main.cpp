// battleskel <res folder> <hero table> <monster table>: writes "battle/act/<id>/" skeleton
// folders (skeleton.json, skeleton.atlas, skeleton.png) for every unit id of the tables, and
// the skeleton effect clips "battle/act/<id>_<skill>[_2]/".
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "Animations.h"
#include "EffectClips.h"
#include "Figure.h"
#include "UnitLook.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

json readJson(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::ostringstream all;
  all << in.rdbuf();
  return json::parse(all.str());
}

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

// One skeleton folder; the picture is renamed into place so a half-written one is never read.
void writeFolder(const fs::path& dir, const skelgen::SkeletonFiles& files) {
  fs::create_directories(dir);
  fs::path png = dir / "skeleton.png", pngPart = dir / "skeleton.png.part";
  files.page.writePng(pngPart.string());
  fs::rename(pngPart, png);
  writeText(dir / "skeleton.atlas", files.atlas);
  writeText(dir / "skeleton.json", files.skeleton.dump(1) + "\n");
}

void writeUnit(const fs::path& res, const battleskel::Unit& u) {
  skelgen::FigureLook look = battleskel::figureOf(u);
  skelgen::SkeletonFiles files = skelgen::buildFigure(look);
  files.skeleton["animations"] = battleskel::animationsOf(u, look.size);
  files.skeleton["events"] = battleskel::eventsOf(files.skeleton["animations"]);
  if (battleskel::facesLeft(u)) battleskel::mirror(files.skeleton);
  writeFolder(res / "battle" / "act" / std::to_string(u.id), files);
}

void writeClip(const fs::path& res, const battleskel::EffectClip& clip) {
  writeFolder(res / "battle" / "act" / clip.folder, battleskel::buildClip(clip));
}

int firstHType(const json& rows) {
  if (rows.is_array() && !rows.empty() && rows[0].is_object())
    return rows[0].value("HType", 2);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: battleskel <res folder> <hero table> <monster table>\n");
    return 2;
  }
  try {
    fs::path res = argv[1];
    json heroes = readJson(argv[2]), monsters = readJson(argv[3]);
    for (const auto& [key, rows] : heroes.items()) {
      int id = std::stoi(key);
      if (id == 101020) continue;  // the sample unit of the skeleton generator
      bool beast = id >= 105000 && id < 106000;
      writeUnit(res, {id, firstHType(rows), beast ? battleskel::Kind::Beast : battleskel::Kind::Hero});
    }
    for (const auto& [key, rows] : monsters.items()) {
      int id = std::stoi(key);
      writeUnit(res, {id, firstHType(rows),
                      id >= 180000 ? battleskel::Kind::TreasureBoss : battleskel::Kind::Monster});
    }
    for (const auto& clip : battleskel::effectClips()) writeClip(res, clip);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "battleskel: %s\n", e.what());
    return 1;
  }
  return 0;
}
