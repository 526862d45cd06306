// What the arena's list views share: their layout laid onto the arena's layout at z 2, closed
// by its own button, and a check that a late reply still has its view on screen.
#pragma once

#include <string>

#include "engine/node/Scene.h"
#include "engine/ui/Widget.h"

namespace PvpView {

inline constexpr int kZ = 2;

// Loads the layout into view (as its m_widget child) and adds view to the arena layout at z 2;
// the named button removes the view.
eng::Ptr<eng::ui::Widget> lay(eng::Node* arenaLayout, eng::Node* view, const std::string& layoutFile,
                              const std::string& closeButton);
// Whether the view is still on a running scene, so a reply may draw on it.
bool shown(const eng::Node* view);
// A head icon sprite centred in a frame widget at a scale.
void centreIn(eng::Node* frame, const eng::Ptr<eng::Node>& head, double scale);

}  // namespace PvpView
