// Commands 73 and 75-81 between fixture accounts: chat lines and left messages at their bounds
// (60 and 61 characters, blanks, control characters, bytes that are not UTF-8), the ingot price,
// the chat store's bound, search by id and name, requests, accepting, refusing, removing, the
// list bounds; each refusal changes nothing.
#include "tests/server/social/SocialServer.h"

using namespace gstest;
using namespace socialtest;

namespace {

// Drives a running server with fixture accounts over the chat and friend commands, then compares
// each reply with what the server answers afterwards or with rows read straight from its database.
// Every test builds its own Social fixture, so it starts a server from crowd() and counts from
// known numbers. States that would take many commands, such as full lists or 205 old lines, are
// written by exec beside the running server, and the command under test is sent after that. The
// expected values rest on the ingots, names and order of the accounts in crowd().
std::string repeat(const std::string& unit, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += unit;
  return s;
}

// Amy's 25 ingots buy two chat lines and leave 5; ben's 9 are one short of a line. Cat's name is
// all digits, so a search for it looks like an id. Dan has two heroes on sites and one without.
// The extras supply the 50 other uids that fill a list.
json crowd() {
  json list = json::array({account("amy", {{"Name", "阿美"}, {"Level", 12}, {"Vip", 3}, {"YB", 25}, {"HeadId", 101030}}),
                           account("ben", {{"Name", "阿本"}, {"Level", 20}, {"YB", 9}}),
                           account("cat", {{"Name", "12345"}, {"Level", 7}}),
                           account("dan", {{"Name", "阿丹"}, {"Level", 30}},
                                   {{"Heros", json::array({{{"Id", 101020}, {"a", 1}, {"b", 3}, {"d", 30}},
                                                           {{"Id", 102020}, {"a", 2}, {"d", 30}}, {{"Id", 103020}, {"d", 30}}})}})});
  for (int i = 0; i < 51; ++i) list.push_back(account("extra-" + std::to_string(i), {{"Name", "路人" + std::to_string(i)}}));
  return list;
}

class Social : public ::testing::Test {
 protected:
  // Static because the server member is built from it while the fixture object itself is still
  // under construction.
  static ServerConfig config() {
    ServerConfig c;
    c.fixtureJson = fixture(crowd());
    return c;
  }
  Device logged(const std::string& mac) {
    Device d{mac};
    client.login(d);
    return d;
  }
  // Reads the database beside the server, so a refusal can be shown to have stored nothing and not
  // merely to have answered so. The args are bound to the question marks in order.
  std::int64_t count(const std::string& sql, const std::vector<std::string>& args = {}) {
    return peekCount(server.dbPath(), sql, args);
  }
  std::int64_t chatLines() { return count("SELECT COUNT(*) FROM chat_lines"); }
  std::int64_t ingots(Device& d) { return client.send(d, 5)["User"]["YB"]; }
  // Works without a login: the fixture's accounts are already in the table, so a test can name a
  // player who has never connected.
  std::int64_t uidOf(const std::string& mac) {
    return count("SELECT uid FROM accounts WHERE mac = ?", {mac});
  }
  static std::string id(std::int64_t uid) { return std::to_string(uid); }

