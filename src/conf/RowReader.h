// Strict field reads for table rows: a wrong type or a missing field is a TableError that names
// the table and the field, never a silent conversion (2.5 is no integer).
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "conf/Milli.h"
#include "conf/TableFiles.h"

namespace conf::rows {

using Json = nlohmann::json;

[[noreturn]] void fail(std::string_view what);

const Json& field(const Json& row, std::string_view key);
int asInt(const Json& value, std::string_view what);
std::string asText(const Json& value, std::string_view what);
Milli asMilli(const Json& value, std::string_view what);

int intField(const Json& row, std::string_view key);
std::string textField(const Json& row, std::string_view key);
Milli milliField(const Json& row, std::string_view key);
std::optional<int> optInt(const Json& row, std::string_view key);
std::optional<std::string> optText(const Json& row, std::string_view key);
const Json& listField(const Json& row, std::string_view key);
const Json& objectField(const Json& row, std::string_view key);
// A whole-number key of a JSON object ("12"); fails on anything else.
int intKey(const std::string& key, std::string_view what);

// Loads a module's file and runs the parser over it; any fault becomes one TableError that
// names the module.
template <class Parser>
auto parseTable(std::string_view module, Parser&& parser) {
  Json doc = loadTable(module);
  try {
    return std::forward<Parser>(parser)(doc);
  } catch (const TableError& e) {
    throw TableError("table " + std::string(module) + ": " + e.what());
  } catch (const nlohmann::json::exception& e) {
    throw TableError("table " + std::string(module) + ": " + e.what());
  }
}

// A list whose row i (from 1) carries i under numberKey; parse turns one row into a Row.
template <class Row, class Parse>
std::vector<Row> numberedList(const Json& doc, std::string_view numberKey, Parse parse) {
  if (!doc.is_array()) fail("the table is not a list");
  std::vector<Row> out;
  out.reserve(doc.size());
  for (std::size_t i = 0; i < doc.size(); ++i) {
    if (intField(doc[i], numberKey) != static_cast<int>(i + 1))
      fail("row " + std::to_string(i + 1) + " carries " + std::string(numberKey) + " " +
           doc[i][std::string(numberKey)].dump());
    out.push_back(parse(doc[i]));
  }
  return out;
}

// Row n (from 1) of a numbered list, or nullptr outside it.
template <class Row>
const Row* numberedRow(const std::vector<Row>& list, int n) {
  if (n < 1 || static_cast<std::size_t>(n) > list.size()) return nullptr;
  return &list[static_cast<std::size_t>(n) - 1];
}

}  // namespace conf::rows
