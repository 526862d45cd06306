// The search paths: the writable folder's update tree ahead of the shipped folders.
#pragma once

#include "engine/platform/FileUtils.h"

namespace ResourceHelper {

// Puts W/update/ and its copies of the script and resource folders at the front.
void setSearchPathUpdate(eng::FileUtils& files);
// Appends the shipped folders (MODE_CHANGE 1); with MODE_CHANGE 2 they are applied only in a
// development build.
void setSearchPath(eng::FileUtils& files);

}  // namespace ResourceHelper
