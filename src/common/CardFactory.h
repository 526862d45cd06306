// The card catalogue: one map from card id to its static record.
#pragma once

class CardFactory {
 public:
  static CardFactory& getInstance();
  static void destroyInstance();
};
