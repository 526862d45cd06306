// Fixture files for these tests: accounts under a device identifier with the record keys given.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace gstest {

inline nlohmann::json fixtureAccount(const std::string& mac, nlohmann::json user) {
  return {{"Mac", mac}, {"User", std::move(user)}};
}

inline std::string fixtureOf(const std::vector<nlohmann::json>& accounts) {
  return nlohmann::json{{"accounts", accounts}}.dump();
}

}  // namespace gstest
