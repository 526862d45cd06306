// Command 8: one chapter of the normal or elite campaign (kind 2: the treasure dungeon's, in
// Treasure.cpp) as the account stands in it: each
// stage's drop pool (normal) or an empty entry (elite), the stars of the cleared stages, and for
// the elite chapter each stage's wins and resets of the day.
#include <string>
#include <string_view>

#include "server/commands/PlayerAccess.h"
#include "server/features/Features.h"
#include "server/features/StageBattleRules.h"
#include "server/features/StageBattleStore.h"
#include "server/features/Treasure.h"
#include "server/protocol/Reply.h"

namespace gs {

namespace {

using namespace stagebattle;

constexpr std::string_view kNoChapter = "章节不存在";
constexpr std::string_view kNotOpen = "该玩法暂未开放";

nlohmann::json chapterInfo(CommandContext& ctx) {
  const std::int64_t kind = ctx.params.integer("Type");
  const std::int64_t chapter = ctx.params.integer("Instance");
  if (kind == kTreasure) return treasure::chapterInfo(ctx);
  if (kind != kNormal && kind != kElite) refuse(kNotOpen);
  if (!stageRow(kind, chapter, 1)) refuse(kNoChapter);

  Account a = playerOf(ctx);
  std::map<std::int64_t, StageProgress> stored = StageBattleStore(ctx.services.db).chapter(a.uid, kind, chapter);
  nlohmann::json stages = nlohmann::json::object(), stars = nlohmann::json::object();
  nlohmann::json wins = nlohmann::json::object(), resets = nlohmann::json::object();
  for (std::int64_t s = 1;; ++s) {
    const conf::CampaignStage* row = stageRow(kind, chapter, s);
    if (!row) break;
    const std::string key = std::to_string(s);
    if (kind == kNormal)
      stages[key] = {{"r", dropPool(*row, kind, chapter)}};
    else
      stages[key] = nlohmann::json::object();
    auto it = stored.find(s);
    const StageProgress p = it != stored.end() ? ofToday(it->second, ctx.now) : StageProgress{};
    if (p.stars > 0) stars[key] = p.stars;
    if (kind == kElite) {
      wins[key] = p.attempts;
      resets[key] = p.resets;
    }
  }
  nlohmann::json reply = {{"Type", kind}, {"i", chapter}, {"a", stages}, {"r", stars}, {"o", 1}};
  if (kind == kElite) {
    reply["t"] = wins;
    reply["bt"] = resets;
  }
  return reply;
}

}  // namespace

void addChapterCommands(CommandTable& table) {
  table.add(Command{8, "ChapterInfo", Access::Token, Effect::Reads, Resend::Skip,
                    ParamSpec().integer("Instance", 1, 99).integer("Type", 1, 3), chapterInfo});
}

}  // namespace gs
