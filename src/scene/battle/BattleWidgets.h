// The widget operations the battle's layouts need: trees from the layout cache, widgets found by
// name, bar percents, button pictures and touch handlers, on the engine's widgets.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/base/Ref.h"
#include "engine/node/Node.h"

namespace BattleWidgets {

enum class Touch { Began, Ended, Cancelled };
using TouchHandler = std::function<void(eng::Node* widget, Touch phase)>;

// The widget tree of a layout file ("res/resource/battle_scene.json"), or null (logged) when
// the file is missing or malformed. Each call builds a new tree.
eng::Ptr<eng::Node> load(const std::string& path);

// Depth-first by name; a required widget that is missing is logged and gives null.
eng::Node* find(eng::Node* root, std::string_view name);
// For widgets a layout may lack: null without a word.
eng::Node* findOptional(eng::Node* root, std::string_view name);

// A bar's fill, 0 to 100; nothing on other widgets.
void setPercent(eng::Node* bar, double percent);
double getPercent(eng::Node* bar);
// A label's text (TTF, char-map or bitmap-font label); nothing for another widget.
void setText(eng::Node* label, const std::string& text);
// A picture or button's texture (file path or frame name), keeping its place.
void loadTexture(eng::Node* widget, const std::string& picture);
// Touch handling of a button: it claims touches that begin inside it while it is visible and
// enabled; "ended" comes only for a release inside, else "cancelled". One handler per widget.
void addTouchEventListener(eng::Node* widget, TouchHandler handler);
void setTouchEnabled(eng::Node* widget, bool enabled);
bool isTouchEnabled(eng::Node* widget);

}  // namespace BattleWidgets
