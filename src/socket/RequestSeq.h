// The per-installation request counter that lets the server answer a resend once: raised for
// each new envelope and kept in the writable folder, so it keeps growing across runs.
#pragma once

#include <cstdint>
#include <string>

class RequestSeq {
 public:
  static constexpr const char* kFileName = "RequestSeq";

  // The counter kept at path (a file of the writable folder).
  explicit RequestSeq(std::string path);

  // The next number, already saved.
  int64_t next();
  int64_t last() const { return last_; }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  int64_t last_ = 0;
};
