// Test fixture: the tables as the build ships them under the run-time root.
#pragma once

#include <gtest/gtest.h>

#include "conf/Milli.h"
#include "conf/TableFiles.h"

class ShippedTables : public ::testing::Test {
 protected:
  void SetUp() override { conf::setFileReader(conf::folderReader(GAME_ROOT_DIR)); }
};

inline conf::Milli milli(const char* text) { return conf::Milli::parse(text); }
