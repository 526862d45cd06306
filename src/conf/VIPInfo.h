// Text lines of the VIP privileges: each key's coloured segments (the middle one holds the
// placeholder), and PrivilegeDesc, the names of the features that "open" unlocks.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "conf/TextFormat.h"

namespace conf::VIPInfo {

using Line = std::vector<Document::TextSegment>;

const std::map<std::string, Line, std::less<>>& lines();
const Line* line(std::string_view key);  // nullptr: the key has no text line
const std::map<std::string, std::string, std::less<>>& PrivilegeDesc();

}  // namespace conf::VIPInfo
