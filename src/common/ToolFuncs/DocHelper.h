// The short texts of the hero, equipment, refine, package and VIP screens: required levels,
// unlock conditions, attribute and refine names, chapter names, qualities with their rank,
// what an exp prop gives, bond lines, VIP privilege texts and skill descriptions.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "conf/Milli.h"
#include "conf/VIPInfo.h"
#include "scene/battle/BattleFieldAttackNumerical.h"

namespace DocHelper {

std::string getRequireLvDoc(int lv);
std::string getSkillLockedDesc(int skillSlot);
std::string getRelationUnLockCondDesc();
// "" for a field without a name.
std::string getAttrDesc(std::string_view attrField);
std::string getEnchantDesc(int refineLv);
// The chapter's name (family 1 normal, 2 treasure dungeon, 3 elite; 0: by the elite flag);
// "" without a row.
std::string getChapterName(int chapter, bool elite, int family = 0);
// "蓝色+1": the quality's name, with the rank inside the colour when above 0.
std::string getQualityDesc(int totalClass);
std::string getExpPropEffectDesc(int propId);
struct RelateWith {
  int Rid = 0;
  std::vector<std::string> Des;  // one line per class step from purple +1
};
RelateWith getRelateWithInfo(int heroId, int partnerId);
const std::map<std::string, conf::VIPInfo::Line, std::less<>>& getVIPPrivilegeDoc();
// The stored text with each {key} of the skill's numbers (Calculator::calcSkillEffect) filled
// in; "" without a skill row.
std::string getSkillDesc(int heroId, int skillSlot);
// Replaces every {key} whose key has a number; other braces stay as they are.
std::string fillSkillNumbers(std::string_view text,
                             const BattleFieldAttackNumerical::Numbers& numbers);
// A number as a description shows it: 152, 0.25, -3.
std::string numberText(conf::Milli value);

}  // namespace DocHelper
