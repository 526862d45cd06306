// Property-list reading on pugixml. Numbers are parsed locale-free; nesting is bounded so a
// hostile file cannot exhaust the stack.
#include "engine/platform/PropertyList.h"

#include <charconv>
#include <cstring>
#include <pugixml.hpp>
#include <stdexcept>

namespace eng {
namespace {

// Turns property-list XML into nested JSON returned by value. parsePropertyList has pugixml build
// the document, checks the root and picks the first element under it; convert then walks down from
// there, calling itself for dict and array members and parseNumber for numbers. Both signal bad
// content by throwing PlistError, which parsePropertyList catches and turns into an empty result
// with a reason, so callers see no PlistError.
constexpr int kMaxDepth = 128;

struct PlistError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The view points into the document's own text, so it must be used before the document goes away.
std::string_view trimmed(const char* text) {
  std::string_view s(text);
  auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
  return s;
}

template <class T>
T parseNumber(const pugi::xml_node& node) {
  std::string_view s = trimmed(node.child_value());
  // from_chars takes a leading minus but no plus, so "+12" has to lose its sign first.
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  T value{};
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  // The whole text must be the number: "12px" stops early, a value out of range sets ec, and blank
  // text has nothing to read.
  if (s.empty() || ec != std::errc() || end != s.data() + s.size())
    throw PlistError(std::string("bad <") + node.name() + "> value \"" + node.child_value() + "\"");
  return value;
}

bool isElement(const pugi::xml_node& n) { return n.type() == pugi::node_element; }

nlohmann::json convert(const pugi::xml_node& node, int depth) {
  // The value under <plist> has depth 0, so depth 128 still passes and 129 throws.
  if (depth > kMaxDepth) throw PlistError("nesting too deep");
  const char* name = node.name();
  if (std::strcmp(name, "dict") == 0) {
    nlohmann::json obj = nlohmann::json::object();
    for (pugi::xml_node k = node.first_child(); k; k = k.next_sibling()) {
      if (!isElement(k)) continue;
      if (std::strcmp(k.name(), "key") != 0)
        throw PlistError(std::string("<") + k.name() + "> in a dict where a <key> belongs");
      pugi::xml_node v = k.next_sibling();
      while (v && !isElement(v)) v = v.next_sibling();
      if (!v) throw PlistError(std::string("key \"") + k.child_value() + "\" has no value");
      // A repeated key overwrites the earlier value.
      obj[k.child_value()] = convert(v, depth + 1);
      // Moves k onto the value, so the loop's step goes on to what follows the pair.
      k = v;
    }
    return obj;
  }
  if (std::strcmp(name, "array") == 0) {
    nlohmann::json arr = nlohmann::json::array();
    for (pugi::xml_node v = node.first_child(); v; v = v.next_sibling())
      if (isElement(v)) arr.push_back(convert(v, depth + 1));
    return arr;
  }
  if (std::strcmp(name, "string") == 0 || std::strcmp(name, "date") == 0)
    return std::string(node.child_value());
  // The text stays encoded; dropping line breaks and indents leaves one unbroken string.
  if (std::strcmp(name, "data") == 0) {
    std::string out;
    for (char c : std::string_view(node.child_value()))
      if (c != ' ' && c != '\t' && c != '\n' && c != '\r') out += c;
    return out;
  }
  if (std::strcmp(name, "integer") == 0) return parseNumber<int64_t>(node);
  if (std::strcmp(name, "real") == 0) return parseNumber<double>(node);
  if (std::strcmp(name, "true") == 0) return true;
  if (std::strcmp(name, "false") == 0) return false;
  throw PlistError(std::string("unknown element <") + name + ">");
}

}  // namespace

std::optional<nlohmann::json> parsePropertyList(std::string_view xml, std::string* error) {
  auto fail = [&](std::string why) -> std::optional<nlohmann::json> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  pugi::xml_document doc;
  pugi::xml_parse_result parsed = doc.load_buffer(xml.data(), xml.size());
  if (!parsed)
    return fail(std::string("XML error at offset ") + std::to_string(parsed.offset) + ": " +
                parsed.description());
  pugi::xml_node root = doc.document_element();
  if (std::strcmp(root.name(), "plist") != 0) return fail("the root element is not <plist>");
  pugi::xml_node value = root.first_child();
  while (value && !isElement(value)) value = value.next_sibling();
  if (!value) return fail("<plist> holds no value");
  try {
    return convert(value, 0);
  } catch (const PlistError& e) {
    return fail(e.what());
  }
}

}  // namespace eng
