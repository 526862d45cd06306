// Command lookup.
#include "server/commands/CommandTable.h"

namespace gs {

// Holds the commands in a map by number. add reads the number before the command is moved into the
// map, and a refused command leaves the table as it was. find gives nullptr for an unknown number;
// ids come out ascending.
void CommandTable::add(Command command) {
  std::int64_t id = command.id;
  if (command.resend == Resend::Store && command.effect != Effect::Writes)
    throw std::logic_error("command " + std::to_string(id) + " keeps its reply but writes nothing");
  if (!commands_.emplace(id, std::move(command)).second)
    throw std::logic_error("command " + std::to_string(id) + " registered twice");
}

const Command* CommandTable::find(std::int64_t id) const {
  auto it = commands_.find(id);
  return it == commands_.end() ? nullptr : &it->second;
}

std::vector<std::int64_t> CommandTable::ids() const {
  std::vector<std::int64_t> out;
  for (const auto& [id, c] : commands_) out.push_back(id);
  return out;
}

}  // namespace gs
