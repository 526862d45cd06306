// The treasure dungeon screen; for now an empty layer of its name for its chapter.
#pragma once

#include "engine/node/Scene.h"

class WonderfulLayer : public eng::Layer {
 public:
  // Chapter 1 or 2 of Data::AllPointsList[2], on the running scene.
  static void new_(int chapter);

  int m_chapter = 0;
};
