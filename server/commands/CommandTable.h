// The commands the server answers, by number.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "server/commands/Command.h"

namespace gs {

class CommandTable {
 public:
  // Throws std::logic_error on a second command with the same number.
  void add(Command command);
  const Command* find(std::int64_t id) const;
  std::vector<std::int64_t> ids() const;

 private:
  std::map<std::int64_t, Command> commands_;
};

}  // namespace gs
