// The served protocol.
#include "server/features/Features.h"

namespace gs {

// Builds the table of served commands by passing one empty table through the adder of each feature
// and returning it. An adder declared in the header but not called here would leave its commands
// unserved, so a new feature needs both the declaration and a call in this list.
CommandTable gameCommands() {
  CommandTable table;
  addLoginCommands(table);
  addProfileCommands(table);
  addPlayerCommands(table);
  addPurchaseCommands(table);
  addHubStateCommands(table);
  addErrorReportCommands(table);
  addTutorialCommands(table);
  addStageBattleCommands(table);
  addHeroCommands(table);
  addItemUseCommands(table);
  addHeroAdvanceCommands(table);
  addHubContentCommands(table);
  addItemSellCommands(table);
  addMysticShopCommands(table);
  addDrawCardCommands(table);
  addChapterCommands(table);
  addEliteResetCommands(table);
  addMailCommands(table);
  addChatCommands(table);
  addFriendCommands(table);
  addArenaCommands(table);
  addSignInCommands(table);
  addActivityCommands(table);
  addTaskCommands(table);
  addEquipEnchantCommands(table);
  addTalismanWorkshopCommands(table);
  addEquipmentCommands(table);
  addTalismanRobCommands(table);
  addTreasureCommands(table);
  addFourBeastCommands(table);
  addArenaListCommands(table);
  return table;
}

}  // namespace gs
