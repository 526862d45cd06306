// Script-error reports sent by clients (command 82). Bounded: each text is cut to kMaxBytes, each
// device may file kPerDevicePerHour an hour and each account kPerAccountPerHour (a device
// identifier is the sender's own choice), and at most kMaxAnonymous reports without an account
// (u "-1") are kept, the oldest dropped first.
#pragma once

#include <cstdint>
#include <string_view>

namespace gs {

class Database;

inline constexpr std::int64_t kAnonymousUser = -1;

class ErrorReportStore {
 public:
  static constexpr std::size_t kMaxBytes = 16 * 1024;
  static constexpr std::int64_t kPerDevicePerHour = 30;
  static constexpr std::int64_t kPerAccountPerHour = 60;
  static constexpr std::int64_t kMaxAnonymous = 5000;

  explicit ErrorReportStore(Database& db) : db_(db) {}

  // Stores the report unless the device or the account is over its rate; returns whether it
  // was kept.
  bool add(std::int64_t uid, std::string_view mac, std::int64_t clientTime, std::string_view text,
           std::int64_t now);

 private:
  Database& db_;
};

}  // namespace gs
