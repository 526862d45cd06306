// The pre-battle screen's helpers: the detail window of a held enemy, drop or reward icon, the
// elite attempt purchase panel, item slots, and the touch bindings its widgets share.
#pragma once

#include <functional>

#include <nlohmann/json.hpp>

#include "engine/node/Node.h"
#include "lib/StageRecord.h"

namespace PointsHelper {

// The child tag of the frame and icon an item or hero slot is drawn with.
inline constexpr int kIconTag = 7700;

// Fills a detail window ("Image_detail_window" or "Image_detail_window_equip") for kind 1 (hero
// or monster) or 2 (item). info {Id, is_soul?, Quality?, Lv?, IsBoss?} is changed in place: a
// soul's Id becomes its hero's. An id the catalogue lacks leaves the window's texts empty.
void touchEventDetailWindow(int kind, eng::Node* window, nlohmann::json& info);

// The elite attempt purchase panel ("Panel_buy" of the stage detail) for a stage.
void createBuyTimes(eng::Node* uiLayer, const Data::StageRecordPtr& points, int chapter, int stage);

// An item slot: the item's frame as the slot's textures, its icon centred and sized to the slot,
// the piece corner of a hero soul or an equipment piece when corner is set.
void drawItem(eng::Node* slot, int itemId, bool corner);

// Whether the tutorial record stands at that kind and checkpoint.
bool atGuide(int type, int done);

// A widget's touch end (release inside) runs fn; other phases do nothing.
void onTap(eng::Node* widget, std::function<void()> fn);
// Press and hold: fn(widget, true) on touch down, fn(widget, false) on release or cancel.
void onTouch(eng::Node* widget, std::function<void(eng::Node*, bool held)> fn);

}  // namespace PointsHelper
