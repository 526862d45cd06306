// The brief of a talisman piece on the synthesis screen: its name, icon, description and the
// number owned when it opened; its rob button switches to robbing that piece.
#pragma once

#include "engine/node/Scene.h"
#include "engine/ui/Widget.h"

class TalismanPieceBrief : public eng::Layer {
 public:
  static constexpr const char* kLayoutFile = "TalismanPieceBrief.json";  // under res/resource/

  // The synthesis screen adds it as its own child.
  static eng::Ptr<TalismanPieceBrief> create(int pieceId);

  TalismanPieceBrief();
  void close();

  eng::Ptr<eng::ui::Widget> m_widget;
  int m_pieceId = 0;
  bool m_exited = false;  // the exit animation runs once

 private:
  void init(int pieceId);
};
