// What making an equipment item takes, as both the game and the server work it out: its silver
// price and its direct materials (its own pieces, or the ids of its recipe with repeats counted).
#pragma once

#include <cstdint>
#include <map>

namespace formula {

// A numeric Esp: Esp x 600; else Color x 2000 + NeedLevel x 100; 0 for an id outside Equip.
std::int64_t synthPrice(int equipId);

// Material id -> units one item takes: Esp of its pieces (id x 100), else each Synthesis id
// counted as often as it is listed; empty for an item that cannot be made.
std::map<std::int64_t, std::int64_t> synthMaterials(int equipId);

}  // namespace formula
