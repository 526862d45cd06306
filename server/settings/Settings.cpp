// One table of settings drives the flags, the settings file and --help alike.
#include "server/settings/Settings.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <functional>
#include <sstream>

#include "server/codec/Json.h"

namespace gs {

namespace {

using Apply = std::function<std::string(Settings&, const std::string&)>;  // error or ""

// One row per setting. value is the placeholder that the help prints after the name, and apply
// checks a text and stores it, or returns the end of an error sentence that applyEntry() begins.
struct Entry {
  std::string_view name;
  std::string_view value;
  std::string_view help;
  Apply apply;
};

// Accepts a text only when the number uses all of it: "80a" stops at the "a" and gives nothing, as
// do an empty text, a leading blank or plus sign, and a number too large for 64 bits.
std::optional<std::int64_t> parseInt(const std::string& text) {
  std::int64_t v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return v;
}

// Both bounds are allowed values. They also protect the narrowing casts in the setters: port stays
// within 0 to 65535 and so fits its 16 bits. The lambda captures by copy because it lives on in
// the table after this call returns.
Apply integerIn(std::int64_t min, std::int64_t max, std::function<void(Settings&, std::int64_t)> set) {
  return [=](Settings& s, const std::string& text) -> std::string {
    auto v = parseInt(text);
    // For --port 70000 the text parses but exceeds 65535, so the setter is not called and the user
    // reads "--port: port expects a whole number from 0 to 65535".
    if (!v || *v < min || *v > max)
      return "expects a whole number from " + std::to_string(min) + " to " + std::to_string(max);
    set(s, *v);
    return "";
  };
}

// Since an empty text is refused, a flag cannot clear what the settings file gave: --log-file= is
// an error, not a return to stderr.
Apply nonEmptyText(std::function<void(Settings&, const std::string&)> set) {
  return [=](Settings& s, const std::string& text) -> std::string {
    if (text.empty()) return "expects a value";
    set(s, text);
    return "";
  };
}

// Built once and never changed, so the pointers find() hands out stay valid. A new row gives a
// setting its flag, its file entry and its help line together, and the help prints the rows in
// this order.
const std::vector<Entry>& entries() {
  static const std::vector<Entry> table = {
      {"bind", "ADDRESS", "address to listen on (default 127.0.0.1)",
       nonEmptyText([](Settings& s, const std::string& v) { s.bind = v; })},
      {"port", "PORT", "TCP port (default 8877; 0 picks a free one and logs it)",
       integerIn(0, 65535, [](Settings& s, std::int64_t v) { s.port = static_cast<std::uint16_t>(v); })},
      {"db", "FILE", "SQLite database file, created when missing (default gameserver.db)",
       nonEmptyText([](Settings& s, const std::string& v) { s.db = v; })},
      {"data", "FOLDER", "run-time root holding src/conf/*.json (default .)",
       nonEmptyText([](Settings& s, const std::string& v) { s.data = v; })},
      {"content", "FILE", "notices, announcement and gift codes (default <data>/server/content.json)",
       nonEmptyText([](Settings& s, const std::string& v) { s.content = v; })},
      {"key", "KEY", "request-signing key shared with the client (default: the client's default)",
       [](Settings& s, const std::string& v) -> std::string {
         if (v.empty() || v.size() > 64) return "expects 1 to 64 characters";
         // The range runs from "!" to "~". It shuts out the space (0x20), the delete character
         // (0x7F) and each byte of a multi-byte UTF-8 character, so the byte count tested above
         // equals the character count.
         for (unsigned char ch : v)
           if (ch < 0x21 || ch > 0x7E) return "expects printable ASCII characters without spaces";
         s.key = v;
         return "";
       }},
      {"token-ttl", "SECONDS", "login token lifetime, extended by each accepted request (default 86400)",
       integerIn(1, 365LL * 24 * 3600, [](Settings& s, std::int64_t v) { s.tokenTtl = v; })},
      {"skew", "SECONDS", "accepted difference between a request's t and the server clock (default 300)",
       integerIn(1, 7 * 24 * 3600, [](Settings& s, std::int64_t v) { s.skew = v; })},
      {"seed", "NUMBER", "seed of the game's random generator (default: random at start)",
       [](Settings& s, const std::string& v) -> std::string {
         // Read as unsigned instead of through parseInt(), which ends at 9223372036854775807 and
         // would refuse the upper half of the seeds. A minus sign is not accepted for an unsigned
         // type.
         std::uint64_t n = 0;
         auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
         if (v.empty() || ec != std::errc() || end != v.data() + v.size())
           return "expects a whole number from 0 to 18446744073709551615";
         // Filling the optional keeps a given seed of 0 distinct from no seed at all.
         s.seed = n;
         return "";
       }},
      {"log-level", "LEVEL", "error, warn, info or debug (default info)",
       [](Settings& s, const std::string& v) -> std::string {
         auto level = logLevelFromName(v);
         if (!level) return "expects error, warn, info or debug";
         s.logLevel = *level;
         return "";
       }},
      {"log-file", "FILE", "write the log to this file instead of stderr, rotated to FILE.1 at its size limit",
       nonEmptyText([](Settings& s, const std::string& v) { s.logFile = v; })},
      {"log-max-bytes", "BYTES", "a log file's size limit (default 16777216)",
       integerIn(4096, std::int64_t{1} << 40, [](Settings& s, std::int64_t v) { s.logMaxBytes = v; })},
      {"threads", "COUNT", "request threads, each with its own database connection (default: one per core, at most 16)",
       integerIn(1, 64, [](Settings& s, std::int64_t v) { s.threads = static_cast<unsigned>(v); })},
      {"busy-timeout", "MS", "how long a write waits for another writer's lock before it fails (default 5000)",
       integerIn(1, 60000, [](Settings& s, std::int64_t v) { s.busyMillis = v; })},
      {"clock-offset", "SECONDS", "test only: seconds added to the server clock (default 0)",
       integerIn(-100LL * 365 * 24 * 3600, 100LL * 365 * 24 * 3600,
                 [](Settings& s, std::int64_t v) { s.clockOffset = v; })},
      {"fixture", "FILE", "test only: JSON file of accounts created at start (default none)",
       nonEmptyText([](Settings& s, const std::string& v) { s.fixture = v; })},
  };
  return table;
}

// Names must match exactly, case included. Returns null for an unknown name.
const Entry* find(std::string_view name) {
  for (const Entry& e : entries())
    if (e.name == name) return &e;
  return nullptr;
}

// where names the source of the value, a flag or the settings file, and opens the message. Each
// apply checks before it stores, so a refused value leaves the setting as it was.
std::string applyEntry(Settings& s, std::string_view name, const std::string& value,
                       std::string_view where) {
  const Entry* e = find(name);
  if (!e) return std::string(where) + ": unknown setting '" + std::string(name) + "'";
  std::string err = e->apply(s, value);
  if (!err.empty()) return std::string(where) + ": " + std::string(name) + " " + err;
  return "";
}

// Stops at the first bad entry and returns its error. Entries applied before it stay in s, so the
// settings are usable only when the returned text is empty.
std::string applyFile(Settings& s, const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return "settings file " + path + " cannot be read";
  std::ostringstream text;
  text << in.rdbuf();
  auto doc = parseJson(text.str());
  if (!doc || !doc->is_object()) return "settings file " + path + " is not a JSON object";
  for (auto& [name, value] : doc->items()) {
    std::string v;
    // Numbers are turned into text so that file and flags share one check: {"port": 8877} arrives
    // at the same apply as --port 8877, and "8877" in quotes works too.
    if (value.is_string()) v = value.get<std::string>();
    else if (auto n = wholeNumber(value)) v = std::to_string(*n);
    else return "settings file " + path + ": " + name + " must be a text or a whole number";
    // config and init have no row in the table, so in the file they are refused as unknown
    // settings.
    std::string err = applyEntry(s, name, v, "settings file " + path);
    if (!err.empty()) return err;
  }
  return "";
}

}  // namespace

// Works in two passes: the arguments are collected first, then the file is applied, then the
// flags. That is why flags win wherever --config stands: --port 9000 --config f ends with 9000
// even if f says 8000.
SettingsOutcome parseSettings(const std::vector<std::string>& args) {
  SettingsOutcome out;
  // Kept in argument order and applied in that order, so the last of a repeated flag wins. Of a
  // repeated --config, the last file alone is read.
  struct Flag { std::string name, value; };
  std::vector<Flag> flags;
  std::string config;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Returns before the file is opened or a collected flag is checked, so help still works beside
    // a broken settings file.
    if (a == "--help" || a == "-h") {
      out.showHelp = true;
      return out;
    }
    if (a == "--init") {
      // Takes no value, so it must be handled before the code below, which would swallow the next
      // argument as one.
      out.settings.init = true;
      continue;
    }
    if (a.rfind("--", 0) != 0) {
      out.error = "unexpected argument '" + a + "' (see --help)";
      return out;
    }
    std::string name = a.substr(2);
    std::string value;
    // Splits at the first "=", so --key=a=b gives the value "a=b". The value is copied out before
    // name is cut short, since both come from the same string.
    if (auto eq = name.find('='); eq != std::string::npos) {
      value = name.substr(eq + 1);
      name.resize(eq);
    } else if (i + 1 < args.size()) {
      // The next argument is taken whatever it looks like, which lets --clock-offset -60 pass a
      // negative number.
      value = args[++i];
    } else {
      out.error = "--" + name + " expects a value";
      return out;
    }
    if (name == "config") config = value;
    else flags.push_back({name, value});
  }
  if (!config.empty()) {
    out.error = applyFile(out.settings, config);
    if (!out.error.empty()) return out;
  }
  for (const Flag& f : flags) {
    // Unknown flag names are found here, after the file, because the first pass does not look
    // names up.
    out.error = applyEntry(out.settings, f.name, f.value, "--" + f.name);
    if (!out.error.empty()) return out;
  }
  return out;
}

std::string settingsHelp() {
  std::ostringstream s;
  s << "gameserver: the game's local server (HTTP POST /api/<base64 envelope>).\n\n"
       "Usage: gameserver [--config FILE] [--SETTING VALUE]...\n\n"
       "Every setting is a flag and an entry of the JSON settings file (e.g. {\"port\": 8877});\n"
       "flags override the file.\n\n"
       "  --config FILE            JSON settings file read before the flags\n"
       "  --init                   let an empty database file be given a new schema (refused otherwise)\n";
  // --config, --init and --help have no row in the table, so their lines are written by hand
  // around this loop.
  for (const Entry& e : entries()) {
    std::string left = "  --" + std::string(e.name) + " " + std::string(e.value);
    // Pads to column 27, where the hand-written lines start their texts: "  --port PORT" has 13
    // characters and gets 14 blanks. A left part of 27 or more still gets one blank.
    left.resize(std::max<std::size_t>(left.size() + 1, 27), ' ');
    s << left << e.help << "\n";
  }
  s << "  --help                   this text\n";
  return s.str();
}

}  // namespace gs
