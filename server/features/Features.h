// Every feature adds its commands to the table; gameCommands() is the whole protocol served.
#pragma once

#include "server/commands/CommandTable.h"

namespace gs {

void addLoginCommands(CommandTable& table);        // 1 account login, 2 server list, 3 game login
void addProfileCommands(CommandTable& table);      // 4 name and head, 74 random name
void addPlayerCommands(CommandTable& table);       // 5 player record
void addPurchaseCommands(CommandTable& table);     // 42 silver, 44 stamina
void addHubStateCommands(CommandTable& table);     // 71 red-dot flags
void addErrorReportCommands(CommandTable& table);  // 82 error report
void addTutorialCommands(CommandTable& table);     // 83 tutorial save
void addStageBattleCommands(CommandTable& table);  // 9 stage battle start, 10 its end
void addHeroCommands(CommandTable& table);         // 7 list, 15 skill, 46 points, 22 summon/star, 65 talisman
void addItemUseCommands(CommandTable& table);      // 19 items used
void addHeroAdvanceCommands(CommandTable& table);  // 13 advance
void addHubContentCommands(CommandTable& table);   // 18 bag, 72 chat, 86 notices, 99 announcement, 91 gift code
void addItemSellCommands(CommandTable& table);     // 14 items sold
void addMysticShopCommands(CommandTable& table);   // 23 shop, 24 buy, 25 refresh
void addDrawCardCommands(CommandTable& table);     // 26 draw shops, 27 draw
void addChapterCommands(CommandTable& table);      // 8 chapter
void addEliteResetCommands(CommandTable& table);   // 51 elite stage reset
void addMailCommands(CommandTable& table);         // 35 mail list, 50 read, 43 claim
void addChatCommands(CommandTable& table);         // 73 chat send
void addFriendCommands(CommandTable& table);       // 75 friends, 76 search, 77-81 requests and messages
void addArenaCommands(CommandTable& table);        // 30, 31, 32, 38, 33, 34, 41 the arena
void addSignInCommands(CommandTable& table);       // 39 calendar, 40 claim, 45 recharge (refused)
void addActivityCommands(CommandTable& table);     // 87 activities, 88 claim
void addTaskCommands(CommandTable& table);         // 28 tasks, 29 claim
void addEquipEnchantCommands(CommandTable& table);      // 21 equipment enchant
void addTalismanWorkshopCommands(CommandTable& table);  // 53 synthesis, 54 refine, 55 merge
void addEquipmentCommands(CommandTable& table);    // 12 wear, 20 synthesis
void addTalismanRobCommands(CommandTable& table);  // 56-61, 63, 64 talisman robbing
void addTreasureCommands(CommandTable& table);     // 49 treasure flop (8, 9, 10 of kind 2: Treasure.h)
void addFourBeastCommands(CommandTable& table);    // 66 info, 67 explore, 68 start, 69 end, 70 buy
void addArenaListCommands(CommandTable& table);    // 36, 47, 52 the arena's records, ranking, entrant detail

// 19 with `HId`: exp items used on a hero.
nlohmann::json useExpItems(CommandContext& ctx);
// 19 without `HId`: sweeps of a three-star stage.
nlohmann::json sweepStage(CommandContext& ctx);

CommandTable gameCommands();

}  // namespace gs
