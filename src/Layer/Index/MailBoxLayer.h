// The mailbox screen; for now an empty layer of its name.
#pragma once

#include "engine/node/Scene.h"

class MailBoxLayer : public eng::Layer {
 public:
  static constexpr int kZ = 5;
  // Opens the mailbox from Data::mailboxList on the running scene at z 5.
  static void new_();
};
