// Commands 35, 50 and 43 and the hub's mail flag: the welcome letter, letters of the fixture,
// unique sending seconds, the mailbox bound, reading, claiming items, new and owned heroes, and a
// malformed attachment skipped; each refusal changes nothing.
#include "tests/server/social/SocialServer.h"

using namespace gstest;
using namespace socialtest;

namespace {

// Claims and reads letters over the commands, then counts in the bag and hero tables what a claim
// gave. A letter is addressed by its sending second: the tests take ctime from list 35, or reckon
// it from kTime, and send it back as Ct to 50 (read) or 43 (claim). That is why ctime must be
// unique within a mailbox. Every test starts its own server from kAccounts, so the attachments are
// unclaimed at first.
constexpr std::int64_t kTime = 1700000000;

// Rewards are entries joined by commas, each kind|id|0|number: kind 1 is an item, kind 2 a hero
// written as id-stars, so 2|101030-2|0|1 is one hero at 2 stars. A stat of 1 is a letter already
// read.
json letter(std::int64_t ctime, const std::string& title, const std::string& rewards, int stat = 0) {
  return {{"ctime", ctime}, {"title", title}, {"from", "系统"}, {"content", "正文"}, {"stat", stat}, {"rewards", rewards}};
}

json manyLetters(int n) {
  json list = json::array();
  for (int i = 0; i < n; ++i) list.push_back(letter(1000 + i, "第" + std::to_string(i) + "封", ""));
  return list;
}

// Two letters share kTime on purpose, to make the server move one. The others lie 50 and 100
// seconds earlier, so their seconds stay as written and tests can claim by them.
const json kAccounts = json::array({
    account("mail-heroes", {{"YB", 5}},
            {{"Heros", json::array({{{"Id", 101020}, {"b", 3}}})},
             {"Mails", json::array({letter(kTime, "英雄", "2|101030-2|0|1,2|101020-5|0|1,1|abc|0|3,1|200011|0|2"),
                                    letter(kTime, "同一秒", "1|299997|0|7"),
                                    letter(kTime - 50, "五件", "1|200010|0|1,1|200011|0|1,1|200012|0|1,1|200013|0|1,1|200014|0|1"),
                                    letter(kTime - 100, "已读", "", 1)})}}),
    account("mail-full", {{"YB", 5}}, {{"Mails", manyLetters(105)}}),
});

class Mail : public ::testing::Test {
 protected:
  static ServerConfig config() {
    ServerConfig c;
    c.fixtureJson = fixture(kAccounts);
    return c;
  }
  Device logged(const std::string& mac) {
    Device d{mac};
    client.login(d);
    return d;
  }
  // COALESCE turns the NULL sum of no rows into 0, so an item the player lacks counts as 0.
  // heroStar does the same, where 0 means the hero is not owned.
  std::int64_t bag(const Device& d, std::int64_t id) {
    return peekCount(server.dbPath(), "SELECT COALESCE(SUM(count), 0) FROM bag WHERE uid = ? AND item_id = ?",
                     {std::to_string(*d.uid), std::to_string(id)});
  }
  std::int64_t heroStar(const Device& d, std::int64_t id) {
    return peekCount(server.dbPath(), "SELECT COALESCE(MAX(star), 0) FROM heroes WHERE uid = ? AND hero_id = ?",
                     {std::to_string(*d.uid), std::to_string(id)});
  }
  json byTitle(Device& d, const std::string& title) {
    for (const json& l : client.send(d, 35))
      if (l["title"] == title) return l;
    // No such letter gives a null JSON value.
    return json();
  }

