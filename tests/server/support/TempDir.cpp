// mkdtemp and remove_all.
#include "tests/server/support/TempDir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <vector>

namespace gstest {

// Creates a uniquely named folder and deletes the whole tree on destruction. mkdtemp replaces the
// X's in place, hence the writable, NUL-terminated copy of the pattern.
TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "gameserver-test-XXXXXX").string();
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back('\0');
  if (!mkdtemp(buf.data())) throw std::runtime_error("mkdtemp failed");
  path_ = buf.data();
}

TempDir::~TempDir() {
  // With an error code remove_all reports failures there instead of throwing out of the
  // destructor.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

void TempDir::write(const std::string& name, const std::string& text) const {
  std::ofstream out(file(name), std::ios::binary);
  out << text;
  if (!out) throw std::runtime_error("cannot write " + file(name));
}

}  // namespace gstest
