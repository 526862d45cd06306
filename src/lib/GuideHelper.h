// Tutorial support: the scripted first battle of a new account.
#pragma once

class GuideHelper {
 public:
  // Starts the scripted first battle without any request. Until the battle script lands, an
  // empty battle scene named kFirstBattleScene is pushed and made current.
  static constexpr const char* kFirstBattleScene = "FirstBattle";
  static void create();
};
