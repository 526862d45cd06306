// The first hour's commands, sent as the game sends them (see docs/protocol.md for each).
#include "bench/play/FirstHourRoad.h"

#include "tests/server/support/GameClient.h"

namespace benchplay {

using nlohmann::json;

namespace {

// Used twice, in the fixture and in the veteran's login. The two must agree, or the login would
// not reach the account prepared for it.
const std::string kVeteranMac = "5a6e0000000000000000000000f1a57e";
const std::string kNewcomerMac = "5a6e0000000000000000000000f1a570";
constexpr int kPiece = 4601001;  // a piece of the first talisman
// The equipment of hero 101020's fourth class, slots 1-6.
constexpr int kFirstHeroGear[] = {310006, 310010, 310040, 310036, 310026, 310028};

// Plays both accounts over one client and adds their requests into one tally. The newcomer has to
// go first, because the veteran's friend requests need the uid that the newcomer's login leaves in
// newcomerUid_.
class Road {
 public:
  Road(std::uint16_t port, std::int64_t clockOffset) : client_(port, clockOffset) {}

  // Sends one command; a refusal is counted, never thrown.
  json send(gstest::Device& d, int command, json params = json::object()) {
    // Counted before the call, so the request is in the tally whatever the reply turns out to be.
    ++tally_.requests;
    json reply = client_.send(d, command, std::move(params));
    // Only an object with a negative number under "c" counts as refused: {"c": -3} does, {"c": 1}
    // and an array reply do not. The type checks come first because get<int> throws on a value
    // that is not a number.
    if (reply.is_object() && reply.contains("c") && reply["c"].is_number() && reply["c"].get<int>() < 0) {
      ++tally_.refused;
      // Only the first twelve refusals keep their text, so a run that goes badly wrong does not
      // fill the tally with replies.
      if (tally_.samples.size() < 12) tally_.samples.push_back(std::to_string(command) + ": " + reply.dump());
    }
    return reply;
  }
  void login(gstest::Device& d) {
    // The login goes through the client and not through send, so its requests are added by hand as
    // three. Its replies are not examined for refusals here.
    tally_.requests += 3;
    client_.login(d);
  }
  // Decides whether a road may go on after a start command. It looks only for the presence of "c",
  // whatever its value, and so is wider than the test that send uses for the tally.
  static bool refused(const json& reply) { return reply.is_object() && reply.contains("c"); }

  void newcomer();
  void veteran();
  RoadTally tally() const { return tally_; }

 private:
  // Every save carries all the steps done so far, not just the new one: after steps 1 to 3 guide_
  // holds "1", "2" and "3". The data field is JSON dumped to a string inside the JSON request.
  void guideSave(gstest::Device& d, int done) {
    guide_[std::to_string(done)] = 1;
    send(d, 83, {{"ty", 1}, {"done", done}, {"data", json{{"complete", guide_}, {"detail", json::object()}}.dump()}});
  }
  void hubPoll(gstest::Device& d) { send(d, 71, {{"id", 0}}); }

