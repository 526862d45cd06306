// An owned talisman as the player model keeps it, decoded from the server's talisman record.
// Fields the record lacks stay absent; the unique key is kept as text.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

// The hero skill a merged talisman raises by one level.
struct TalismanSkill {
  std::optional<int> HeroId;
  std::optional<int> SkillIdx;
};

struct TalismanData {
  std::optional<std::string> UK;  // the key of the player's talisman map
  std::optional<int> Id;
  std::optional<int> HId;  // the wearing hero; absent when free
  std::optional<int> Lv;
  std::optional<int> Exp;
  std::optional<int> Color;
  nlohmann::json Add;  // as the record gives it (null when absent)
  TalismanSkill Skill;
  std::optional<int> Type;  // of the FaBao row at Color
  std::optional<std::string> Des;
  std::string Name;

  // Decodes a TalismanRecord {uq, Id, hid, l, exp, c, add, s}; anything that is not an object
  // gives a record with no fields.
  static TalismanData fromRecord(const nlohmann::json& record);
};
