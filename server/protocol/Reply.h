// Building replies: every body is the base64 text of one JSON value; errors are objects with a
// negative `c` and the message in `d` (or in `error` for -8).
#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "server/protocol/ReplyCode.h"

namespace gs {

nlohmann::json errorReply(ReplyCode code, std::string_view message);
std::string encodeReply(const nlohmann::json& reply);

// Texts of the protocol's own refusals (the game's refusals come from its text catalogue).
namespace ReplyText {
inline constexpr std::string_view BadRequest = "请求格式错误";
inline constexpr std::string_view TooLong = "请求过长";
inline constexpr std::string_view BadSignature = "请求签名错误";
inline constexpr std::string_view StaleTime = "请求时间与服务器相差过大，请校准设备时间";
inline constexpr std::string_view UnknownCommand = "未知的请求";
inline constexpr std::string_view SeqConflict = "请求序号重复";
inline constexpr std::string_view PlatformLogin = "暂不支持平台账号登录，请使用游客登录";
inline constexpr std::string_view Relogin = "请重新登录";
inline constexpr std::string_view TokenExpired = "登录已过期";
inline constexpr std::string_view ServerFault = "服务器繁忙，请稍后再试";
inline constexpr std::string_view NoDevice = "缺少设备标识";
inline constexpr std::string_view NoSuchServer = "服务器不存在";
}  // namespace ReplyText

}  // namespace gs
