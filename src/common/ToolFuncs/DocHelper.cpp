// Description texts filled from the text catalogue.
#include "common/ToolFuncs/DocHelper.h"

#include <cstdint>
#include <string>

#include "common/ConfigReader.h"
#include "common/ToolFuncs/Calculator.h"
#include "common/ToolFuncs/CardInfo.h"
#include "conf/Constant.h"
#include "conf/Document.h"
#include "conf/HeroR.h"
#include "conf/HeroS.h"
#include "conf/TextFormat.h"
#include "conf/Tool.h"
#include "lib/print.h"

namespace DocHelper {

namespace {
// A quality without a name gives an empty string, so the texts built on it are still formatted,
// just without the name.
std::string qualityName(int quality) { return std::string(Document::Quality.get(quality, "")); }
}  // namespace

std::string getRequireLvDoc(int lv) { return Document::format(Document::RequireLv, lv); }

std::string getSkillLockedDesc(int skillSlot) {
  // A slot that the unlock table does not list is described with the white quality.
  return Document::format(Document::SkillLockedDesc, qualityName(Constant::SkillUnlock.get(
                                                         skillSlot, Constant::Quality::WHITE)));
}

std::string getRelationUnLockCondDesc() {
  return Document::format(Document::RelationUnlockCondDesc,
                          qualityName(Constant::RelationUnlockCond));
}

std::string getAttrDesc(std::string_view attrField) {
  if (const auto* name = Document::Attribute.find(attrField)) return std::string(*name);
  // The missing name is logged and the caller goes on with an empty text. getRelateWithInfo checks
  // the name first and so does not reach this for its bonds.
  print("no name for the attribute " + std::string(attrField));
  return "";
}

std::string getEnchantDesc(int refineLv) {
  // The fallback argument is evaluated on every call, even when refineLv has its own text, so the
  // table must keep an entry 0.
  return std::string(Document::EnchantDesc.get(refineLv, Document::EnchantDesc.at(0)));
}

std::string getChapterName(int chapter, bool elite, int family) {
  auto row = ConfigReader::getChapterInfo(chapter, elite, family);
  return row ? row->InstanceName : std::string();
}

std::string getQualityDesc(int totalClass) {
  // Name and rank both come from the same class number, so they cannot disagree. Rank 0 is the
  // plain colour and shows the name alone.
  std::string name = qualityName(CardInfo::getCardQuality(totalClass));
  int rank = CardInfo::getCardRealClass(totalClass);
  return rank > 0 ? Document::format("%s+%d", name, rank) : name;
}

std::string getExpPropEffectDesc(int propId) {
  const conf::ToolRow* row = conf::Tool::row(propId);
  // An unknown prop or one without an effect is shown with 0.
  return Document::format(Document::ExpPropEffectDesc, row ? row->Effect.value_or(0) : 0);
}

RelateWith getRelateWithInfo(int heroId, int partnerId) {
  // The partner's id is set before any lookup, so a result without lines still says whom it is
  // about.
  RelateWith out{partnerId, {}};
  auto it = ConfigReader::readRelationConfig().find(heroId);
  // The iterator is compared with the end of a second call, so readRelationConfig has to return
  // the same map object both times.
  if (it == ConfigReader::readRelationConfig().end()) return out;
  for (const conf::HeroBondRow& row : it->second) {
    if (row.Rid != partnerId) continue;
    // A bond on an attribute without a name yields no lines at all, rather than lines with a gap
    // in them.
    if (!Document::Attribute.contains(row.AttrKey)) return out;
    int firstClass = CardInfo::getTotalClassByQuality(Constant::RelationUnlockCond);
    std::string attr = getAttrDesc(row.AttrKey);
    for (std::size_t i = 0; i < row.Values.size(); ++i) {
      // Values[0] belongs to the class one above the unlock class. If that class were 7, the first
      // value would be labelled with class 8, the second with 9.
      std::string quality = getQualityDesc(firstClass + static_cast<int>(i) + 1);
      std::string value = std::to_string(row.Values[i]);
      out.Des.push_back(Document::fillTemplate(
          Document::RelationRule, {{"QUALITY", quality}, {"ATTR", attr}, {"VALUE", value}}));
    }
    // The first row for this partner settles the result; a later row with the same Rid is not
    // read.
    return out;
  }
  return out;
}

const std::map<std::string, conf::VIPInfo::Line, std::less<>>& getVIPPrivilegeDoc() {
  return conf::VIPInfo::lines();
}

std::string numberText(conf::Milli value) {
  const std::int64_t t = value.thousandths;
  const std::uint64_t u = static_cast<std::uint64_t>(t);
  // Subtracting in unsigned arithmetic gives the right magnitude even for the lowest 64-bit value,
  // where negating t itself would overflow.
  const std::uint64_t magnitude = t < 0 ? 0 - u : u;
  std::string out = t < 0 ? "-" : "";
  out += std::to_string(magnitude / 1000);
  std::uint64_t frac = magnitude % 1000;
  if (frac != 0) {
    // Adding 1000 keeps leading zeros: 50 thousandths become "1050", then "050", and after
    // trimming "05", so 3050 reads 3.05 and -1250 reads -1.25.
    std::string digits = std::to_string(1000 + frac).substr(1);
    // frac is not 0 here, so a digit other than '0' exists and the trim cannot empty the string.
    digits.erase(digits.find_last_not_of('0') + 1);
    out += "." + digits;
  }
  return out;
}

std::string fillSkillNumbers(std::string_view text,
                             const BattleFieldAttackNumerical::Numbers& numbers) {
  std::string out;
  out.reserve(text.size() + 16);
  // One pass from left to right; a number that was filled in is not scanned again.
  for (std::size_t i = 0; i < text.size();) {
    if (text[i] == '{') {
      const std::size_t close = text.find('}', i + 1);
      if (close != std::string_view::npos) {
        auto it = numbers.find(text.substr(i + 1, close - i - 1));
        if (it != numbers.end()) {
          out += numberText(it->second);
          i = close + 1;
          continue;
        }
      }
    }
    // A brace that opens no known key is copied alone and the scan resumes right behind it. With
    // atk at 152, "{{atk}" therefore becomes "{152".
    out += text[i++];
  }
  return out;
}

std::string getSkillDesc(int heroId, int skillSlot) {
  const auto* a = conf::HeroS::attack(heroId, skillSlot);
  if (!a) return std::string();
  // Only a text that holds a placeholder needs the hero's stat block.
  if (a->Des.find('{') == std::string::npos) return a->Des;
  return fillSkillNumbers(a->Des, Calculator::calcSkillEffect(heroId, skillSlot));
}

}  // namespace DocHelper
