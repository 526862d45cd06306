// Points the data tables at the build's run-time root for every test of this executable.
#include <gtest/gtest.h>

#include "conf/TableFiles.h"

namespace {

class TableEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { conf::setFileReader(conf::folderReader(GAME_ROOT_DIR)); }
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new TableEnvironment);

}  // namespace
