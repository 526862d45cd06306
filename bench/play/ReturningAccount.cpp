// The returning account's fixture.
#include "bench/play/ReturningAccount.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "tests/server/support/GameClient.h"

namespace benchplay {

using nlohmann::json;

namespace {

// Another player, who fills the chat (the returning account's own requests keep their counter).
const std::string kChatterMac = "5a6e00000000000000000000000c4a77";

// The order counts in fixture(): only the first five ids get a non-zero "a". The same list also
// yields the pack's id * 100 entries.
constexpr int kHeroes[] = {101020, 101030, 101040, 101045, 101050, 101060, 101065, 101070, 101075,
                           101080, 101085, 101090, 101095, 101100, 101105, 101110, 101115, 101120,
                           101125, 101130, 101135, 101150, 102020, 102025, 102030, 102035, 103020,
                           103025, 103030, 104010, 104060, 104070, 105130, 105140, 105150, 105160};
constexpr int kProps[] = {200010, 200011, 200012, 200013, 200014, 200015, 200100, 200101,
                          200102, 200103, 200200, 200201, 200202, 200300, 200301, 200302};

// Every row of the shipped equipment table.
json equipmentRows() {
  // A missing or malformed table makes json::parse throw, so no fixture is built from half a
  // table.
  std::ifstream in(std::string(GAME_ROOT_DIR) + "/src/conf/Equip.json");
  json table = json::parse(in);
  json rows = json::array();
  for (const json& row : table) rows.push_back(row);  // a list or an object of rows alike
  return rows;
}

// Every value comes from a counter, not from chance, so each start of the server gets the same
// text.
std::string fixture() {
  json heroes = json::array();
  int n = 0;
  for (int id : kHeroes) {
    ++n;
    // The third hero (n = 3) gets "a" 3, "b" 4, "d" 27, "e" 3 = 0 and "g" 4; the tenth gets "a" 0,
    // "b" 1, "d" 30 and "g" 5. "d" stays within 21 to 30.
    heroes.push_back({{"Id", id}, {"a", n <= 5 ? n : 0}, {"b", 1 + n % 5}, {"d", 30 - n % 10},
                      {"e", {{"1", 10}, {"2", 5}, {"3", n % 3}}}, {"g", 1 + n % 6}});
  }
  json pack = json::array();
  for (int id : kProps) pack.push_back({{"Id", id}, {"c", 20}});
  int equipment = 0;
  for (const json& row : equipmentRows()) {
    const int id = row.value("Id", 0);
    pack.push_back({{"Id", id}, {"c", 1 + equipment % 5}});
    // Each row fills two entries, the id itself and id * 100, with counts cycling at different
    // lengths: the first row gets 1 and 3, the eighth 3 and 3.
    pack.push_back({{"Id", id * 100}, {"c", 3 + equipment % 7}});
    ++equipment;
  }
  for (int id : kHeroes) pack.push_back({{"Id", id * 100}, {"c", 5}});
  json mails = json::array();
  // Every third mail has "stat" 1 and the odd ones carry two rewards, so mail 3 has both.
  for (int m = 1; m <= 99; ++m)
    mails.push_back({{"title", "活动奖励 " + std::to_string(m)}, {"from", "系统"}, {"content", "恭喜获得活动奖励，请查收附件。"},
                     {"stat", m % 3 == 0 ? 1 : 0}, {"rewards", m % 2 ? "1|200010|0|5,1|299997|0|1000" : ""}});
  json guide = {{"ty", 6}, {"done", 75}, {"data", {{"complete", {{"76", 1}, {"80", 1}, {"82", 1}}}, {"detail", json::object()}}}};
  json user = {{"Name", "回头客"}, {"Level", 30}, {"Gold", 500000}, {"YB", 5000}, {"Vip", 2}};
  json account = {{"Mac", kReturningMac}, {"User", user}, {"Heros", heroes}, {"Pack", pack}, {"Guide", guide}, {"Mails", mails}};
  json chatter = {{"Mac", kChatterMac}, {"User", {{"Name", "路人甲"}, {"Level", 24}, {"YB", 5000}}}};
  return json{{"accounts", json::array({account, chatter})}}.dump();
}

}  // namespace

// The key given here must be the one the clients sign with, as fillChat() does. Each call reads
// the equipment table again.
gstest::ServerConfig returningServer() {
  return gstest::ServerConfig{0, fixture(), {"--key", kReturningKey, "--skew", "604800"}};
}

void fillChat(std::uint16_t port) {
  gstest::GameClient client(port);
  gstest::Device d{kChatterMac};
  gstest::SendOptions keyed;
  keyed.key = kReturningKey;
  client.send(d, 1, {}, keyed);
  json login = client.send(d, 3, {{"ty", 1}, {"dev", "bench"}, {"chan", 1}}, keyed);
  // The token and user id must be on the device before the chat lines are sent. A reply without a
  // User object throws at the next line, as value() does not work on null.
  d.token = login.value("Tk", std::string());
  d.uid = login["User"].value("UId", std::int64_t{0});
  // Every fourth line is the long text, 12 of the 50, and the number at the end keeps all lines
  // distinct.
  for (int line = 1; line <= 50; ++line)
    client.send(d, 73, {{"s", line % 4 ? "今天的四兽谁打过了？" + std::to_string(line)
                                       : "有没有一起打斗法台的，组个队，顺便换点碎片，慢慢来不着急 " + std::to_string(line)}},
                keyed);
}

}  // namespace benchplay
