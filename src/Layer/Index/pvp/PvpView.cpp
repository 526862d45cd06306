// The arena list views' common laying, closing and late-reply check.
#include "Layer/Index/pvp/PvpView.h"

#include "Layer/Alert/AlertLayout.h"
#include "engine/ui/Button.h"

namespace PvpView {

// Loads a list view's layout, hangs it in the view and the view in the arena layout, and wires the
// named button to take the view off again. Reply handlers can ask shown before they draw, and
// centreIn puts a head icon in the middle of its frame.
eng::Ptr<eng::ui::Widget> lay(eng::Node* arenaLayout, eng::Node* view, const std::string& layoutFile,
                              const std::string& closeButton) {
  eng::Ptr<eng::ui::Widget> widget = AlertLayout::load(layoutFile);
  view->addChild(widget);
  if (arenaLayout) arenaLayout->addChild(eng::Ptr<eng::Node>(view), kZ);
  widget->find<eng::ui::Button>(closeButton)->addTouchEventListener(AlertLayout::onEnded([view] {
    // Holds a reference so the view is not destroyed by its own removal while its button's
    // callback is still running.
    eng::Ptr<eng::Node> keep(view);
    view->removeFromParent();
  }));
  return widget;
}

bool shown(const eng::Node* view) { return view && view->getParent() && view->isRunning(); }

void centreIn(eng::Node* frame, const eng::Ptr<eng::Node>& head, double scale) {
  if (!frame || !head) return;
  head->setScale(scale);
  head->setPosition(frame->getContentSize().width / 2, frame->getContentSize().height / 2);
  frame->addChild(head, 1);
}

}  // namespace PvpView
