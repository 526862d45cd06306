// The commands a first hour sends, through the protocol against a real gameserver: a new player
// from the login through the tutorial's saves, chapter 1's stages and the hub's screens, and a
// developed player of the fixture through what later levels open (arena, robbing, dungeons).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace benchplay {

// The fixture account that plays the later screens, to be passed to the server at its start.
std::string firstHourFixture();

struct RoadTally {
  int requests = 0;
  int refused = 0;                  // replies with an error code
  std::vector<std::string> samples;  // the first few refusals, command and reply
};

// Plays the whole road once on the server at port (its clock moved by clockOffset).
RoadTally playFirstHour(std::uint16_t port, std::int64_t clockOffset);

}  // namespace benchplay
