// Saving tutorial progress: the local record first, then command 83 without the waiting overlay.
#include "lib/SendHelper.h"

#include <string>

#include "common/common.h"
#include "lib/Data.h"
#include "socket/Command.h"
#include "socket/socketInit.h"

namespace SendHelper {

using nlohmann::json;

namespace {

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
  if (type) guide["Type"] = *type;
  if (checkpoint) {
    Data::setGuide({{"Done", *checkpoint}});
    guide["data"]["complete"][std::to_string(*checkpoint)] = 1;
  }
  if (details.is_object())
    for (auto it = details.begin(); it != details.end(); ++it) guide["data"]["detail"][it.key()] = it.value();
  json p = json::object();
  if (guide.contains("Type")) p["ty"] = guide["Type"];
  if (guide.contains("Done")) p["done"] = guide["Done"];
  p["data"] = json_encode(guide["data"]);
  socketInit::new_({{"c", Command::GuideSave}, {"p", p}}, nullptr, socketInit::kSilentStep);
}

}  // namespace SendHelper
