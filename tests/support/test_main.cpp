// The main of every test executable: headless SDL drivers, and the sanitizer settings built in,
// so a test behaves the same whether ctest, a debugger or a shell starts it.
#include <gtest/gtest.h>

#include <cstdlib>

extern "C" {
// Read by the sanitizer runtimes before main; unused in builds without them.
const char* __lsan_default_options() {
  return "suppressions=" GAME_SOURCE_DIR "/tests/lsan.supp:print_suppressions=0";
}
const char* __ubsan_default_options() { return "print_stacktrace=1:halt_on_error=1"; }
}

int main(int argc, char** argv) {
  // A driver chosen from outside wins.
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
