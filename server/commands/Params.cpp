// Parameter checks: JSON null counts as absent (encoders drop nothing else).
#include "server/commands/Params.h"

#include <stdexcept>

#include "server/codec/Json.h"

namespace gs {

std::int64_t Params::integer(std::string_view key) const {
  auto it = values_.find(key);
  if (it == values_.end() || !std::holds_alternative<std::int64_t>(it->second))
    throw std::logic_error("parameter not checked as a number: " + std::string(key));
  return std::get<std::int64_t>(it->second);
}

const std::string& Params::text(std::string_view key) const {
  auto it = values_.find(key);
  if (it == values_.end() || !std::holds_alternative<std::string>(it->second))
    throw std::logic_error("parameter not checked as a text: " + std::string(key));
  return std::get<std::string>(it->second);
}

ParamSpec& ParamSpec::integer(std::string key, std::int64_t min, std::int64_t max, Need need) {
  fields_.push_back(Field{std::move(key), Kind::Integer, min, max, 0, need});
  return *this;
}

ParamSpec& ParamSpec::text(std::string key, std::size_t maxBytes, Need need) {
  fields_.push_back(Field{std::move(key), Kind::Text, 0, 0, maxBytes, need});
  return *this;
}

ParamSpec& ParamSpec::textOrNumber(std::string key, std::size_t maxBytes, Need need) {
  fields_.push_back(Field{std::move(key), Kind::TextOrNumber, 0, 0, maxBytes, need});
  return *this;
}

ParamsOutcome ParamSpec::check(const nlohmann::json& p) const {
  Params out;
  for (const Field& f : fields_) {
    auto it = p.find(f.key);
    if (it == p.end() || it->is_null()) {
      if (f.need == Need::Required) return {std::nullopt, "p." + f.key + " is missing"};
      continue;
    }
    const nlohmann::json& v = *it;
    if (f.kind == Kind::Integer) {
      auto n = wholeNumber(v);
      if (!n) return {std::nullopt, "p." + f.key + " is not a whole number"};
      if (*n < f.min || *n > f.max) return {std::nullopt, "p." + f.key + " is out of range"};
      out.values_.emplace(f.key, *n);
      continue;
    }
    std::string text;
    if (v.is_string()) text = v.get<std::string>();
    else if (auto n = wholeNumber(v); n && f.kind == Kind::TextOrNumber) text = std::to_string(*n);
    else return {std::nullopt, "p." + f.key + " is not a text"};
    if (text.size() > f.maxBytes) return {std::nullopt, "p." + f.key + " is too long"};
    if (text.find('\0') != std::string::npos) return {std::nullopt, "p." + f.key + " holds a NUL"};
    out.values_.emplace(f.key, std::move(text));
  }
  return {std::move(out), {}};
}

}  // namespace gs
