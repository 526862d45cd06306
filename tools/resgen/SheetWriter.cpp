// Sheet packing and the property-list text.
#include "tools/resgen/SheetWriter.h"

#include <algorithm>

#include "tools/resgen/Painters.h"

namespace resgen {

namespace {

// Paints a sheet's frames, packs them left to right in rows onto one texture and writes the
// property list that says where each frame lies. makeSheet fixes every position before it creates
// the texture, because the texture's size is known only once the last frame is placed. The same
// list of placed frames then drives both the drawing and the text, so the two agree on every
// region. The helpers only shape strings for the property list.
std::string xmlEscape(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c == '&')
      out += "&amp;";
    else if (c == '<')
      out += "&lt;";
    else if (c == '>')
      out += "&gt;";
    else
      out += c;
  }
  return out;
}

std::string baseName(const std::string& p) {
  auto slash = p.find_last_of('/');
  return slash == std::string::npos ? p : p.substr(slash + 1);
}

std::string rectText(int x, int y, int w, int h) {
  return "{{" + std::to_string(x) + "," + std::to_string(y) + "},{" + std::to_string(w) + "," +
         std::to_string(h) + "}}";
}

}  // namespace

SheetFiles makeSheet(const Sheet& sheet, TextPainter& tp) {
  std::string kind = sheet.sheet.get("texture", "png");
  if (kind != "png" && kind != "pvr.ccz")
    throw BadItem("texture=" + kind + " is not png or pvr.ccz");
  int maxWidth = std::stoi(sheet.sheet.get("maxWidth", "1024"));
  // Two clear pixels separate neighbours in a row and one row from the next; the outer edges get
  // none.
  const int pad = 2;

  struct Placed {
    const Item* item;
    Image img;
    int x, y;
  };
  std::vector<Placed> placed;
  // usedW starts at 1, and usedH is held to at least 1, so a sheet without frames still yields a 1
  // by 1 texture.
  int x = 0, y = 0, rowH = 0, usedW = 1;
  for (const auto& f : sheet.frames) {
    Image img = paint(f, tp);
    // With maxWidth 100 and widths 60, 30 and 20, the second frame starts at 62 and ends at 92,
    // but the third would run from 94 to 114 and so opens a new row. The x > 0 test keeps a frame
    // wider than maxWidth from leaving an empty row before it; the texture then grows past
    // maxWidth.
    if (x > 0 && x + img.width() > maxWidth) {
      x = 0;
      y += rowH + pad;
      rowH = 0;
    }
    // The picture is moved into the list, so its size is read back from there below. The item
    // pointer refers into sheet.frames, which outlives this call.
    placed.push_back({&f, std::move(img), x, y});
    const Image& last = placed.back().img;
    usedW = std::max(usedW, x + last.width());
    rowH = std::max(rowH, last.height());
    x += last.width() + pad;
  }
  int usedH = std::max(1, y + rowH);

  Image texture(usedW, usedH);
  for (const auto& p : placed) texture.draw(p.img, p.x, p.y);

  SheetFiles out;
  out.texturePath = sheetTexturePath(sheet.sheet);
  out.texture = encodeFor(out.texturePath, texture);

  std::string& s = out.plist;
  s += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  s += "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
       "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n";
  s += "<plist version=\"1.0\">\n<dict>\n  <key>frames</key>\n  <dict>\n";
  for (const auto& p : placed) {
    int w = p.img.width(), h = p.img.height();
    s += "    <key>" + xmlEscape(p.item->path) + "</key>\n    <dict>\n";
    s += "      <key>frame</key><string>" + rectText(p.x, p.y, w, h) + "</string>\n";
    // Frames are packed untrimmed, so the offset is zero and the colour rectangle covers the whole
    // source size.
    s += "      <key>offset</key><string>{0,0}</string>\n";
    s += "      <key>rotated</key><false/>\n";
    s += "      <key>sourceColorRect</key><string>" + rectText(0, 0, w, h) + "</string>\n";
    s += "      <key>sourceSize</key><string>{" + std::to_string(w) + "," + std::to_string(h) +
         "}</string>\n";
    s += "    </dict>\n";
  }
  s += "  </dict>\n  <key>metadata</key>\n  <dict>\n";
  s += "    <key>format</key><integer>2</integer>\n";
  s += "    <key>size</key><string>{" + std::to_string(usedW) + "," + std::to_string(usedH) +
       "}</string>\n";
  s += "    <key>textureFileName</key><string>" + xmlEscape(baseName(out.texturePath)) +
       "</string>\n";
  s += "  </dict>\n</dict>\n</plist>\n";
  return out;
}

}  // namespace resgen
