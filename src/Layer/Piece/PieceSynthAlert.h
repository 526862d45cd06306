// The synthesis popup of the piece screen: the piece against the pieces needed, the equipment it
// makes and the silver price, and the synthesis (request 20) behind the stack-limit guard.
#pragma once

#include "engine/node/Scene.h"
#include "engine/ui/Widget.h"

class PieceSynthAlert : public eng::Layer {
 public:
  // Under the layout folder: "res/resource/PieceSynth.json".
  static constexpr const char* kLayoutFile = "PieceSynth.json";

  static eng::Ptr<PieceSynthAlert> create(int pieceId);
  PieceSynthAlert();
  bool init(int pieceId);
  void onEnter() override;

  void synthBtnOnTouched();
  void requestSynth();
  void close();

  eng::Ptr<eng::ui::Widget> m_widget;
  int m_pieceId = 0;
  bool m_exited = false;
};
