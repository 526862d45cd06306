// Layout loading and touch-end handlers for the shared popups.
#include "Layer/Alert/AlertLayout.h"

#include <string>

#include "conf/Constant.h"
#include "engine/base/Log.h"
#include "engine/layout/LayoutCache.h"
#include "engine/ui/Layout.h"

namespace AlertLayout {

// Loads popup layouts and wraps plain functions as touch handlers. A layout that fails to load is
// logged and replaced by an empty one, so load does not pass a null on to its callers.
eng::Ptr<eng::ui::Widget> load(std::string_view fileName) {
  std::string path = std::string(Constant::WidgetFilePath) + std::string(fileName);
  if (auto widget = eng::layout::LayoutCache::getInstance().widgetFromFile(path)) return widget;
  eng::log::error("layout " + path + " could not be loaded");
  return eng::ui::Layout::create();
}

eng::ui::Widget::TouchHandler onEnded(std::function<void()> fn) {
  return [fn = std::move(fn)](eng::ui::Widget*, eng::ui::TouchEventType type) {
    // Other touch phases are ignored, and so is an empty function.
    if (type == eng::ui::TouchEventType::Ended && fn) fn();
  };
}

void closeOn(eng::ui::Widget* root, std::function<void()> close, std::initializer_list<std::string_view> buttons,
             bool anywhere) {
  // The named buttons and, with anywhere, the root share this handler, so any of them runs the
  // same close function.
  auto handler = onEnded(std::move(close));
  for (std::string_view name : buttons) root->find(name)->addTouchEventListener(handler);
  if (!anywhere) return;
  root->setTouchEnabled(true);
  root->addTouchEventListener(handler);
}

}  // namespace AlertLayout
