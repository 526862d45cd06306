// The login scene: the chosen server, changing server and entering the game.
#pragma once

class LoginScene {
 public:
  static void new_();
  static void createSprite();
  static void createServerInfo();
};
