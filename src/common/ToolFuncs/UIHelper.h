// The shared widget toolkit. Only the toast is here yet.
#pragma once

#include <string_view>

namespace UIHelper {

inline constexpr int kAlertBarZ = 1000;

// A toast at the window centre of the running scene; an empty text shows nothing.
void showAlertBar(std::string_view text);

}  // namespace UIHelper
