// The resource generator: reads the manifest, expands its patterns over the game data tables
// and writes every picture, sheet and font under the run-time root.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tools/resgen/Expansion.h"
#include "tools/resgen/Generator.h"
#include "tools/resgen/Manifest.h"
#include "tools/resgen/Tables.h"
#include "tools/resgen/TextPainter.h"

namespace {

// Runs the generator from the command line: it checks the options, parses the manifest, expands it
// over the tables, and then either lists the output paths or generates the files. Each stage needs
// the result of the one before, and a failure ends the run with a message on stderr. The exit
// status is 2 for a bad command line, 1 for a failed run and 0 for success. The stamp is written
// last, so it marks only a run that got through everything.
void usage() {
  std::puts(
      "usage: resgen --manifest FILE --tables DIR --font FILE --out ROOT [--stamp FILE] [--list]\n"
      "  --manifest FILE  what to make (tools/resgen/manifest.txt)\n"
      "  --tables DIR     the game data tables the patterns expand over (src/conf)\n"
      "  --font FILE      the CJK font the placeholders are lettered with\n"
      "  --out ROOT       the run-time root; paths in the manifest are under it\n"
      "  --stamp FILE     touched after a run without errors\n"
      "  --list           print the files the manifest makes and stop");
}

}  // namespace

int main(int argc, char** argv) {
  std::string manifestPath, tables, font, out, stamp;
  bool list = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Takes the argument after the option and moves i past it, so the loop does not read the value
    // as an option. It returns false when the option is the last argument, which leads to the
    // usage text.
    auto next = [&](std::string& v) {
      if (i + 1 >= argc) return false;
      v = argv[++i];
      return true;
    };
    bool ok = true;
    if (a == "--manifest")
      ok = next(manifestPath);
    else if (a == "--tables")
      ok = next(tables);
    else if (a == "--font")
      ok = next(font);
    else if (a == "--out")
      ok = next(out);
    else if (a == "--stamp")
      ok = next(stamp);
    else if (a == "--list")
      list = true;
    else
      ok = false;
    if (!ok) {
      usage();
      return 2;
    }
  }
  // Listing stops before any font is opened or file written, so it needs neither --font nor --out.
  if (manifestPath.empty() || tables.empty() || (!list && (font.empty() || out.empty()))) {
    usage();
    return 2;
  }

  std::ifstream in(manifestPath, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "resgen: cannot read %s\n", manifestPath.c_str());
    return 1;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  std::string why;
  auto manifest = resgen::parseManifest(ss.str(), &why);
  if (!manifest) {
    std::fprintf(stderr, "%s:%s\n", manifestPath.c_str(), why.c_str());
    return 1;
  }
  resgen::Tables tableSet(tables);
  auto all = resgen::expand(*manifest, tableSet, &why);
  if (!all) {
    std::fprintf(stderr, "%s:%s\n", manifestPath.c_str(), why.c_str());
    return 1;
  }
  // Tables are read on demand, so their warnings can exist only after the expansion. They go to
  // stderr, which keeps the output of --list to paths alone.
  for (const auto& w : tableSet.warnings()) std::fprintf(stderr, "resgen: note: %s\n", w.c_str());
  if (list) {
    for (const auto& p : resgen::outputPaths(*all)) std::puts(p.c_str());
    return 0;
  }

  // The TextPainter constructor throws when the font cannot be opened; that ends as a message and
  // status 1.
  try {
    resgen::TextPainter text(font);
    auto report = resgen::generate(*all, text, out);
    for (const auto& e : report.errors)
      std::fprintf(stderr, "%s:%s\n", manifestPath.c_str(), e.c_str());
    std::printf("resgen: %d files written, %d unchanged\n", report.written, report.unchanged);
    // Errors for single items are collected in the report, so the counts are still printed.
    // Returning here leaves the stamp untouched.
    if (!report.errors.empty()) return 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "resgen: %s\n", e.what());
    return 1;
  }
  if (!stamp.empty()) {
    std::filesystem::create_directories(std::filesystem::path(stamp).parent_path());
    // The text does not vary; rewriting it is what renews the file's time.
    std::ofstream(stamp, std::ios::trunc) << "generated\n";
  }
  return 0;
}
