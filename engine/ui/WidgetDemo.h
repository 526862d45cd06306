// The widget demo: a screen built from res/resource/widget_demo.json with one of every widget
// type, wired so each can be tried (the button counts, the slider drives the bar, the list fills
// with clones of its template row, the pages turn, the field takes text).
#pragma once

#include "engine/node/Scene.h"

namespace eng::ui {

inline constexpr const char* kWidgetDemoLayout = "res/resource/widget_demo.json";
// The name of the demo's layout root in the scene.
inline constexpr const char* kWidgetDemoRoot = "Demo_Root";

// Needs the run-time root on the resource search paths. A layout that fails to load shows its
// error as text instead.
Ptr<Scene> createWidgetDemoScene();

}  // namespace eng::ui
