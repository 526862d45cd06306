// The rules data file: strict reading at start, plain look-ups after.
#include "server/rules/RulesFile.h"

#include <fstream>
#include <sstream>

namespace gs::rules {

namespace {

// Built on the first call, so no start-up order between source files matters. It is an empty
// object until a load succeeds, and then each look-up throws for its missing rule.
nlohmann::json& table() {
  static nlohmann::json rules = nlohmann::json::object();
  return rules;
}

bool wholeNumber(const nlohmann::json& v) { return v.is_number_integer() || v.is_number_unsigned(); }

// Throws at the first fault and writes nothing. In {"chat": {"lines": 1.5}} the value is neither a
// whole number nor a list, so the message ends "chat.lines is not a whole number or a list of
// them".
void check(const nlohmann::json& doc, const std::string& origin) {
  auto fault = [&](const std::string& what) { throw RulesError(origin + ": " + what); };
  if (!doc.is_object()) fault("not an object of features");
  for (const auto& [feature, rules] : doc.items()) {
    if (!rules.is_object()) fault(feature + " is not an object of rules");
    for (const auto& [name, value] : rules.items()) {
      bool ok = wholeNumber(value);
      if (value.is_array()) {
        // An empty list passes, and one bad element fails the whole list.
        ok = true;
        for (const auto& v : value) ok = ok && wholeNumber(v);
      }
      if (!ok) fault(feature + "." + name + " is not a whole number or a list of them");
    }
  }
}

// The reference points into table() and holds only until the next load, so number() and numbers()
// copy the value out.
const nlohmann::json& rule(std::string_view feature, std::string_view name) {
  const nlohmann::json& t = table();
  auto f = t.find(std::string(feature));
  if (f != t.end()) {
    auto r = f->find(std::string(name));
    if (r != f->end()) return *r;
  }
  throw RulesError("the rules file has no " + std::string(feature) + "." + std::string(name));
}

}  // namespace

void loadRulesText(std::string_view text, const std::string& origin) {
  // With exceptions off, bad JSON comes back as a discarded value, which becomes a RulesError here
  // like the other faults.
  nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded()) throw RulesError(origin + ": not JSON");
  check(doc, origin);
  // Replaced only after check() has passed, so a failed load leaves the earlier rules in force.
  table() = std::move(doc);
}

void loadRulesFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw RulesError(path + ": cannot be read");
  std::stringstream text;
  text << in.rdbuf();
  loadRulesText(text.str(), path);
}

std::int64_t number(std::string_view feature, std::string_view name) {
  const nlohmann::json& v = rule(feature, name);
  if (!v.is_number()) throw RulesError(std::string(feature) + "." + std::string(name) + " is a list");
  return v.get<std::int64_t>();
}

std::vector<std::int64_t> numbers(std::string_view feature, std::string_view name) {
  const nlohmann::json& v = rule(feature, name);
  if (!v.is_array()) throw RulesError(std::string(feature) + "." + std::string(name) + " is not a list");
  return v.get<std::vector<std::int64_t>>();
}

}  // namespace gs::rules
