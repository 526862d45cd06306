// One installation per account for a whole test: logging in again (after the server moved its
// clock) keeps the device's envelope counter, so no Seq is sent twice.
#pragma once

#include <map>
#include <string>

#include "tests/server/shops/ShopWorld.h"

namespace rewardtest {

class Devices {
 public:
  explicit Devices(shoptest::ShopWorld& w) : w_(w) {}
  gstest::Device& login(const std::string& mac) {
    auto [it, fresh] = devices_.try_emplace(mac, gstest::Device{mac});
    w_.client.login(it->second);
    return it->second;
  }

 private:
  shoptest::ShopWorld& w_;
  std::map<std::string, gstest::Device> devices_;
};

}  // namespace rewardtest
