// The player level at which each gated feature opens, by row id 1-10.
#pragma once

#include <string>
#include <vector>

namespace conf {

struct OpenLevelRow {
  int Id = 0;
  int Level = 0;
  std::string Name;
};

namespace OpenLevel {
const std::vector<OpenLevelRow>& rows();  // rows()[i - 1] is row id i
const OpenLevelRow* row(int id);          // nullptr for an unknown id
}  // namespace OpenLevel

}  // namespace conf
