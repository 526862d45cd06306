// The bridge to the app's phone-side code (login service, device identifier and model). Off
// the phone there is no phone side: the device identifier is a random one made once per
// installation and kept in the writable folder, so installations never share an account.
#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace PlatformBridge {

inline constexpr const char* kDeviceIdFile = "DeviceId";
inline constexpr const char* kDeviceModel = "PC";

// Whether the phone side is there (on Android only).
bool available();

// Run when the module loads: Data.Mac and Data.Device.
void load(const std::string& writableFolder);
void getMac(const std::string& writableFolder);
void getDeviceModel();

// The start scene: the current login record goes to onBridgeLoginSuccess.
void getLoginInfo();
// The login and logout buttons.
// There is no phone account service on a computer: the player is told so.
inline constexpr const char* kNoPhoneAccounts = "这台电脑上没有手机账号，请用游客登录";
void createLogin();
void createLoginOut();

// The phone side's record text (single quotes for double quotes) as a record.
std::optional<nlohmann::json> setReceiveData(const std::string& text);

}  // namespace PlatformBridge

// Callbacks from the phone side.
void onBridgeLoginSuccess(const char* record);
void onBridgeCreateLoading();
// The account changed (also reply code -8): drop the managers, reset the store, start again.
void onBridgeChangeLogin();
