// Manifest lines: words split at blanks, double quotes keep blanks, a word starting with "#"
// starts a comment.
#include "tools/resgen/Manifest.h"

#include <cctype>
#include <set>
#include <sstream>

namespace resgen {

namespace {

// Reads the manifest line by line into entries and stops at the first fault, reported with its
// line number. splitWords cuts a line into words, of which the first two become kind and path and
// the rest key=value settings. A frame line is attached to the entry read last, so it depends on
// the order of lines; other entries must have a kind listed here and a path that unsafePath
// accepts.
const std::set<std::string> kKinds = {"panel", "button", "icon",  "corner", "star",
                                      "mask",  "bar",    "knob",  "check",  "word",
                                      "burst", "border", "strip", "font",   "sheet",
                                      "particles"};

// A quote may open in the middle of a word, so text="Big win" is one word. any records that a
// quote was seen, which lets "" count as an empty word instead of vanishing.
bool splitWords(const std::string& line, std::vector<std::string>& words, std::string& why) {
  std::string cur;
  bool inQuote = false, any = false;
  for (char c : line) {
    if (inQuote) {
      if (c == '"')
        inQuote = false;
      else
        cur += c;
    } else if (c == '"') {
      inQuote = true;
      any = true;
    } else if (c == '#' && cur.empty() && !any) {
      break;  // a comment starts a word; "#" inside a word is a colour
    } else if (std::isspace(static_cast<unsigned char>(c))) {
      if (any || !cur.empty()) words.push_back(cur);
      cur.clear();
      any = false;
    } else {
      cur += c;
    }
  }
  if (inQuote) {
    why = "unclosed quote";
    return false;
  }
  if (any || !cur.empty()) words.push_back(cur);
  return true;
}

// Only whole parts between slashes are compared with "..", so a name such as a..b.png is accepted.
bool unsafePath(const std::string& p) {
  if (p.empty() || p.front() == '/') return true;
  std::stringstream ss(p);
  std::string part;
  while (std::getline(ss, part, '/'))
    if (part == "..") return true;
  return false;
}

}  // namespace

// Null means the key is absent, while key= gives a pointer to an empty string. The pointer leads
// into the map and lasts only as long as that element.
const std::string* Entry::find(const std::string& key) const {
  auto it = keys.find(key);
  return it == keys.end() ? nullptr : &it->second;
}

std::string Entry::get(const std::string& key, const std::string& fallback) const {
  const std::string* v = find(key);
  return v ? *v : fallback;
}

std::optional<Manifest> parseManifest(const std::string& text, std::string* error) {
  Manifest m;
  std::stringstream in(text);
  std::string line;
  int n = 0;
  // n is captured by reference, so the message names the line being read at the time of the call.
  // A caller that wants no message may pass null.
  auto fail = [&](const std::string& why) -> std::optional<Manifest> {
    if (error) *error = "line " + std::to_string(n) + ": " + why;
    return std::nullopt;
  };
  while (std::getline(in, line)) {
    ++n;
    // Taken from the raw line, because splitWords drops leading blanks.
    bool indented = !line.empty() && std::isspace(static_cast<unsigned char>(line[0]));
    std::vector<std::string> words;
    std::string why;
    if (!splitWords(line, words, why)) return fail(why);
    if (words.empty()) continue;
    if (words.size() < 2) return fail("a kind and a path are needed");
    Entry e;
    e.kind = words[0];
    e.path = words[1];
    e.line = n;
    for (size_t i = 2; i < words.size(); ++i) {
      // Splits at the first "=", so text=a=b stores "a=b". An empty value is allowed, an empty key
      // is not.
      auto eq = words[i].find('=');
      if (eq == std::string::npos || eq == 0) return fail("\"" + words[i] + "\" is not key=value");
      std::string key = words[i].substr(0, eq);
      if (e.keys.count(key)) return fail("key \"" + key + "\" given twice");
      e.keys[key] = words[i].substr(eq + 1);
    }
    if (e.kind == "frame") {
      if (!indented) return fail("a frame line must be indented under its sheet");
      if (m.entries.empty() || m.entries.back().kind != "sheet")
        return fail("a frame line outside a sheet");
      if (!e.find("style")) return fail("a frame needs style=<kind>");
      if (e.path.find('/') != std::string::npos) return fail("a frame name holds no folder");
      m.entries.back().frames.push_back(std::move(e));
      // Frames skip the checks below, where their indentation and their kind would both be
      // refused.
      continue;
    }
    if (indented) return fail("only frame lines are indented");
    if (!kKinds.count(e.kind)) return fail("unknown kind \"" + e.kind + "\"");
    if (unsafePath(e.path)) return fail("the path must stay inside the run-time root");
    m.entries.push_back(std::move(e));
  }
  return m;
}

}  // namespace resgen
