// What the shared popups have in common: their layout file loaded from the layout folder, and
// handlers that act when a touch ends.
#pragma once

#include <functional>
#include <initializer_list>
#include <string_view>

#include "engine/ui/Widget.h"

namespace AlertLayout {

// The layout of that name under the layout folder; an empty panel (and a log line) when the
// file is missing, so the popup's lookups fall back to stand-ins instead of failing.
eng::Ptr<eng::ui::Widget> load(std::string_view fileName);

// A touch handler that runs fn when the touch ends.
eng::ui::Widget::TouchHandler onEnded(std::function<void()> fn);

// Runs close when a touch ends on any of the named buttons under root, and, when anywhere is
// set, on root itself (a tap anywhere on the popup).
void closeOn(eng::ui::Widget* root, std::function<void()> close, std::initializer_list<std::string_view> buttons,
             bool anywhere);

}  // namespace AlertLayout