  ServerProcess server{config()};
  GameClient client{server.port()};
};

TEST_F(Mail, ANewAccountFindsItsWelcomeLetterAndClaimsItOnce) {
  Device d = logged(freshMac());
  json list = client.send(d, 35);
  ASSERT_EQ(list.size(), 1u);
  const json& welcome = list[0];
  EXPECT_EQ(welcome["stat"], 0);
  EXPECT_EQ(welcome["type"], 1);
  EXPECT_EQ(welcome["rewards"], "1|299998|0|100,1|299997|0|20000,1|200010|0|5");
  EXPECT_FALSE(welcome["title"].get<std::string>().empty());
  // In reply 71, e is the hub's mail flag. It follows unclaimed attachments: reading the letter
  // below leaves it at 1, and the claim clears it.
  EXPECT_EQ(client.send(d, 71)["e"], 1);

  std::int64_t ct = welcome["ctime"];
  EXPECT_EQ(client.send(d, 50, {{"Ct", ct}}), json::object());
  EXPECT_EQ(client.send(d, 35)[0]["stat"], 1);
  EXPECT_EQ(client.send(d, 71)["e"], 1) << "the attachment still waits";

  json given = client.send(d, 43, {{"Ct", ct}});
  EXPECT_EQ(given, json::parse(R"([{"Id": 299998, "Num": 100}, {"Id": 299997, "Num": 20000}, {"Id": 200010, "Num": 5}])"));
  json user = client.send(d, 5)["User"];
  // A new account starts with 200 ingots and 10000 silver; the letter adds 100 and 20000.
  EXPECT_EQ(user["YB"], 300);
  EXPECT_EQ(user["Gold"], 30000);
  EXPECT_EQ(bag(d, 200010), 5);
  json after = client.send(d, 35)[0];
  EXPECT_EQ(after["type"], 0);
  EXPECT_EQ(after["rewards"], "");
  EXPECT_EQ(client.send(d, 71)["e"], 0);

  expectRefused(client.send(d, 43, {{"Ct", ct}}), "附件已领取");
  expectRefused(client.send(d, 43, {{"Ct", ct + 1}}), "邮件不存在");
  expectRefused(client.send(d, 50, {{"Ct", ct + 1}}), "邮件不存在");
  EXPECT_EQ(client.send(d, 43, {{"Ct", "x"}})["c"], -1);
  EXPECT_EQ(client.send(d, 43)["c"], -1);
  // Checked once more after all the refusals, so a claim that answered with an error but still
  // paid would show here.
  EXPECT_EQ(client.send(d, 5)["User"]["YB"], 300);
  EXPECT_EQ(bag(d, 200010), 5);
}

TEST_F(Mail, AResentClaimGetsItsFirstReplyAndGivesNothingMore) {
  Device d = logged(freshMac());
  std::int64_t ct = client.send(d, 35)[0]["ctime"];
  const std::int64_t t = client.serverNow();
  // The same t and seq make the second request a resend of the first. With a new seq it would be a
  // second claim, refused as 附件已领取.
  json first = client.send(d, 43, {{"Ct", ct}}, {.t = t, .seq = 900});
  json again = client.send(d, 43, {{"Ct", ct}}, {.t = t, .seq = 900});
  EXPECT_EQ(again, first);
  EXPECT_EQ(bag(d, 200010), 5);
}

TEST_F(Mail, LettersAreNewestFirstWithUniqueSeconds) {
  Device d = logged("mail-heroes");
  json list = client.send(d, 35);
  // Four letters from the fixture and the welcome letter.
  ASSERT_EQ(list.size(), 5u);
  EXPECT_EQ(list[0]["title"], "欢迎来到仙境") << "the welcome letter is the newest";
  std::vector<std::int64_t> times;
  for (const json& l : list) times.push_back(l["ctime"]);
  // Strictly greater, so this proves both the order and that no two seconds are equal.
  for (std::size_t i = 1; i < times.size(); ++i) EXPECT_GT(times[i - 1], times[i]);
  EXPECT_EQ(byTitle(d, "英雄")["ctime"], kTime);
  EXPECT_EQ(byTitle(d, "同一秒")["ctime"], kTime + 1) << "moved to the next free second";
  EXPECT_EQ(byTitle(d, "已读")["stat"], 1);
  EXPECT_EQ(byTitle(d, "已读")["type"], 0);
}

TEST_F(Mail, AMailboxKeepsItsNewestHundredLetters) {
  Device d = logged("mail-full");
  json list = client.send(d, 35);
  // 105 letters and the welcome letter make 106, so six must go.
  ASSERT_EQ(list.size(), 100u);
  EXPECT_EQ(list.back()["ctime"], 1006) << "1000-1005 were dropped for the welcome letter and 1006-1104";
}

TEST_F(Mail, HeroLettersGiveNewHeroesAtTheirStarAndOwnedOnesAsSouls) {
  Device d = logged("mail-heroes");
  json given = client.send(d, 43, {{"Ct", kTime}});
  // 101030 is new: at the letter's 2 stars. 101020 is owned: its summon souls (3 stars: 80).
  // "1|abc|0|3" is malformed and skipped.
  ASSERT_TRUE(given.is_array()) << given.dump();
  ASSERT_EQ(given.size(), 3u) << given.dump();
  EXPECT_EQ(given[0], json({{"Id", 101030}, {"Num", 1}}));
  // An owned hero's souls are a bag item whose id is the hero's with 00 added: 101020 becomes
  // 10102000.
  EXPECT_EQ(given[1]["Id"], 10102000);
  EXPECT_GT(given[1]["Num"].get<int>(), 0);
  EXPECT_EQ(given[2], json({{"Id", 200011}, {"Num", 2}}));
  EXPECT_EQ(heroStar(d, 101030), 2);
  EXPECT_EQ(heroStar(d, 101020), 3) << "the owned hero keeps its star";
  EXPECT_EQ(bag(d, 10102000), given[1]["Num"].get<int>());
  EXPECT_EQ(bag(d, 200011), 2);
  EXPECT_NE(server.log().find("attachment skipped"), std::string::npos);
  // The malformed entry does not hold the letter back: the rest is given and the letter counts as
  // claimed.
  EXPECT_EQ(byTitle(d, "英雄")["type"], 0);
}

TEST_F(Mail, AllFiveAttachmentsOfALetterAreGiven) {
  Device d = logged("mail-heroes");
  json given = client.send(d, 43, {{"Ct", kTime - 50}});
  ASSERT_EQ(given.size(), 5u);
  for (int id = 200010; id <= 200014; ++id) EXPECT_EQ(bag(d, id), 1) << id;
  // A letter that never had attachments gets the same refusal as a claimed one.
  expectRefused(client.send(d, 43, {{"Ct", kTime - 100}}), "附件已领取", "a letter without attachments");
}

}  // namespace
