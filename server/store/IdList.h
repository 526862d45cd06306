// Lists of ids stored as JSON text in a column: written whole, read back skipping what is not a
// whole number.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace gs {

std::vector<std::int64_t> idsOf(const std::string& text);
std::string textOf(const std::vector<std::int64_t>& ids);

}  // namespace gs
