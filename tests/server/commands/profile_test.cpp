// Commands 4 (name and head) and 74 (random name).
#include <gtest/gtest.h>

#include "tests/server/support/GameClient.h"
#include "tests/server/support/ServerProcess.h"

using namespace gstest;
using nlohmann::json;

namespace {
// Drives commands 4 and 74 against a server process that each test starts for itself, so no name
// or record carries over between tests. Before each test two accounts log in and the second takes
// a name, which later serves as the occupied one. The tests then change the first account and look
// at the reply, at the record from command 5, or at both.
class Profile : public ::testing::Test {
 protected:
  void SetUp() override {
    client.login(player);
    client.login(other);
    // A reply without "c" is a success. The check is fatal because the duplicate-name case below
    // means nothing unless this name is really taken.
    ASSERT_FALSE(client.send(other, 4, {{"Name", "已有之名"}, {"HeadId", 101020}}).contains("c"));
  }
  json record() { return client.send(player, 5)["User"]; }

  // Must stay above `client`: members are built in declaration order and the client needs the
  // port.
  ServerProcess server{ServerConfig{.extraArgs = {"--seed", "7"}}};
  GameClient client{server.port()};
  Device player{freshMac()};
  Device other{freshMac()};
};
}  // namespace

TEST_F(Profile, RenamesAndChangesTheHead) {
  json r = client.send(player, 4, {{"Name", "青云客"}, {"HeadId", 101030}});
  EXPECT_EQ(r, (json{{"Name", "青云客"}, {"HeadId", 101030}}));
  EXPECT_EQ(record()["Name"], "青云客");
  EXPECT_EQ(record()["HeadId"], 101030);
  EXPECT_EQ(client.login(player)["Name"], "青云客") << "the next game login carries the name";
}

// The player already owns the name it sends, so the uniqueness check must not count the sender's
// own record as a clash.
TEST_F(Profile, KeepingTheNameWhileChangingTheHeadIsAllowed) {
  client.send(player, 4, {{"Name", "青云客"}, {"HeadId", 101030}});
  json r = client.send(player, 4, {{"Name", "青云客"}, {"HeadId", 150301}});
  EXPECT_EQ(r["HeadId"], 150301);
}

TEST_F(Profile, TwelveCharactersFit) {
  // Twelve characters of three bytes each are 36 bytes, so the limit has to count characters. The
  // thirteen-character case in the next test is the other side of the bound.
  std::string twelve = "一二三四五六七八九十壹贰";
  EXPECT_EQ(client.send(player, 4, {{"Name", twelve}, {"HeadId", 101020}})["Name"], twelve);
}

TEST_F(Profile, RefusedChangesLeaveTheRecord) {
  client.send(player, 4, {{"Name", "原名"}, {"HeadId", 101030}});
  json before = record();
  struct Case {
    json params;
    int code;
    // Null where only the code is checked.
    const char* text;
  };
  const Case cases[] = {
      {{{"Name", ""}, {"HeadId", 101020}}, -5, "请输入正确的名称"},
      {{{"Name", "有 空格"}, {"HeadId", 101020}}, -5, "请输入正确的名称"},
      {{{"Name", "全角\xE3\x80\x80空格"}, {"HeadId", 101020}}, -5, "请输入正确的名称"},
      {{{"Name", "换行\n"}, {"HeadId", 101020}}, -5, "请输入正确的名称"},
      // No-break, en and ideographic spaces, next line, zero-width space, line separator,
      // right-to-left override, byte-order mark, soft hyphen, a tag character.
      {{{"Name", "无\u00A0断"}, {"HeadId", 101020}}, -5, "请输入正确的名称"},
      {{{"Name", "半\u2002角"}, {"HeadId", 101020}}, -5, "请输入正确的名称"},
      {{{"Name", "下\u0085行"}, {"HeadId", 101020}}, -5, "请输入正确的名称"},
      {{{"Name", "零\u200B宽"}, {"HeadId", 101020}}, -5, "请输入正确的名称"},
      {{{"Name", "分\u2028行"}, {"HeadId", 101020}}, -5, "请输入正确的名称"},
      {{{"Name", "反\u202E向"}, {"HeadId", 101020}}, -5, "请输入正确的名称"},
      {{{"Name", "\uFEFF标记"}, {"HeadId", 101020}}, -5, "请输入正确的名称"},
      {{{"Name", "软\u00AD号"}, {"HeadId", 101020}}, -5, "请输入正确的名称"},
      {{{"Name", "标\U000E0041签"}, {"HeadId", 101020}}, -5, "请输入正确的名称"},
      {{{"Name", "一二三四五六七八九十壹贰叁"}, {"HeadId", 101020}}, -5, "名称最多12个字"},
      {{{"Name", "已有之名"}, {"HeadId", 101020}}, -5, "该名称已被使用"},
      {{{"Name", "新名"}, {"HeadId", 99}}, -1, nullptr},
      {{{"Name", "新名"}, {"HeadId", 299997}}, -1, nullptr},
      {{{"Name", "新名"}}, -1, nullptr},
      {{{"Name", 12345}, {"HeadId", 101020}}, -1, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.params.dump());
    json r = client.send(player, 4, c.params);
    EXPECT_EQ(r["c"], c.code);
    if (c.text) {
      EXPECT_EQ(r["d"], c.text);
    }
  }
  // Compared once after all cases, so a change made by any of them shows up here, though without
  // naming the case.
  EXPECT_EQ(record(), before);
}

TEST_F(Profile, RandomNamesAreNamesAndFollowTheSeed) {
  json first = client.send(player, 74);
  ASSERT_TRUE(first["Name"].is_string());
  std::string name = first["Name"];
  // `size()` counts bytes: 6 is two characters of three bytes in UTF-8.
  EXPECT_GE(name.size(), 6u) << "a family name and at least one given character";
  EXPECT_EQ(name.find(' '), std::string::npos);
  // The same seed gives the same names in another server.
  ServerProcess twin{ServerConfig{.extraArgs = {"--seed", "7"}}};
  GameClient twinClient{twin.port()};
  Device d{freshMac()};
  twinClient.login(d);
  // The twin has seen one login, this server two logins and a rename, so equality also requires
  // that those leave the name sequence alone.
  EXPECT_EQ(twinClient.send(d, 74)["Name"], first["Name"]);
  // A random name can be taken as it is.
  EXPECT_EQ(client.send(player, 4, {{"Name", name}, {"HeadId", 101020}})["Name"], name);
}

TEST_F(Profile, RandomNameNeedsALogin) {
  EXPECT_EQ(client.send(player, 74, {}, {.token = ""})["c"], -8);
}
