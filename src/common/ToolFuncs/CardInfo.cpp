// Card facts: stage rows by chapter family.
#include "common/ToolFuncs/CardInfo.h"

#include "conf/InstanceJ.h"

namespace CardInfo {

InstanceInfo getInstanceInfo(int chapter, int stage, bool elite, int family) {
  if (family == 0) family = elite ? 3 : 1;
  if (family == 1)
    if (const auto* row = conf::Instance::stage(chapter, stage)) return *row;
  if (family == 3)
    if (const auto* row = conf::InstanceJ::stage(chapter, stage)) return *row;
  if (family == 2)
    if (const auto* row = conf::DongTian::stage(chapter, stage)) return *row;
  return std::monostate{};
}

}  // namespace CardInfo