  // Must stay declared before client: members are built in this order, and client needs the
  // server's port.
  ServerProcess server{config()};
  GameClient client{server.port()};
};

TEST_F(Social, AChatLineCostsTenIngotsAndIsStoredWithItsSpeaker) {
  Device amy = logged("amy");
  json reply = client.send(amy, 73, {{"s", "  大家好 \t"}});
  ASSERT_TRUE(reply.contains("a")) << reply.dump();
  ASSERT_EQ(reply["a"].size(), 1u);
  const json& line = reply["a"][0];
  EXPECT_EQ(line["b"], *amy.uid);
  EXPECT_EQ(line["c"], "阿美");
  EXPECT_EQ(line["h"], 101030);
  EXPECT_EQ(line["d"], 12);
  EXPECT_EQ(line["e"], 3);
  EXPECT_EQ(line["f"], "大家好") << "blanks trimmed at both ends";
  EXPECT_EQ(line["t"], 0);
  EXPECT_EQ(reply["User"]["YB"], 15);
  EXPECT_EQ(client.send(amy, 72), reply["a"]) << "the list 72 answers";

  // 15 ingots: one more line; then 5 are not enough.
  client.send(amy, 73, {{"s", "第二句"}});
  // 25 - 10 - 10 leaves 5, less than the price, so the third line is neither stored nor charged.
  expectRefused(client.send(amy, 73, {{"s", "第三句"}}), "元宝不足");
  EXPECT_EQ(ingots(amy), 5);
  EXPECT_EQ(chatLines(), 2);

  Device ben = logged("ben");
  expectRefused(client.send(ben, 73, {{"s", "穷"}}), "元宝不足", "9 ingots");
  EXPECT_EQ(ingots(ben), 9);
}

TEST_F(Social, PlayersTextsAreBoundedOnEveryCommand) {
  Device amy = logged("amy");
  Device ben = logged("ben");
  // A friendship is two rows, one for each side. Command 81 is refused between strangers, so
  // without these rows no case below would reach the check of its text.
  exec(server, "INSERT INTO friends (uid, friend_uid, since) VALUES (" + id(*amy.uid) + ", " + id(*ben.uid) + ", 1), (" +
                   id(*ben.uid) + ", " + id(*amy.uid) + ", 1)");
  // Three of the cases are accepted at 10 ingots each. Amy's own 25 would run out at the third and
  // give the wrong refusal.
  exec(server, "UPDATE accounts SET yb = 1000 WHERE mac = 'amy'");
  // Length is counted in characters after trimming: 60 three-byte characters pass, and so does the
  // second text, 63 characters raw and 60 trimmed. Blanks include the wide space U+3000. A newline
  // at an end is trimmed, but inside the text it is refused, like the bell and the zero-width
  // space.
  struct Case {
    std::string text;
    std::string refusal;  // "" accepted
  } cases[] = {
      {repeat("字", 60), ""},
      {" " + repeat("a", 60) + "  ", ""},
      {repeat("字", 61), "消息内容不合法"},
      {"", "消息内容不能为空"},
      {" \t\n　", "消息内容不能为空"},
      {"响\a铃", "消息内容不合法"},
      {"换\n行", "消息内容不合法"},
      {"零\xE2\x80\x8B宽", "消息内容不合法"},
      {"'); DROP TABLE mail; --", ""},
  };
  // Ben's mailbox already holds his welcome letter, so letters starts from the present count; no
  // chat line exists yet, so lines starts at 0.
  std::int64_t lines = 0, letters = count("SELECT COUNT(*) FROM mail WHERE uid = ?", {id(*ben.uid)});
  for (const Case& c : cases) {
    json said = client.send(amy, 73, {{"s", c.text}});
    json left = client.send(amy, 81, {{"a", *ben.uid}, {"m", c.text}});
    if (c.refusal.empty()) {
      EXPECT_TRUE(said.contains("a")) << c.text;
      EXPECT_EQ(left, json::object()) << c.text;
      ++lines;
      ++letters;
    } else {
      expectRefused(said, c.refusal, "73 " + c.text);
      expectRefused(left, c.refusal, "81 " + c.text);
    }
    // Checked after each case, so a refused text that was stored anyway fails at that very case.
    EXPECT_EQ(chatLines(), lines) << c.text;
    EXPECT_EQ(count("SELECT COUNT(*) FROM mail WHERE uid = ?", {id(*ben.uid)}), letters) << c.text;
  }
  // The text comes back character for character, which shows that it is stored as data and not run
  // as SQL. The count is 1 because the copy sent by 81 went to the mail table.
  EXPECT_EQ(count("SELECT COUNT(*) FROM chat_lines WHERE text = ?", {"'); DROP TABLE mail; --"}), 1);

  // Bytes that are not UTF-8 never reach the store: the request is not JSON.
  json envelope = client.envelope(amy, 73, {{"s", "@@"}});
  std::string text = envelope.dump();
  // The bytes are swapped in after dump() because the JSON library throws on invalid UTF-8 when it
  // serializes. C3 opens a two-byte character, and 28 cannot continue it.
  text.replace(text.find("@@"), 2, "\xC3\x28");
  HttpReply raw = client.postEnvelope(base64Of(text));
  ASSERT_TRUE(raw.json.has_value());
  EXPECT_EQ((*raw.json)["c"], -1);
  // Too many bytes is a malformed request (-1), unlike 61 characters, which is a refusal with a
  // text (-5).
  EXPECT_EQ(client.send(amy, 73, {{"s", std::string(1025, 'a')}})["c"], -1) << "over the byte bound";
  EXPECT_EQ(client.send(amy, 73, {{"s", 5}})["c"], -1);
  EXPECT_EQ(chatLines(), lines);

  // A search is 1-12 characters.
  EXPECT_EQ(client.send(amy, 76, {{"a", "阿本"}})["c"], "阿本");
  expectRefused(client.send(amy, 76, {{"a", repeat("本", 13)}}), "消息内容不合法");
  expectRefused(client.send(amy, 76, {{"a", "  "}}), "消息内容不能为空");
}

TEST_F(Social, TheChatStoreKeepsItsNewestTwoHundredLines) {
  std::string sql = "INSERT INTO chat_lines (uid, name, head_id, level, vip, text, sent_at, type) VALUES ";
  // All 205 lines carry the same sent_at, so age can only come from the order of insertion.
  for (int i = 1; i <= 205; ++i) sql += std::string(i > 1 ? "," : "") + "(1, '某', 101020, 1, 0, '旧" + std::to_string(i) + "', 1, 0)";
  exec(server, sql);
  Device amy = logged("amy");
  json reply = client.send(amy, 73, {{"s", "新"}});
  // 205 old lines and the new one make 206, so the six oldest go: 旧6 is the last one dropped and
  // 旧7 the oldest one kept.
  EXPECT_EQ(chatLines(), 200);
  EXPECT_EQ(count("SELECT COUNT(*) FROM chat_lines WHERE text = '旧6'"), 0);
  EXPECT_EQ(count("SELECT COUNT(*) FROM chat_lines WHERE text = '旧7'"), 1);
  // The reply carries only the newest 50 of the 200 stored lines, oldest first, so the new line is
  // at the back.
  ASSERT_EQ(reply["a"].size(), 50u);
  EXPECT_EQ(reply["a"].back()["f"], "新");
}

TEST_F(Social, SearchFindsByIdThenByExactName) {
  Device amy = logged("amy");
  std::int64_t ben = uidOf("ben"), cat = uidOf("cat");
  json byName = client.send(amy, 76, {{"a", "阿本"}});
  // Ben has no heroes in the fixture, hence a fighting power (d) of 0.
  EXPECT_EQ(byName, json({{"a", ben}, {"b", 20}, {"c", "阿本"}, {"d", 0}, {"e", 101020}}));
  EXPECT_EQ(client.send(amy, 76, {{"a", id(ben)}})["a"], ben) << "a number as text is an id";
  EXPECT_EQ(client.send(amy, 76, {{"a", ben}})["a"], ben) << "a number";
  EXPECT_EQ(client.send(amy, 76, {{"a", "12345"}})["a"], cat) << "no such id: then the name";
  // Fighting power: the team's heroes (on their sites) by the arena's count; a third hero off the
  // team adds nothing.
  std::int64_t capa = client.send(amy, 76, {{"a", "阿丹"}})["d"];
  EXPECT_GT(capa, 0);
  // The update names no uid; in crowd() only dan is given this hero.
  exec(server, "UPDATE heroes SET site = 0 WHERE hero_id = 102020");
  std::int64_t one = client.send(amy, 76, {{"a", "阿丹"}})["d"];
  EXPECT_GT(one, 0);
  EXPECT_LT(one, capa);
  exec(server, "UPDATE heroes SET site = 3 WHERE hero_id = 103020");
  EXPECT_GT(client.send(amy, 76, {{"a", "阿丹"}})["d"].get<std::int64_t>(), one);
  // 阿 begins three of the names, so this refusal shows that part of a name does not match.
  expectRefused(client.send(amy, 76, {{"a", "阿"}}), "没有找到该玩家");
  expectRefused(client.send(amy, 76, {{"a", "99999"}}), "没有找到该玩家");
}

TEST_F(Social, RequestAcceptMessageAndRemove) {
  Device amy = logged("amy");
  Device ben = logged("ben");
  EXPECT_EQ(client.send(amy, 77, {{"a", *ben.uid}}), json({{"r", 1}}));
  EXPECT_EQ(client.send(amy, 77, {{"a", *ben.uid}}), json({{"r", 1}})) << "a repeat changes nothing";
  // Asking twice leaves one row, so ben sees amy once.
  EXPECT_EQ(count("SELECT COUNT(*) FROM friend_requests"), 1);
  expectRefused(client.send(amy, 77, {{"a", *amy.uid}}), "不能添加自己为好友");
  expectRefused(client.send(amy, 77, {{"a", 99999}}), "没有找到该玩家");
  EXPECT_EQ(client.send(amy, 77, {{"a", "x"}})["c"], -1);

  json benSees = client.send(ben, 75);
  EXPECT_EQ(benSees["a"], 50);
  EXPECT_EQ(benSees["b"], json::array());
  ASSERT_EQ(benSees["c"].size(), 1u);
  EXPECT_EQ(benSees["c"][0], json({{"a", *amy.uid}, {"b", 12}, {"c", "阿美"}, {"d", 0}, {"e", 101030}}));

  // Only the player who was asked can accept. This has to be tried before ben accepts, while the
  // request still waits.
  expectRefused(client.send(amy, 78, {{"a", *ben.uid}}), "好友申请不存在", "the request waits for ben, not amy");
  EXPECT_EQ(client.send(ben, 78, {{"a", *amy.uid}}), json::object());
  expectRefused(client.send(ben, 78, {{"a", *amy.uid}}), "好友申请不存在", "accepted once");
  EXPECT_EQ(client.send(ben, 75)["b"][0]["a"], *amy.uid);
  EXPECT_EQ(client.send(ben, 75)["c"], json::array());
  EXPECT_EQ(client.send(amy, 75)["b"][0]["a"], *ben.uid);
  expectRefused(client.send(amy, 77, {{"a", *ben.uid}}), "已经是好友");

  EXPECT_EQ(client.send(amy, 81, {{"a", *ben.uid}, {"m", "明天见"}}), json::object());
  json mail = client.send(ben, 35);
  // The welcome letter and amy's message; the newest comes first, so the message is at 0.
  ASSERT_EQ(mail.size(), 2u);
  EXPECT_EQ(mail[0]["title"], "好友留言");
  EXPECT_EQ(mail[0]["from"], "阿美");
  EXPECT_EQ(mail[0]["content"], "明天见");
  EXPECT_EQ(mail[0]["type"], 0);
  EXPECT_EQ(mail[0]["rewards"], "");
  Device cat = logged("cat");
  expectRefused(client.send(amy, 81, {{"a", *cat.uid}, {"m", "嗨"}}), "对方不是你的好友");

  // Amy asked and ben removes: either side can end the friendship, and it disappears from both
  // lists.
  EXPECT_EQ(client.send(ben, 80, {{"a", *amy.uid}}), json::object());
  EXPECT_EQ(client.send(amy, 75)["b"], json::array());
  EXPECT_EQ(client.send(ben, 75)["b"], json::array());
  expectRefused(client.send(amy, 80, {{"a", *ben.uid}}), "对方不是你的好友");
}

TEST_F(Social, ARefusedRequestIsGone) {
  Device amy = logged("amy");
  Device cat = logged("cat");
  client.send(cat, 77, {{"a", *amy.uid}});
  // A refusal naming the wrong player leaves cat's request waiting, as the next line proves.
  expectRefused(client.send(amy, 79, {{"a", 99999}}), "好友申请不存在");
  EXPECT_EQ(client.send(amy, 79, {{"a", *cat.uid}}), json::object());
  EXPECT_EQ(client.send(amy, 75)["c"], json::array());
  EXPECT_EQ(client.send(amy, 75)["b"], json::array());
  expectRefused(client.send(amy, 79, {{"a", *cat.uid}}), "好友申请不存在");
}

TEST_F(Social, FullListsAndTheOldestRequestDropped) {
  Device amy = logged("amy");
  Device ben = logged("ben");
  // The loops below take first + i as the other extras, which relies on uids being given in the
  // fixture's order.
  std::int64_t first = uidOf("extra-0");
  // 50 requests wait for ben; one more drops the oldest.
  std::string sql = "INSERT INTO friend_requests (to_uid, from_uid, sent_at) VALUES ";
  for (int i = 0; i < 50; ++i)
    sql += std::string(i ? "," : "") + "(" + id(*ben.uid) + ", " + id(first + i) + ", 1)";
  exec(server, sql);
  client.send(amy, 77, {{"a", *ben.uid}});
  json waiting = client.send(ben, 75)["c"];
  ASSERT_EQ(waiting.size(), 50u);
  EXPECT_EQ(waiting[0]["a"], first + 1) << "the oldest was dropped";
  EXPECT_EQ(waiting.back()["a"], *amy.uid);

  // Ben has 50 friends: he may neither ask nor accept; nor may amy accept a request of his.
  sql = "INSERT INTO friends (uid, friend_uid, since) VALUES ";
  // Only ben's side is written, which is enough to fill his list.
  for (int i = 0; i < 50; ++i) sql += std::string(i ? "," : "") + "(" + id(*ben.uid) + ", " + id(first + i) + ", 1)";
  exec(server, sql);
  Device cat = logged("cat");
  expectRefused(client.send(ben, 77, {{"a", *cat.uid}}), "好友数量已达上限");
  // Amy's request from the first half still waits, so the full list is the reason here, not a
  // missing request.
  expectRefused(client.send(ben, 78, {{"a", *amy.uid}}), "好友数量已达上限");
  // Written directly, because ben's full list keeps him from asking through 77.
  exec(server, "INSERT INTO friend_requests (to_uid, from_uid, sent_at) VALUES (" + id(*amy.uid) + ", " + id(*ben.uid) + ", 1)");
  expectRefused(client.send(amy, 78, {{"a", *ben.uid}}), "好友数量已达上限", "the requester's list is full");
  EXPECT_EQ(client.send(amy, 75)["b"], json::array());
  // The refused accept did not use up amy's request: all 50 still wait.
  EXPECT_EQ(client.send(ben, 75)["c"].size(), 50u);
}

}  // namespace
