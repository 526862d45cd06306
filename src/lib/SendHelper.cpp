// Saving tutorial progress: the local record first, then command 83 without the waiting overlay.
#include "lib/SendHelper.h"

#include <algorithm>
#include <string>

#include "common/common.h"
#include "lib/Data.h"
#include "lib/print.h"
#include "socket/Command.h"
#include "socket/socketInit.h"

namespace SendHelper {

using nlohmann::json;

namespace {

// Repairs each level before use: a missing or wrongly typed one becomes an empty object, while a
// good one is kept. Without this, indexing by key would throw on, say, an array. The reference
// points into Data::GuideList, so it lasts only while that record is not replaced.
json& guideRecord() {
  if (!Data::GuideList.is_object()) Data::GuideList = json::object();
  json& guide = Data::GuideList["Guide"];
  if (!guide.is_object()) guide = json::object();
  json& data = guide["data"];
  if (!data.is_object()) data = json::object();
  if (!data["complete"].is_object()) data["complete"] = json::object();
  if (!data["detail"].is_object()) data["detail"] = json::object();
  return guide;
}

}  // namespace

void createGuide(std::optional<int> type, std::optional<int> checkpoint, const json& details) {
  json& guide = guideRecord();
  if (type) createGuideType(*type);
  if (checkpoint) {
    Data::setGuide({{"Done", *checkpoint}});
    createGuideComplete(*checkpoint);
  }
  if (details.is_object())
    for (auto it = details.begin(); it != details.end(); ++it) createGuideDetail(it.key(), it.value());
  json p = json::object();
  // A field not yet in the record is left out of the request instead of being sent as null.
  if (guide.contains("Type")) p["ty"] = guide["Type"];
  if (guide.contains("Done")) p["done"] = guide["Done"];
  // The data part travels as JSON text inside the JSON request, for example the string
  // {"complete":{"3":1},"detail":{}}.
  p["data"] = json_encode(guide["data"]);
  socketInit::new_({{"c", Command::GuideSave}, {"p", p}}, nullptr, socketInit::kSilentStep);
}

void createGuideType(int type) { guideRecord()["Type"] = type; }

void createGuideComplete(std::optional<int> number) {
  // Object keys are text, so checkpoint 12 is stored as "12" with the value 1. Marking it twice
  // changes nothing.
  if (number) guideRecord()["data"]["complete"][std::to_string(*number)] = 1;
}

void createGuideDetail(const std::string& key, const json& value) { guideRecord()["data"]["detail"][key] = value; }

void createGuideStart(int number) { guideRecord()["Start"] = number; }

void createNewNotice(std::function<void()> callback) {
  socketInit::new_({{"c", Command::NewNotices}, {"p", json::object()}}, [callback](const json& reply) {
    // Merged first, so the callback sees the new list. It also runs when the reply was unusable
    // and nothing was added.
    DataPro::merge(reply);
    if (callback) callback();
  });
}

}  // namespace SendHelper

namespace DataPro {

std::vector<NoticeRecord> NewNotices;
int64_t NoticesScrollId = 0;

void merge(const nlohmann::json& reply) {
  if (!reply.is_array()) {
    print("new notices reply is not a list");
    return;
  }
  const bool first = NewNotices.empty();
  // Fixed before the loop so the order within a reply does not matter: with 5 held, a reply of 8
  // then 7 adds both, though NoticesScrollId is already 8 when 7 is reached.
  const int64_t seenBefore = NoticesScrollId;
  for (const auto& entry : reply) {
    // value() throws on anything but an object, hence the guard. A missing key gives null, which
    // fails the type test below.
    const auto id = entry.is_object() ? entry.value("id", nlohmann::json()) : nlohmann::json();
    const auto content = entry.is_object() ? entry.value("content", nlohmann::json()) : nlohmann::json();
    if (!id.is_number_integer() || !content.is_string()) {
      print("a notice without a whole id and a text is skipped");
      continue;
    }
    int64_t n = id.get<int64_t>();
    if (first || n > seenBefore) NewNotices.push_back({n, content.get<std::string>()});
    NoticesScrollId = std::max(NoticesScrollId, n);
  }
}

void reset() {
  NewNotices.clear();
  NoticesScrollId = 0;
}

}  // namespace DataPro
