// Reads the server's database beside it (WAL lets a reader in while the server runs), so tests
// can check what was stored, not only what was answered.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace gstest {

// The first column of every row of a fixed query; each ? is bound to the next argument.
std::vector<std::string> peekColumn(const std::string& dbPath, const std::string& sql,
                                    const std::vector<std::string>& args = {});
std::int64_t peekCount(const std::string& dbPath, const std::string& sql,
                       const std::vector<std::string>& args = {});

}  // namespace gstest
