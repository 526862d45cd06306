// Makes a fresh widget tree from a layout description. Pictures and fonts resolve through the
// engine's caches at this moment, so a tree built after a texture was released loads it again.
#pragma once

#include "engine/layout/LayoutSpec.h"
#include "engine/ui/Widget.h"

namespace eng::layout {

Ptr<ui::Widget> buildWidget(const WidgetSpec& desc);

}  // namespace eng::layout
