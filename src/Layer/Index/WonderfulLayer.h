// The treasure dungeon screen; for now an empty layer of its name for its chapter.
#pragma once

#include <string>

#include "engine/node/Scene.h"

class WonderfulLayer : public eng::Layer {
 public:
  // Chapter 1 or 2 of Data::AllPointsList[2], on the running scene.
  static void new_(int chapter);

  // Lowers the open dungeon's attempts left by 1 (not below 0) and redraws "Label_lastTimes".
  static void updateLastTimes();
  // The treasure dungeon open on the running scene, or null.
  static WonderfulLayer* current();

  int m_chapter = 0;
  std::string m_lastTimesText;  // what "Label_lastTimes" shows
};
