// The user's data and config folders after the XDG base-directory rules, with an app subfolder.
// Saves live under the data folder, settings under the config folder; nothing is created here.
#pragma once

#include <string>
#include <string_view>

namespace eng {

// $XDG_DATA_HOME/<app>/, or ~/.local/share/<app>/ when unset or not absolute; ends with "/".
std::string userDataFolder(std::string_view app);
// $XDG_CONFIG_HOME/<app>/, or ~/.config/<app>/ when unset or not absolute; ends with "/".
std::string userConfigFolder(std::string_view app);

}  // namespace eng
