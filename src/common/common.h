// The loose helpers every module calls: text splitting, UTF-8 counting, rounding, the shared
// random generator, the codecs, the script-error and native-event handlers, and a few globals.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/base/Geometry.h"

namespace eng {
class Director;
class Scheduler;
}  // namespace eng

// The last tutorial checkpoint; a saved checkpoint above it means the tutorial is over.
inline constexpr int mAllGuideNum = 73;
// Font of every label made in code.
inline constexpr const char* FONT_NAME = "res/resource/font/SimHei.ttf";
// The window size taken at load: the design size.
inline const eng::Size pWinSize{1136, 640};

enum class Platform { Android, Windows, Mac, Linux };
inline constexpr Platform targetPlatform = Platform::Linux;

// Loads the module: seeds the shared generator with the time in seconds and installs
// onScriptError as the director's script-error handler.
void loadCommon(eng::Director& director);

// The engine's scheduler of the live director.
eng::Scheduler& scheduler();

// ---- the one pseudo-random generator of the program ----
void math_randomseed(uint64_t seed);
// A whole number from lo to hi, both included.
int math_random(int lo, int hi);

// Shuffles in place: for i from n down to 1, swap item i with item math_random(1, i).
template <class T>
void shuffle(std::vector<T>& list) {
  for (size_t i = list.size(); i >= 1; --i) {
    size_t j = static_cast<size_t>(math_random(1, static_cast<int>(i)));
    std::swap(list[i - 1], list[j - 1]);
  }
}

// A handler that calls the method on the object with its own arguments.
template <class C, class R, class... A>
auto callback(R (C::*method)(A...), C* object) {
  return [method, object](A... args) { return (object->*method)(args...); };
}

// ---- text ----
// Byte length of a UTF-8 character from its first byte (a stray continuation byte counts one).
int utf8CharBytes(unsigned char first);
// Characters of a text; a missing text counts 0.
int utfstrlen(std::string_view text);
int utfstrlen(const char* text);
// The pieces between runs of any of the separator characters; empty pieces are dropped.
std::vector<std::string> string_split(std::string_view text, std::string_view separators);
// Half up on the first decimal of the number's decimal text (7.49 -> 7, 7.5 -> 8).
double math_rounding(double value);

// ---- tables ----
// Entries whose value is neither null nor false; nothing for a value that is not a table.
std::optional<size_t> countTable(const nlohmann::json& table);
// True when the value is not a table or has no entries.
bool tableIsEmpty(const nlohmann::json& value);

// ---- codecs ----
std::string base64_encode(std::string_view bytes);
std::optional<std::string> base64_decode(std::string_view text);
std::string json_encode(const nlohmann::json& value);
std::optional<nlohmann::json> json_decode(std::string_view text);
// MD5 as 32 lowercase hexadecimal characters.
std::string md5_string(std::string_view text);

// ---- engine callbacks ----
// The script-error handler: logs the error between two rules of 40 dashes and, in the live
// build, reports it to the server with command 82. Returns the message.
std::string onScriptError(const std::string& message, const std::string& trace);
// Native events: 1 back to the foreground (reload the shared sheets), 2 restored (refresh the
// player record); both only while the hub runs.
void onHomeKeyEvent(int code);
