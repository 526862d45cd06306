// Synthesis price and materials of an equipment item.
#include "formula/EquipSynth.h"

#include "conf/Equip.h"

namespace formula {

// Derives an item's price and materials from its Equip record. When Esp is present it decides
// both, and colour, level and recipe are ignored.
std::int64_t synthPrice(int equipId) {
  const conf::EquipRecord* e = conf::Equip::record(equipId);
  if (!e) return 0;
  if (e->Esp) return static_cast<std::int64_t>(*e->Esp) * 600;
  return static_cast<std::int64_t>(e->Color) * 2000 + static_cast<std::int64_t>(e->NeedLevel) * 100;
}

std::map<std::int64_t, std::int64_t> synthMaterials(int equipId) {
  std::map<std::int64_t, std::int64_t> out;
  const conf::EquipRecord* e = conf::Equip::record(equipId);
  if (!e) return out;
  if (e->Esp) {
    // An Esp of 0 or less gives no materials, and the recipe is still not consulted.
    if (*e->Esp > 0) out[static_cast<std::int64_t>(equipId) * 100] = *e->Esp;
    return out;
  }
  // A recipe of 101, 101, 205 gives 101 -> 2 and 205 -> 1.
  if (e->Synthesis)
    for (int id : *e->Synthesis) ++out[id];
  return out;
}

}  // namespace formula
