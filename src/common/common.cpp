// Loose helpers: text, rounding, the shared generator, codecs and the engine callbacks.
#include "common/common.h"

#include <cmath>
#include <cstdio>
#include <random>

#include "common/Openers.h"
#include "common/PlayerMgr.h"
#include "conf/Constant.h"
#include "engine/base/Clock.h"
#include "engine/codec/Base64.h"
#include "engine/codec/Json.h"
#include "engine/codec/Md5.h"
#include "engine/director/Director.h"
#include "lib/Data.h"
#include "lib/LoadAsync.h"
#include "lib/config.h"
#include "lib/print.h"
#include "socket/Command.h"
#include "socket/socketInit.h"

namespace {

// Backs free functions that other modules call directly, with one random engine as the state they
// share. That engine starts from a fixed seed, so draws made before loadCommon reseeds it from the
// director's clock repeat from run to run, and a later math_randomseed restarts the sequence for
// all callers. loadCommon also routes script errors to onScriptError, which prints them and in
// live mode sends them through socketInit.
std::mt19937_64& generator() {
  static std::mt19937_64 gen(5489u);
  return gen;
}

// Falls back to the real clock, microseconds cut to whole seconds, so an error raised with no
// director can still be stamped.
int64_t nowSeconds() {
  if (auto* d = eng::Director::getInstance()) return d->clock().wallSeconds();
  return eng::Clock::realEpochMicros() / 1000000;
}

}  // namespace

void loadCommon(eng::Director& director) {
  math_randomseed(static_cast<uint64_t>(director.clock().wallSeconds()));
  director.errors().setHandler(
      [](const std::string& message, const std::string& trace) { onScriptError(message, trace); });
}

// Needs a living director: unlike nowSeconds, it dereferences the instance without a null test.
eng::Scheduler& scheduler() { return eng::Director::getInstance()->scheduler(); }

void math_randomseed(uint64_t seed) { generator().seed(seed); }

int math_random(int lo, int hi) {
  // uniform_int_distribution requires lo <= hi, so reversed bounds are swapped first.
  if (hi < lo) std::swap(lo, hi);
  std::uniform_int_distribution<int> dist(lo, hi);
  return dist(generator());
}

int utf8CharBytes(unsigned char b) {
  if (b >= 252) return 6;
  if (b >= 248) return 5;
  if (b >= 240) return 4;
  if (b >= 224) return 3;
  if (b >= 192) return 2;
  return 1;
}

int utfstrlen(std::string_view text) {
  int count = 0;
  size_t i = 0;
  while (i < text.size()) {
    // A character cut off at the end still counts: the index steps past the size and the loop
    // stops.
    i += static_cast<size_t>(utf8CharBytes(static_cast<unsigned char>(text[i])));
    ++count;
  }
  return count;
}

int utfstrlen(const char* text) { return text ? utfstrlen(std::string_view(text)) : 0; }

std::vector<std::string> string_split(std::string_view text, std::string_view separators) {
  std::vector<std::string> out;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find_first_of(separators, start);
    if (end == std::string_view::npos) end = text.size();
    // For "a,,b" split at commas, the second comma is found at start itself, so no empty piece is
    // stored.
    if (end > start) out.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  return out;
}

double math_rounding(double value) {
  if (!std::isfinite(value)) return value;
  // The decimal text as the game prints numbers: 14 significant digits.
  char buf[64];
  // Fourteen digits absorb binary noise: 7.499999999999999 prints as 7.5 and so gives 8.
  std::snprintf(buf, sizeof buf, "%.14g", value);
  std::string_view text(buf);
  double whole = std::trunc(value);
  size_t point = text.find('.');
  // In exponent form the digit after the point is not a tenth: 0.000015 prints as 1.5e-05, and
  // reading its 5 would give 1 instead of 0.
  if (point == std::string_view::npos || text.find('e') != std::string_view::npos) return whole;
  char first = point + 1 < text.size() ? text[point + 1] : '0';
  return first >= '5' ? whole + 1 : whole;
}

std::optional<size_t> countTable(const nlohmann::json& table) {
  if (!table.is_structured()) return std::nullopt;
  size_t n = 0;
  // Zero and empty text do count: [0, "", null, false] gives 2.
  for (const auto& v : table)
    if (!v.is_null() && !(v.is_boolean() && !v.get<bool>())) ++n;
  return n;
}

// Looks at size alone, so [null] is not empty here although countTable gives 0 for it.
bool tableIsEmpty(const nlohmann::json& value) { return !value.is_structured() || value.empty(); }

std::string base64_encode(std::string_view bytes) { return eng::base64Encode(bytes); }
std::optional<std::string> base64_decode(std::string_view text) { return eng::base64Decode(text); }
std::string json_encode(const nlohmann::json& value) { return eng::dumpJson(value); }
std::optional<nlohmann::json> json_decode(std::string_view text) { return eng::parseJson(text); }
std::string md5_string(std::string_view text) { return eng::md5Hex(text); }

std::string onScriptError(const std::string& message, const std::string& trace) {
  static const std::string rule(40, '-');
  const std::string label = "SCRIPT ERROR: ";
  print(rule);
  print(label + message + "\n");
  print(trace);
  print(rule);
  if (config::STATUS_CHANGE == config::kModeLive) {
    nlohmann::json request = {
        {"c", Command::ErrorReport},
        {"p", {{"a", nowSeconds()}, {"b", label + message + "\n" + trace}}}};
    socketInit::new_(request, nullptr, socketInit::kSilentStep);
  }
  return message;
}

void onHomeKeyEvent(int code) {
  print("onHomeKeyEvent " + std::to_string(code));
  if (Data::status != Data::kStatusHub) return;
  if (code == 1) {
    LoadAsync::createCache();
  } else if (code == 2) {
    socketInit::new_({{"c", Command::RefreshPlayer}, {"p", nlohmann::json::object()}});
    auto& player = PlayerMgr::getInstance();
    // Both fields are set before the HubUpdateInfo opener is called, so whatever it runs finds the
    // new values.
    player.m_skillPoint = Data::userInt("SkillPoint");
    player.m_skillRestoreTime = Data::userInt("SkillTime");
    Openers::call(Openers::HubUpdateInfo);
  }
}
