// Declared parameters of a command: each key's type and range, checked before the command
// touches storage. Keys of p that a command does not declare are ignored (Server, Mac, Seq).
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

namespace gs {

// The checked values of one request's p.
class Params {
 public:
  bool has(std::string_view key) const { return values_.count(key) != 0; }
  // Throws std::logic_error when the key was not declared or is absent: a handler bug.
  std::int64_t integer(std::string_view key) const;
  const std::string& text(std::string_view key) const;

 private:
  friend class ParamSpec;
  std::map<std::string, std::variant<std::int64_t, std::string>, std::less<>> values_;
};

struct ParamsOutcome {
  std::optional<Params> params;
  std::string error;  // the first fault, for the log
};

class ParamSpec {
 public:
  enum class Need { Required, Optional };

  ParamSpec& integer(std::string key, std::int64_t min, std::int64_t max, Need need = Need::Required);
  ParamSpec& text(std::string key, std::size_t maxBytes, Need need = Need::Required);
  // A whole number or a text, kept as text (platform ids arrive either way).
  ParamSpec& textOrNumber(std::string key, std::size_t maxBytes, Need need = Need::Optional);

  ParamsOutcome check(const nlohmann::json& p) const;

 private:
  enum class Kind { Integer, Text, TextOrNumber };
  struct Field {
    std::string key;
    Kind kind;
    std::int64_t min = 0, max = 0;
    std::size_t maxBytes = 0;
    Need need = Need::Required;
  };
  std::vector<Field> fields_;
};

}  // namespace gs
