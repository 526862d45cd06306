// Reading of the attribute fields of star rows.
#include "conf/FighterStats.h"

namespace conf::rows {

// Copies the attribute fields of one star row into the caller's struct, ids and text directly and
// attributes as exact thousandths, so 4.6 is held as 4600. Fields are written one by one, so an
// exception partway leaves the struct half filled.
void readFighterStats(const Json& r, FighterStats& s) {
  s.Id = intField(r, "Id");
  s.Name = textField(r, "Name");
  s.HStar = intField(r, "HStar");
  s.HPosition = intField(r, "HPosition");
  s.HType = intField(r, "HType");
  s.Strength = milliField(r, "Strength");
  s.BodyStep = milliField(r, "BodyStep");
  s.Vitality = milliField(r, "Vitality");
  s.SValue = milliField(r, "SValue");
  s.BValue = milliField(r, "BValue");
  s.VValue = milliField(r, "VValue");
  s.Live = milliField(r, "Live");
  s.PhyAtt = milliField(r, "PhyAtt");
  s.PhyDef = milliField(r, "PhyDef");
  s.MagAtt = milliField(r, "MagAtt");
  s.MagDef = milliField(r, "MagDef");
  s.Dodge = milliField(r, "Dodge");
  s.Speed = milliField(r, "Speed");
}

}  // namespace conf::rows
