// Declared parameters of a command: each key's type and range, checked before the command
// touches storage. Keys of p that a command does not declare are ignored (Server, Mac, Seq).
// Lists and maps have bounded sizes and typed entries: whole numbers in a range, or records
// checked by a parameter list of their own.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

namespace gs {

// The checked values of one request's p (or of one record inside it).
class Params {
 public:
  bool has(std::string_view key) const;
  // Each throws std::logic_error when the key was not declared so or is absent: a handler bug.
  std::int64_t integer(std::string_view key) const;
  const std::string& text(std::string_view key) const;
  const std::vector<std::int64_t>& integers(std::string_view key) const;
  const std::vector<Params>& records(std::string_view key) const;
  const std::map<std::string, std::int64_t>& integerMap(std::string_view key) const;
  const std::map<std::string, Params>& recordMap(std::string_view key) const;

 private:
  friend class ParamSpec;
  std::map<std::string, std::variant<std::int64_t, std::string>, std::less<>> values_;
  std::map<std::string, std::vector<std::int64_t>, std::less<>> integerLists_;
  std::map<std::string, std::vector<Params>, std::less<>> recordLists_;
  std::map<std::string, std::map<std::string, std::int64_t>, std::less<>> integerMaps_;
  std::map<std::string, std::map<std::string, Params>, std::less<>> recordMaps_;
};

struct ParamsOutcome {
  std::optional<Params> params;
  std::string error;  // the first fault, for the log
};

class ParamSpec {
 public:
  enum class Need { Required, Optional };
  // How many entries a list or map may hold.
  struct Size {
    std::size_t min = 0;
    std::size_t max = 0;
  };

  ParamSpec& integer(std::string key, std::int64_t min, std::int64_t max, Need need = Need::Required);
  ParamSpec& text(std::string key, std::size_t maxBytes, Need need = Need::Required);
  // A whole number or a text, kept as text (platform ids arrive either way).
  ParamSpec& textOrNumber(std::string key, std::size_t maxBytes, Need need = Need::Optional);
  // A list of whole numbers, each in [min, max].
  ParamSpec& integerList(std::string key, Size size, std::int64_t min, std::int64_t max,
                         Need need = Need::Required);
  // A list of records, each an object that entry checks.
  ParamSpec& recordList(std::string key, Size size, ParamSpec entry, Need need = Need::Required);
  // An object whose keys are texts of at most keyBytes and whose values are whole numbers in
  // [min, max].
  ParamSpec& integerMap(std::string key, Size size, std::size_t keyBytes, std::int64_t min, std::int64_t max,
                        Need need = Need::Required);
  // An object whose keys are texts of at most keyBytes and whose values are records entry checks.
  ParamSpec& recordMap(std::string key, Size size, std::size_t keyBytes, ParamSpec entry,
                       Need need = Need::Required);

  ParamsOutcome check(const nlohmann::json& p) const;

 private:
  enum class Kind { Integer, Text, TextOrNumber, IntegerList, RecordList, IntegerMap, RecordMap };
  struct Field {
    std::string key;
    Kind kind;
    std::int64_t min = 0, max = 0;
    std::size_t maxBytes = 0;  // texts; map keys
    Need need = Need::Required;
    Size size{};
    std::shared_ptr<const ParamSpec> entry;  // record lists and maps
  };
  // One field's value into out; the fault, or empty.
  std::string take(const Field& f, const nlohmann::json& v, Params& out) const;
  std::vector<Field> fields_;
};

}  // namespace gs
