// Writing the generated files.
#include "tools/resgen/Generator.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "tools/resgen/Encoders.h"
#include "tools/resgen/FontWriter.h"
#include "tools/resgen/Painters.h"
#include "tools/resgen/ParticleWriter.h"
#include "tools/resgen/SheetWriter.h"

namespace resgen {

namespace fs = std::filesystem;

namespace {

// Turns each expanded item into bytes and puts them on disk under the root. generate picks a
// writer by the item's kind, and writeIfChanged compares the result with the file already there
// and counts it in the shared report as unchanged or written. An item that throws becomes one line
// in the report's errors, and the loops go on with the next item.
template <class Data>
void writeIfChanged(const std::string& root, const std::string& rel, const Data& data,
                    GenerateReport& r) {
  fs::path p = fs::path(root) / rel;
  std::ifstream in(p, std::ios::binary);
  if (in) {
    std::string old((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The size test comes first because std::equal takes its length from old alone and would run
    // past a shorter data.
    if (old.size() == data.size() &&
        std::equal(old.begin(), old.end(), data.begin(), [](char a, auto b) {
          return static_cast<unsigned char>(a) == static_cast<unsigned char>(b);
        })) {
      ++r.unchanged;
      return;
    }
  }
  fs::create_directories(p.parent_path());
  fs::path tmp = p;
  // The bytes go to a side file, and the block ends before the rename so that the stream is
  // flushed and closed by then. A write that fails here throws with the target still untouched.
  tmp += ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data.data()),
              static_cast<std::streamsize>(data.size()));
    if (!out) throw BadItem("cannot write " + p.string());
  }
  fs::rename(tmp, p);
  ++r.written;
}

}  // namespace

GenerateReport generate(const Expanded& all, TextPainter& tp, const std::string& root) {
  GenerateReport r;
  // Catches anything derived from std::exception, so BadItem, the particle writer's runtime_error
  // and file system errors all end up as report lines.
  auto guard = [&](const Item& it, auto&& work) {
    try {
      work();
    } catch (const std::exception& e) {
      r.errors.push_back("line " + std::to_string(it.line) + ": " + it.path + ": " + e.what());
    }
  };
  for (const auto& it : all.pictures) {
    guard(it, [&] {
      if (it.kind == "font") {
        FontFiles f = makeFont(it, tp);
        writeIfChanged(root, f.pagePath, f.page, r);
        writeIfChanged(root, it.path, f.fnt, r);
        return;
      }
      if (it.kind == "particles") {
        writeIfChanged(root, it.path, makeParticleFile(it), r);
        return;
      }
      writeIfChanged(root, it.path, encodeFor(it.path, paint(it, tp)), r);
    });
  }
  for (const auto& s : all.sheets) {
    guard(s.sheet, [&] {
      SheetFiles f = makeSheet(s, tp);
      writeIfChanged(root, f.texturePath, f.texture, r);
      writeIfChanged(root, s.sheet.path, f.plist, r);
    });
  }
  return r;
}

}  // namespace resgen
