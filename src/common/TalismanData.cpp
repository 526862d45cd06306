// Decoding a talisman record into the model's talisman.
#include "common/TalismanData.h"

#include "common/CardFactory.h"
#include "common/DataParser.h"
#include "common/common.h"

// Reads a talisman record key by key, then looks up type, description and name in the card tables.
// The lookup uses the Id and colour decoded just before it, so it has to come last.
TalismanData TalismanData::fromRecord(const nlohmann::json& t) {
  TalismanData d;
  if (!t.is_object()) return d;
  d.UK = DataParser::textField(t, "uq");
  d.Id = DataParser::intField(t, "Id");
  // A hid of 0 leaves HId absent, so a set HId is never 0.
  if (auto hid = DataParser::intField(t, "hid"); hid && *hid != 0) d.HId = hid;
  d.Lv = DataParser::intField(t, "l");
  d.Exp = DataParser::intField(t, "exp");
  d.Color = DataParser::intField(t, "c");
  if (auto it = t.find("add"); it != t.end()) d.Add = *it;
  if (auto it = t.find("s"); it != t.end() && it->is_string()) {
    // "12_3" gives hero 12 and skill 3; a text with one part sets the hero and leaves SkillIdx
    // absent.
    auto parts = string_split(it->get<std::string>(), "_");
    if (parts.size() > 0) d.Skill.HeroId = DataParser::parseInt(parts[0]);
    if (parts.size() > 1) d.Skill.SkillIdx = DataParser::parseInt(parts[1]);
  }
  if (d.Id) {
    auto& factory = CardFactory::getInstance();
    // An absent colour is looked up as 1, while d.Color itself stays absent.
    if (const auto* row = factory.getCardRawInfo(*d.Id, d.Color.value_or(1)).talisman()) {
      d.Type = row->Type;
      d.Des = row->Des;
    }
    d.Name = factory.getCardName(*d.Id);
  }
  return d;
}
