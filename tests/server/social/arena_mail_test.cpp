// The arena's daily rank reward by mail: an account ranked at the server's midnight gets one
// letter that day with its bracket's rewards; an account that entered after midnight gets none
// until the next; claiming gives the arena coins to the arena.
#include "tests/server/social/SocialServer.h"

#include "conf/DFTGet.h"
#include "conf/TableFiles.h"
#include "tests/server/support/FixedClock.h"

using namespace gstest;
using namespace socialtest;

namespace {

constexpr std::int64_t kDay = 86400;

json arenaPlayer(const std::string& mac) {
  return account(mac, {{"Level", 20}}, {{"Heros", json::array({{{"Id", 101020}, {"a", 1}, {"b", 3}, {"d", 20}}})}});
}

std::vector<json> rankLetters(const json& list) {
  std::vector<json> out;
  for (const json& l : list)
    if (l["title"] == "斗法台排名奖励") out.push_back(l);
  return out;
}

TEST(ArenaRankMail, OneLetterADayForTheRankHeldAtMidnight) {
  conf::setFileReader(conf::folderReader(GAME_ROOT_DIR));
  ServerConfig config;
  config.clockOffset = offsetToTimeOfDay(10);
  config.fixtureJson = fixture(json::array({arenaPlayer("arena-a"), arenaPlayer("arena-b")}));
  ServerProcess server(config);
  GameClient client(server.port(), config.clockOffset);
  Device a{"arena-a"};
  client.login(a);
  json arena = client.send(a, 30);
  ASSERT_TRUE(arena.contains("Rank")) << arena.dump();
  const int rank = arena["Rank"];
  EXPECT_TRUE(rankLetters(client.send(a, 35)).empty()) << "entered after this day's midnight";

  // The next day B enters, which keeps the midnight ranks first; then A climbs to the top. A's
  // letter is for the rank held at midnight.
  config.clockOffset += kDay;
  server.restart(config);
  client.retarget(server.port(), config.clockOffset);
  Device b{"arena-b"};
  client.login(b);
  client.send(b, 30);
  exec(server, "UPDATE arena_entrants SET rank = -1 WHERE rank = 1; UPDATE arena_entrants SET rank = 1 WHERE uid = " +
                   std::to_string(*a.uid) + "; UPDATE arena_entrants SET rank = " + std::to_string(rank) +
                   " WHERE rank = -1");
  EXPECT_TRUE(rankLetters(client.send(b, 35)).empty()) << "B was not ranked at midnight";
  client.login(a);
  std::vector<json> letters = rankLetters(client.send(a, 35));
  ASSERT_EQ(letters.size(), 1u);
  const conf::DFTGetRow* bracket = conf::DFTGet::bracketOf(rank);
  ASSERT_NE(bracket, nullptr);
  std::string rewards;
  for (const auto& r : bracket->Gets)
    rewards += (rewards.empty() ? "" : ",") + std::string("1|") + std::to_string(r.Id) + "|0|" + std::to_string(r.Num);
  EXPECT_EQ(letters[0]["rewards"], rewards);
  EXPECT_EQ(letters[0]["ctime"].get<std::int64_t>() % kDay, 0) << "dated at the server's midnight (UTC)";
  EXPECT_NE(letters[0]["content"].get<std::string>().find("第" + std::to_string(rank) + "名"), std::string::npos);
  EXPECT_EQ(rankLetters(client.send(a, 35)).size(), 1u) << "one a day";
  client.login(a);
  EXPECT_EQ(rankLetters(client.send(a, 35)).size(), 1u);

  std::int64_t coinsBefore = client.send(a, 30).value("DFB", 0);
  json given = client.send(a, 43, {{"Ct", letters[0]["ctime"]}});
  ASSERT_TRUE(given.is_array()) << given.dump();
  std::int64_t coins = 0;
  for (const auto& r : bracket->Gets)
    if (r.Id == 299994) coins = r.Num;
  EXPECT_EQ(client.send(a, 30).value("DFB", 0), coinsBefore + coins) << "arena coins go to the arena";
}

}  // namespace
