// The game's console print: silent unless the build's debug switch SET_DEBUG is 1.
#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

void print(std::string_view text);

// One line per key: prefix "#" key ":" value; table values are descended with an empty prefix.
void print_table(const nlohmann::json& table, const std::string& prefix = "");

// The formatted debug line (printf-style format and values) through print.
void print_format(const char* format, ...) __attribute__((format(printf, 1, 2)));