  gstest::GameClient client_;
  RoadTally tally_;
  json guide_ = json::object();
  std::int64_t newcomerUid_ = 0;
};

// A new account: the login, the naming window, the tutorial's saves, chapter 1 fought stage by
// stage (stamina bought once when it runs out), a sweep, the hero screens, draws, the mystic
// shop, the bag, sign-in, activities, tasks, mail, chat and friends.
void Road::newcomer() {
  gstest::Device d{kNewcomerMac};
  login(d);
  // Kept for veteran(). The login must have set the uid, since it is dereferenced without a check.
  newcomerUid_ = *d.uid;
  json name = send(d, 74);
  send(d, 4, {{"Name", name.value("Name", std::string("新来的"))}, {"HeadId", 101020}});
  send(d, 5);
  send(d, 86);
  send(d, 99);
  hubPoll(d);
  for (int done = 1; done <= 12; ++done) guideSave(d, done);

  const json team = json::array({102030, 103020, 101030});
  json chapter = send(d, 8, {{"Instance", 1}, {"Type", 1}});
  // The chapter's length comes from the reply's list of stages; 10 is used when the reply has
  // none.
  const int stages = chapter.contains("a") ? static_cast<int>(chapter["a"].size()) : 10;
  bool boughtStamina = false;
  for (int stage = 1; stage <= stages; ++stage) {
    json start = send(d, 9, {{"Type", 1}, {"Instance", 1}, {"Class", stage}, {"Team", team}});
    // The first refused start buys stamina and tries the same stage again: at stage 4 the counter
    // drops to 3 and the loop raises it back to 4. A second refusal, at this or a later stage,
    // ends the chapter, so the loop cannot repeat forever.
    if (refused(start)) {
      if (boughtStamina) break;
      boughtStamina = true;
      send(d, 44, {{"num", 50}});
      --stage;
      continue;
    }
    send(d, 10, {{"Type", 1}, {"IfWin", 1}, {"Dead", 0}});
    // Stage saves are numbered from 21 up, clear of the tutorial's 1 to 12, so they add keys to
    // guide_ and do not repeat those.
    guideSave(d, 20 + stage);
    hubPoll(d);
    send(d, 8, {{"Instance", 1}, {"Type", 1}});
  }
  send(d, 19, {{"Type", 1}, {"TId", 299998}, {"IId", 1}, {"CId", 1}, {"Num", 1}});

  json mail = send(d, 35);  // the welcome letter's exp pills, silver and ingots
  // A reply that is no array, or an empty one, has no first letter to index. Both commands name
  // the letter by its ctime.
  if (mail.is_array() && !mail.empty()) {
    send(d, 50, {{"Ct", mail[0]["ctime"]}});
    send(d, 43, {{"Ct", mail[0]["ctime"]}});
  }
  send(d, 7);
  send(d, 15, {{"Id", 102030}, {"Index", 1}});
  send(d, 19, {{"TId", 200010}, {"HId", 102030}, {"Num", 1}});
  send(d, 7);

  json shop = send(d, 23, {{"Type", 0}});
  if (shop.contains("List")) {
    // Points into shop, which stays unchanged until the purchase. Among goods whose "c" is 1 the
    // lowest "d" wins and a tie keeps the earlier one: 300, 120, 120 picks the second. With no
    // such goods it stays null and nothing is bought.
    const json* cheapest = nullptr;
    for (const json& goods : shop["List"])
      if (goods.value("c", 0) == 1 && (!cheapest || goods.value("d", 0) < cheapest->value("d", 0))) cheapest = &goods;
    if (cheapest) send(d, 24, {{"Id", (*cheapest)["Id"]}, {"Type", 0}});
  }
  send(d, 26);
  send(d, 27, {{"Id", 1}, {"Type", 0}});
  send(d, 27, {{"Id", 2}, {"Type", 0}});
  send(d, 27, {{"Id", 1}, {"Type", 1}});
  send(d, 26);
  // Read again after the draws, so the sale below is only sent for an item the bag really lists,
  // and then for one piece.
  json bag = send(d, 18);
  if (bag.is_array())
    for (const json& item : bag)
      if (item.value("Id", 0) == 200010) send(d, 14, {{"List", json::array({{{"Id", 200010}, {"c", 1}}})}});

  send(d, 39);
  send(d, 40, json::object());
  send(d, 87);
  send(d, 88, {{"t", 1}, {"a", 1}});
  // At most one finished task of each type is claimed, the first in the list.
  for (int type : {1, 2}) {
    json tasks = send(d, 28, {{"Type", type}});
    if (tasks.contains("Complete") && !tasks["Complete"].empty())
      send(d, 29, {{"Type", type}, {"Id", tasks["Complete"][0]["a"]}});
  }
  send(d, 35);
  send(d, 72);
  send(d, 73, {{"s", "大家好，新来的"}});
  send(d, 75);
  send(d, 42, {{"num", 10}, {"ty", 1}});
  send(d, 5);
  for (int done = 30; done <= 40; ++done) guideSave(d, done);
  hubPoll(d);
}

// A developed account: the arena and its lists and shop, robbing, the treasure dungeon, the four
// beasts, talismans, and the newcomer befriended.
void Road::veteran() {
  gstest::Device d{kVeteranMac};
  login(d);
  hubPoll(d);
  const json team = json::array({101020, 102020, 103020});
  json arena = send(d, 30);
  send(d, 31, {{"Team", team}});
  // Up to three fights, each against the first rival of the newest list. The end reply's list is
  // taken when it has one, otherwise the arena is asked again; without any rival the loop stops
  // early.
  for (int fight = 0; fight < 3 && arena.contains("OUser") && !arena["OUser"].empty(); ++fight) {
    json rival = arena["OUser"][0]["UId"];
    send(d, 41, {{"UId", rival}});
    send(d, 32, {{"UId", rival}, {"Team", team}});
    json end = send(d, 38, {{"r", rival}, {"res", 1}, {"d", ""}});
    arena = end.contains("OUser") ? end : send(d, 30);
  }
  send(d, 47, {{"limit", 50}, {"skip", 1}});
  send(d, 36, {{"limit", 10}, {"skip", 1}});
  json top = send(d, 47, {{"limit", 1}, {"skip", 1}});
  if (top.is_array() && !top.empty()) send(d, 52, {{"UId", top[0]["a"]}});
  json arenaShop = send(d, 23, {{"Type", 1}});
  // This list is looked up by the text key "0", where the other shop's was walked through. On an
  // array contains("0") is false, so then nothing is bought.
  if (arenaShop.contains("List") && arenaShop["List"].contains("0"))
    send(d, 24, {{"Id", arenaShop["List"]["0"]["Id"]}, {"Type", 1}});

  json holders = send(d, 56, {{"Id", kPiece}});
  send(d, 57, {{"Team", team}});
  if (holders.contains("OUser") && !holders["OUser"].empty()) {
    // One holder is used for all three steps of the robbery, so that the start and the end name
    // the same opponent.
    json holder = holders["OUser"][0]["UId"];
    send(d, 58, {{"UId", holder}});
    send(d, 59, {{"ty", 1}, {"UId", holder}, {"Team", team}});
    send(d, 60, {{"r", holder}, {"piece", kPiece}, {"res", 1}, {"d", ""}, {"ty", 1}});
  }
  send(d, 61, {{"limit", 10}, {"skip", 1}, {"ty", 1}});

  send(d, 49);
  for (int dungeon : {1, 2}) {
    json rows = send(d, 8, {{"Type", 2}, {"Instance", dungeon}});
    const int open = rows.value("o", 0);  // 1 the silver dungeon today, 2 the exp one, 3 both
    // With open 1 only dungeon 1 is fought, with 2 only dungeon 2, with 3 both. A reply without
    // "o" gives 0 and skips both.
    if (open != 3 && open != dungeon) continue;
    json start = send(d, 9, {{"Type", 2}, {"Instance", dungeon}, {"Class", 1}, {"Team", team}});
    if (!refused(start)) send(d, 10, {{"Type", 2}, {"IfWin", 1}, {"Dead", 0}});
  }
  send(d, 66);
  json explored = send(d, 67, {{"ty", 1}});
  // Only results with an "fb" entry lead to a fight, and its end is sent only if its start was
  // accepted.
  if (explored.contains("res"))
    for (const json& r : explored["res"])
      if (r.contains("fb")) {
        json beast = r["fb"]["Id"];
        json fight = send(d, 68, {{"Instance", beast}, {"Class", 1}});
        if (!refused(fight))
          send(d, 69, {{"Instance", beast}, {"Class", 1}, {"IfWin", 1}, {"Team", team}, {"Dead", 0}});
      }
  // The first hero's equipment of its class worn, enchanted and advanced, then a star more.
  send(d, 7);
  // The six slots match the six pieces of kFirstHeroGear that the fixture puts in the pack. They
  // are worn first, since the enchanting and advancing that follow work on worn equipment.
  for (int slot = 1; slot <= 6; ++slot) send(d, 12, {{"Id", 101020}, {"Position", slot}});
  send(d, 21, {{"Id", 101020}, {"Index", 1}, {"Use", {{"200200", 5}}}});
  send(d, 13, {{"Id", 101020}});
  send(d, 22, {{"Id", 101020}});
  send(d, 18);
  // The fixture holds two of each of the four pieces for this talisman. The new one is known only
  // by the "uq" in the reply, so it can be put on only when that is there.
  json made = send(d, 53, {{"Id", 460100}});
  if (made.contains("uq")) send(d, 65, {{"ty", 1}, {"hid", 101020}, {"id", made["uq"]}});

  // The newcomer's uid goes out as text in this command and as a number in the next.
  send(d, 76, {{"a", std::to_string(newcomerUid_)}});
  send(d, 77, {{"a", newcomerUid_}});
  send(d, 75);
  send(d, 35);
  send(d, 72);
  hubPoll(d);
}

json hero(int id, int site) {
  return {{"Id", id}, {"a", site}, {"b", 4}, {"d", 35}, {"e", {{"1", 10}, {"2", 5}, {"3", 1}}}, {"g", 4}};
}

}  // namespace

// Returns the starting accounts as JSON text. Only the veteran is listed: the newcomer has to be
// unknown beforehand for its login to be that of a new account.
std::string firstHourFixture() {
  // The first three, at sites 1 to 3, are the team veteran() fights with; the other two have site
  // 0.
  json heroes = json::array({hero(101020, 1), hero(102020, 2), hero(103020, 3), hero(101030, 0), hero(102030, 0)});
  json pack = json::array({{{"Id", 200300}, {"c", 20}}, {{"Id", 200012}, {"c", 20}}, {{"Id", 200200}, {"c", 20}},
                           {{"Id", 101020 * 100}, {"c", 400}}});
  for (int id : kFirstHeroGear) pack.push_back({{"Id", id}, {"c", 1}});
  json pieces = json::array();
  // The ids come out as 4601001 to 4601004. The first is kPiece, the one the robbery asks for.
  for (int n = 1; n <= 4; ++n) pieces.push_back({{"Id", 460100 * 10 + n}, {"c", 2}});
  json veteran = {{"Mac", kVeteranMac},
                  {"User", {{"Name", "老玩家"}, {"Level", 32}, {"Vip", 5}, {"YB", 5000}, {"Gold", 200000}}},
                  {"Heros", heroes},
                  {"Pack", pack},
                  {"FaBaos", {{"a", json::array()}, {"b", pieces}}},
                  {"Guide", {{"ty", 6}, {"done", 75}, {"data", {{"complete", {{"76", 1}, {"80", 1}, {"82", 1}}}, {"detail", json::object()}}}}},
                  {"Arena", {{"DFB", 500}}}};
  return json{{"accounts", json::array({veteran})}}.dump();
}

RoadTally playFirstHour(std::uint16_t port, std::int64_t clockOffset) {
  Road road(port, clockOffset);
  road.newcomer();
  road.veteran();
  return road.tally();
}

}  // namespace benchplay
