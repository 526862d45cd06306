// The table of global helpers: UTF-8 lengths and widths, word wrap, countdown text, table
// helpers, card type by id, bound callbacks, and the shared helper modules under fixed names.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "common/ToolFuncs/AudioMgr.h"
#include "common/ToolFuncs/CardInfo.h"
#include "common/ToolFuncs/DocHelper.h"
#include "common/ToolFuncs/UIHelper.h"
#include "engine/base/Geometry.h"

// Formulas and list filters include this header themselves; their names are enough here.
namespace Calculator {}
namespace CardPicker {}

namespace Tools {

// The shared helper modules, reached through these names.
namespace CardInfo = ::CardInfo;
namespace Calculator = ::Calculator;
namespace CardPicker = ::CardPicker;
namespace DocHelper = ::DocHelper;
namespace AudioMgr = ::AudioMgr;
namespace UIHelper = ::UIHelper;

// ---- UTF-8 and text layout ----
int UTF8Len(std::string_view text);
// Cells: a one-byte character half a cell, any other one; the sum rounded up.
int UTF8DisplayLen(std::string_view text);
// The box a label needs for the text at a line width and font size.
eng::Size UTF8DisplaySize(std::string_view text, double lineWidth, double fontSize);

struct WordWrap {
  double unitsLeft = 0;  // on the last line
  std::vector<std::string> pieces;
};
// Cuts text for a fixed-width line layout (one-byte characters cost 0.5 unit, others 1): the
// part that fits in unitsLeft (a full line when negative), then one piece per fresh line.
// Pieces are appended to `into`.
WordWrap splitStrByWordWrap(std::string_view text, double lineUnits, double unitsLeft = -1,
                            std::vector<std::string> into = {});

// The pieces of text between runs of the separator characters (separators first).
std::vector<std::string> explode(std::string_view separators, std::string_view text);

// ---- time ----
// "h:mm:ss" above an hour, else "mm:ss"; fractions of a second dropped.
std::string formatRemainTime(double seconds);

// ---- tables ----
// Copies every entry of each source into target (later ones win); returns target.
nlohmann::json& table_merge(nlohmann::json& target, std::initializer_list<nlohmann::json> sources);
nlohmann::json table_values(const nlohmann::json& table);
// The entries of a whose key is absent (or false) in b.
nlohmann::json table_diff_key(const nlohmann::json& a, const nlohmann::json& b);
// A deep copy of base plus every numeric field of each further table, up to the first that is
// not a table.
nlohmann::json table_add(const nlohmann::json& base, std::initializer_list<nlohmann::json> more = {});
nlohmann::json& table_pushBack(nlohmann::json& list, const nlohmann::json& other);
bool table_find(const nlohmann::json& table, const nlohmann::json& value);
// The primary attributes first, then the others, each group in byte order.
std::vector<std::string> sortAttrKeys(const nlohmann::json& attrs);

// ---- other ----
// A Constant::CardType value by the id's range; Error for what is not a number.
int getCardTypeById(const nlohmann::json& id);
int getCardTypeById(int64_t id);

// A handler that calls the method on the object; a missing method or object gives one that
// does nothing.
template <class C, class R, class... A>
std::function<void(A...)> callback(R (C::*method)(A...), C* object) {
  if (!method || !object) return [](A...) {};
  return [method, object](A... args) { (object->*method)(args...); };
}

eng::Size getWinSize();

// A debug dump of a value through print.
void print_value(const nlohmann::json& value, const std::string& prefix = "");

}  // namespace Tools
