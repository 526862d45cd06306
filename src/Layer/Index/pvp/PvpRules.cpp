// The rules panel: brackets by the game's bracket rule, their range texts and their rewards.
#include "Layer/Index/pvp/PvpRules.h"

#include <algorithm>

#include "common/DataParser.h"
#include "common/ToolFuncs/CardInfo.h"
#include "conf/DFTGet.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"
#include "lib/Data.h"

namespace PvpRules {

namespace {

// Fills the rules panel from the player's rank: bracket rows are looked up in DFTGet, turned into
// titles and written with their rewards into two widget groups, "top2" for the rank's own bracket
// and "top3" for the next better one. updateData reads the rank from Data::PvpList, so that must
// be filled first. Widgets the layout lacks are skipped.
void setText(eng::ui::Widget* root, const std::string& name, const std::string& text) {
  if (auto* label = root->findOptional<eng::ui::Text>(name)) label->setString(text);
}

// Widget names are built from the group and a number from 1, so the first reward of "top2" goes to
// "Image_top2_chest1" and "Label_top2_chest1".
void fillRewards(eng::ui::Widget* panel, const std::string& group, const conf::DFTGetRow& row) {
  // Bounded by both the slots and the row: two rewards fill slots 1 and 2, six fill only the first
  // four.
  const size_t shown = std::min<size_t>(kShownRewards, row.Gets.size());
  for (size_t i = 0; i < shown; ++i) {
    const std::string n = std::to_string(i + 1);
    if (auto* image = panel->findOptional<eng::ui::ImageView>("Image_" + group + "_chest" + n))
      image->loadTexture(CardInfo::getCardIconName(row.Gets[i].Id));
    setText(panel, "Label_" + group + "_chest" + n, std::to_string(row.Gets[i].Num));
  }
}

}  // namespace

std::string rankText(int rank) { return "您当前的排名为" + std::to_string(rank) + "，每日可获得奖励为："; }

std::optional<std::string> bracketTitle(int rank) {
  const conf::DFTGetRow* row = conf::DFTGet::bracketOf(rank);
  if (!row) return std::nullopt;
  return "第" + conf::DFTGet::rangeText(*row) + "名奖励：";
}

std::optional<std::string> nextBracketTitle(int rank) {
  const conf::DFTGetRow* row = conf::DFTGet::nextBetter(rank);
  if (!row) return std::nullopt;
  return "下一级可获得奖励为（第" + conf::DFTGet::rangeText(*row) + "名）：";
}

void updateData(eng::ui::Widget* arenaLayout) {
  if (!arenaLayout) return;
  auto* panel = arenaLayout->findOptional(kPanelName);
  if (!panel) return;
  const std::optional<int> rank = DataParser::intField(Data::PvpList, "Rank");
  if (auto* number = panel->findOptional<eng::ui::TextAtlas>("AtlasLabel_rank_num"))
    number->setString(rank ? std::to_string(*rank) : "");
  // Without a rank the number is cleared above, and the rest of the panel keeps its present texts.
  if (!rank) return;
  setText(panel, "Label_top_rank", rankText(*rank));
  if (const conf::DFTGetRow* own = conf::DFTGet::bracketOf(*rank)) {
    // Dereferencing the optional relies on bracketTitle making the same lookup that has just found
    // a row; keep the two in step.
    setText(panel, "Label_top2_rank_num", *bracketTitle(*rank));
    fillRewards(panel, "top2", *own);
  }
  // When there is no better bracket, the "top3" group is left as it was.
  if (const conf::DFTGetRow* next = conf::DFTGet::nextBetter(*rank)) {
    setText(panel, "Label_top3_rank_num", *nextBracketTitle(*rank));
    fillRewards(panel, "top3", *next);
  }
}

}  // namespace PvpRules
