// The atlas reader: one statement per line, "#" starts a comment line.
#include "engine/skeleton/Atlas.h"

#include <sstream>

namespace eng {

// Parses an atlas text into pages and named regions, stopping at the first bad line. Each region
// belongs to the page statement most recently read, so the order of lines matters. The name lookup
// is a linear search that also serves the parser to refuse duplicates.
const AtlasRegion* Atlas::findRegion(const std::string& name) const {
  for (const auto& r : regions)
    if (r.name == name) return &r;
  return nullptr;
}

AtlasResult readAtlas(const std::string& text) {
  AtlasResult result;
  Atlas atlas;
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  // Only the error is filled in. The atlas read so far stays local, so a failed result never
  // carries a partial one.
  auto fail = [&](const std::string& why) {
    result.error = "line " + std::to_string(number) + ": " + why;
    return result;
  };
  while (std::getline(lines, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::istringstream words(line);
    std::string word;
    if (!(words >> word) || word[0] == '#') continue;
    std::string extra;
    if (word == "page") {
      AtlasPage p;
      // Reading one more word must fail, which rejects trailing text on the line.
      if (!(words >> p.file >> p.width >> p.height) || (words >> extra))
        return fail("expected: page <file> <width> <height>");
      if (p.width <= 0 || p.height <= 0) return fail("a page needs a positive size");
      // Any ".." is refused, even inside a name such as "a..b.png".
      if (p.file.find("..") != std::string::npos || p.file[0] == '/')
        return fail("a page file must lie in the atlas's folder");
      atlas.pages.push_back(std::move(p));
    } else if (word == "region") {
      AtlasRegion r;
      int x, y, w, h;
      if (!(words >> r.name >> x >> y >> w >> h) || (words >> extra))
        return fail("expected: region <name> <x> <y> <width> <height>");
      if (atlas.pages.empty()) return fail("a region before any page");
      const AtlasPage& p = atlas.pages.back();
      // The sums are widened so that large numbers cannot overflow. On a page 100 wide, x 90 with
      // width 10 fits and width 11 does not.
      if (x < 0 || y < 0 || w <= 0 || h <= 0 || static_cast<long long>(x) + w > p.width ||
          static_cast<long long>(y) + h > p.height)
        return fail("region \"" + r.name + "\" does not lie inside its page");
      if (atlas.findRegion(r.name)) return fail("region \"" + r.name + "\" appears twice");
      r.page = static_cast<int>(atlas.pages.size()) - 1;
      r.pixels = {static_cast<double>(x), static_cast<double>(y), static_cast<double>(w),
                  static_cast<double>(h)};
      atlas.regions.push_back(std::move(r));
    } else {
      return fail("unknown statement \"" + word + "\"");
    }
  }
  result.atlas = std::move(atlas);
  return result;
}

}  // namespace eng
