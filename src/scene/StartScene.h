// The start scene (game status 1): asks the phone side for its login record.
#pragma once

class StartScene {
 public:
  static void new_();
};
