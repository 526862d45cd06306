// Colour lookup by key for the tables that name a colour of Constant.
#include "conf/Constant.h"

namespace Constant {

// Turns a colour key read from a table into its Rgb through a map fixed at compile time: "VIP_RED"
// gives 230, 0, 18. The map is a hand-kept list beside the COLOR constants, so a colour added
// there stays unknown to the tables until its key is added here too.
std::optional<Rgb> colorByName(std::string_view key) {
  static constexpr auto byName =
      conf::fixedMap<std::string_view, Rgb>({{"YELLOW", COLOR::YELLOW},
                                             {"BLACK", COLOR::BLACK},
                                             {"RED", COLOR::RED},
                                             {"GREEN", COLOR::GREEN},
                                             {"BLUE", COLOR::BLUE},
                                             {"WHITE", COLOR::WHITE},
                                             {"PURPLE", COLOR::PURPLE},
                                             {"ORANGE", COLOR::ORANGE},
                                             {"LIGHT_ORANGE", COLOR::LIGHT_ORANGE},
                                             {"GRAY", COLOR::GRAY},
                                             {"BROWN", COLOR::BROWN},
                                             {"VIPB_BROWN", COLOR::VIPB_BROWN},
                                             {"VIP_RED", COLOR::VIP_RED},
                                             {"UNABLE_ACQUIRE", COLOR::UNABLE_ACQUIRE}});
  // find gives a pointer, null on a miss; the colour is copied out, so callers hold no reference
  // into the map.
  if (const Rgb* c = byName.find(key)) return *c;
  return std::nullopt;
}

}  // namespace Constant
