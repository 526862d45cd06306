// The social screens' test world: the toolkit world with its recording transport, the requests
// of one command, the toasts of the running scene and screenshots in this suite's folder.
#pragma once

#include <string>
#include <vector>

#include "tests/game/support/RecordingTransport.h"
#include "tests/game/uikit/UikitWorld.h"

namespace socialtest {

class SocialWorld : public uikit::UikitWorld {
 public:
  SocialWorld();

  gametest::RecordingTransport& net;

  std::vector<gametest::Envelope> sent(int command) const;
  // The p of the last request of that command without the keys every request carries.
  nlohmann::json lastParams(int command) const;
  nlohmann::json params(int command, std::size_t index) const;
  std::vector<std::string> toasts();
  std::string shot(const std::string& name);
};

}  // namespace socialtest
