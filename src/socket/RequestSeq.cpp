// The request counter on disk: one decimal number, replaced atomically at each raise.
#include "socket/RequestSeq.h"

#include <fstream>
#include <sstream>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/platform/AtomicWrite.h"

RequestSeq::RequestSeq(std::string path) : path_(std::move(path)) {
  std::ifstream in(path_, std::ios::binary);
  if (!in) return;  // a fresh installation starts at 1
  std::stringstream buf;
  buf << in.rdbuf();
  std::string text = buf.str();
  char* end = nullptr;
  long long v = std::strtoll(text.c_str(), &end, 10);
  if (end != text.c_str() && v >= 0) {
    last_ = v;
    return;
  }
  // A damaged counter must not fall back onto numbers the server may still hold answers for:
  // continue from the time in milliseconds, beyond any count this installation has reached.
  last_ = eng::Clock::realEpochMicros() / 1000;
  eng::log::warn("request counter file damaged; continuing from the clock");
}

int64_t RequestSeq::next() {
  ++last_;
  if (!eng::writeFileAtomically(path_, std::to_string(last_)))
    eng::log::warn("request counter could not be saved");
  return last_;
}
