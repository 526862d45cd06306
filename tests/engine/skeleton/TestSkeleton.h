// What the skeleton tests stand on: a small known skeleton written into a fresh temporary folder,
// and the record of one callback.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/skeleton/SkeletonNode.h"

namespace skeltest {

// Bones: root at (0, 0); body at (0, 40) under it; arm at (10, 20) under body.
// Slots back to front: body (40 x 80 box centred 0, 0 on body), arm (20 x 40 box centred 0, 20).
// Animations (seconds):
//   attack 1.0: arm rotate 0 -> 90 linear; body translate (0,0) stepped to (10, 0) at 0.5;
//               body scale 1 -> 2 (x) over 1; events "events_attack" at 0.3; arm over body at 0.5
//   stand  0.5: body rotate 0 -> 10 -> 0 (0.25, 0.5); event "tick" at 0.0
//   walk   0.4: body translate x 0 -> 20; event "step" at 0.1
//   pose   0.2: arm rotate 30 held (keys arm only)
inline const char* kSkeletonJson = R"({
  "bones": [
    {"name": "root"},
    {"name": "body", "parent": "root", "x": 0, "y": 40},
    {"name": "arm", "parent": "body", "x": 10, "y": 20, "length": 40}
  ],
  "slots": [
    {"name": "body", "bone": "body", "attachment": "body"},
    {"name": "arm", "bone": "arm", "attachment": "arm", "color": "ffffff80"}
  ],
  "attachments": {
    "body": {"body": {"width": 40, "height": 80}},
    "arm": {"arm": {"region": "arm_pic", "x": 0, "y": 20, "width": 20, "height": 40}}
  },
  "events": ["events_attack", "tick", "step"],
  "animations": {
    "attack": {
      "duration": 1.0,
      "bones": {
        "arm": {"rotate": [{"time": 0, "angle": 0}, {"time": 1.0, "angle": 90}]},
        "body": {
          "translate": [{"time": 0, "x": 0, "y": 0, "curve": "stepped"}, {"time": 0.5, "x": 10, "y": 0}],
          "scale": [{"time": 0, "x": 1, "y": 1}, {"time": 1.0, "x": 2, "y": 1}]
        }
      },
      "drawOrder": [{"time": 0.5, "order": ["arm", "body"]}],
      "events": [{"time": 0.3, "name": "events_attack"}]
    },
    "stand": {
      "bones": {"body": {"rotate": [{"time": 0, "angle": 0}, {"time": 0.25, "angle": 10}, {"time": 0.5, "angle": 0}]}},
      "events": [{"time": 0, "name": "tick"}]
    },
    "walk": {
      "duration": 0.4,
      "bones": {"body": {"translate": [{"time": 0, "x": 0, "y": 0}, {"time": 0.4, "x": 20, "y": 0}]}},
      "events": [{"time": 0.1, "name": "step"}]
    },
    "pose": {
      "duration": 0.2,
      "bones": {"arm": {"rotate": [{"time": 0, "angle": 30}]}}
    }
  }
})";

inline const char* kAtlas = R"(# one page
page skeleton.png 64 128
region body 0 0 40 80
region arm_pic 40 0 20 40
)";

class TempFolder {
 public:
  TempFolder() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "skeleton-test-XXXXXX").string();
    if (!::mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
    path_ = tmpl;
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& path() const { return path_; }
  void write(const std::string& name, const std::string& text) const {
    std::ofstream(path_ + "/" + name, std::ios::binary) << text;
  }

 private:
  std::string path_;
};

// A folder holding the known skeleton.
struct KnownSkeleton : TempFolder {
  KnownSkeleton() {
    write("skeleton.json", kSkeletonJson);
    write("skeleton.atlas", kAtlas);
  }
};

struct Call {
  std::string type, animation, event;
  int track = 0;
  eng::Micros at = 0;  // engine time when it arrived
  bool operator==(const Call& o) const {
    return type == o.type && animation == o.animation && event == o.event && track == o.track;
  }
};

inline std::ostream& operator<<(std::ostream& os, const Call& c) {
  return os << c.type << "(" << c.track << " " << c.animation
            << (c.event.empty() ? "" : " " + c.event) << " @" << c.at << ")";
}

}  // namespace skeltest
