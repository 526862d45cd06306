// The fight record an arena or rob end keeps: its text when it is base64 of a list of two lists
// (the two sides), else "" (the result applies either way).
#pragma once

#include <string>

namespace gs {

std::string keptReplay(const std::string& d);

}  // namespace gs
