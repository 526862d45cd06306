// Schema of the stage battles: stars and daily attempts per stage of an account, and the one
// battle an account has started and not yet ended, with what the server decided at its start.
#pragma once

#include <string_view>

namespace gs {

inline constexpr std::string_view kStageBattleSchema = R"sql(
CREATE TABLE stage_progress (
  uid INTEGER NOT NULL REFERENCES accounts(uid),
  kind INTEGER NOT NULL,
  chapter INTEGER NOT NULL,
  stage INTEGER NOT NULL,
  stars INTEGER NOT NULL,
  attempts INTEGER NOT NULL,
  attempts_day INTEGER NOT NULL,
  PRIMARY KEY (uid, kind, chapter, stage)
);

CREATE TABLE pending_battles (
  uid INTEGER PRIMARY KEY REFERENCES accounts(uid),
  kind INTEGER NOT NULL,
  chapter INTEGER NOT NULL,
  stage INTEGER NOT NULL,
  team TEXT NOT NULL,
  things TEXT NOT NULL,
  silver INTEGER NOT NULL,
  started_at INTEGER NOT NULL
);
)sql";

}  // namespace gs
