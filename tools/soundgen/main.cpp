// soundgen <sounds.txt> <out folder>: writes <out folder>/<name>.mp3 for every listed sound, each
// beside its place first and then renamed over it, so a stopped build leaves no half file.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "Manifest.h"
#include "Mp3Writer.h"
#include "Synth.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: soundgen <sounds.txt> <out folder>\n");
    return 2;
  }
  try {
    std::ifstream in(argv[1]);
    if (!in) throw std::runtime_error(std::string("cannot read ") + argv[1]);
    std::ostringstream text;
    text << in.rdbuf();
    fs::path dir = argv[2];
    fs::create_directories(dir);
    for (const soundgen::Sound& s : soundgen::readManifest(text.str())) {
      auto mp3 =
          soundgen::encodeMp3(soundgen::synthesize(s), soundgen::kSampleRate, s.music ? 96 : 64);
      fs::path target = dir / (s.name + ".mp3");
      fs::path part = dir / (s.name + ".mp3.part");
      {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(mp3.data()),
                  static_cast<std::streamsize>(mp3.size()));
        if (!out) throw std::runtime_error("cannot write " + part.string());
      }
      fs::rename(part, target);
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "soundgen: %s\n", e.what());
    return 1;
  }
  return 0;
}
