// libFuzzer target: whatever the server answers, the client's request client, the handlers the
// reply goes to and the data store's setters take it as a reply, an error or a failed request,
// never a crash. The first byte picks the handler, the second a choice within it (and, with its
// high bit, that the rest goes out raw instead of base64 of the rest as the server sends it).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "common/DataParser.h"
#include "common/FuncType.h"
#include "common/NavigationMgr.h"
#include "common/PlayerMgr.h"
#include "engine/base/Log.h"
#include "engine/codec/Base64.h"
#include "lib/Data.h"
#include "lib/SendHelper.h"
#include "socket/socketInit.h"
#include "tests/game/support/RuntimeWorld.h"

namespace {

using nlohmann::json;
using Handler = std::function<void(const json&)>;

// A request whose reply goes to fn.
void ask(int command, Handler fn) { socketInit::new_({{"c", command}, {"p", json::object()}}, std::move(fn)); }

// The player as a logged-in account stands: every gate of the navigation open.
void loggedIn() {
  Data::setUserList({{"UId", 1}, {"Name", "fuzz"}, {"HeadId", 101020}, {"Level", 80}, {"Exp", 0}, {"Vip", 12},
                     {"Gold", 100000}, {"YB", 10000}, {"Power", 60}, {"MaxPower", 120}});
  Data::status = Data::kStatusHub;
}

const std::function<void(int)> kTargets[] = {
    // Any command: only the request client and the player record it carries.
    [](int pick) { ask(4 + pick % 96, nullptr); },
    // The login road's game login.
    [](int) { Data::sendGameHttp(); },
    // The navigation's fetches and the screens they open with the reply.
    [](int pick) {
      static constexpr int kFuncs[] = {FuncType::HeroList, FuncType::Challenge, FuncType::Arena, FuncType::DrawCard,
                                       FuncType::Raid, FuncType::HeroicRaid, FuncType::Enchant, FuncType::MailBox,
                                       FuncType::SignIn, FuncType::FourBeast, FuncType::RefineTalisman,
                                       FuncType::RobTalismanPiece, FuncType::Treasure, FuncType::Shop,
                                       FuncType::Activity, FuncType::Task, FuncType::TaskToday, FuncType::Notice};
      PlayerMgr::getInstance().m_heroList.reset();
      NavigationMgr::getInstance().jumpToLayer(kFuncs[pick % std::size(kFuncs)]);
    },
    // The notices.
    [](int) { SendHelper::createNewNotice(); },
    // The data store's setters.
    [](int) { ask(5, [](const json& r) { Data::setUserList(r); }); },
    [](int) { ask(2, [](const json& r) { Data::setLoadLogin(r); }); },
    [](int) { ask(1, [](const json& r) { Data::setServerList(r); }); },
    [](int) { ask(6, [](const json& r) { Data::setSdkList(r); }); },
    [](int) { ask(83, [](const json& r) { Data::setGuide(r); }); },
    [](int) { ask(71, [](const json& r) { Data::setState(r); }); },
    [](int pick) { ask(8, [pick](const json& r) { Data::setPointsList(1 + pick % 5, r); }); },
    [](int) { ask(31, [](const json& r) { Data::setPvpStartList(r); }); },
    [](int) {
      ask(10, [](const json& r) {
        json item = r;
        Data::setMoneyDetailById(item);
      });
    },
    // The model's setters.
    [](int) { ask(7, [](const json& r) { PlayerMgr::getInstance().setHeroList(r); }); },
    [](int) { ask(5, [](const json& r) { PlayerMgr::getInstance().setPlayerInfo(r); }); },
    [](int) { ask(13, [](const json& r) { PlayerMgr::getInstance().setHeroData(r); }); },
    [](int) { ask(15, [](const json& r) { PlayerMgr::getInstance().setHeroDataDetail(r); }); },
    [](int) { ask(10, [](const json& r) { PlayerMgr::getInstance().acquireReward(r); }); },
    [](int) { ask(18, [](const json& r) { PlayerMgr::getInstance().setFaBaos(r); }); },
    [](int) { ask(18, [](const json& r) { PlayerMgr::getInstance().setTalismanPieces(r); }); },
    [](int) { ask(65, [](const json& r) { PlayerMgr::getInstance().setSkillPointInfo(r); }); },
    // The reply decoders.
    [](int) { ask(24, [](const json& r) { DataParser::parseCardShop(r); }); },
    [](int) { ask(76, [](const json& r) { DataParser::parseTask(r); }); },
    [](int) { ask(61, [](const json& r) { DataParser::parseSignIn(r); }); },
    [](int) {
      ask(62, [](const json& r) {
        json copy = r;
        DataParser::parseSignRet(copy);
      });
    },
    [](int) { ask(47, [](const json& r) { DataParser::parseShopInfo(r); }); },
    [](int) { ask(72, [](const json& r) { DataParser::parseChatsInfo(r); }); },
    [](int) { ask(73, [](const json& r) { DataParser::parseFriendList(r); }); },
    [](int) { ask(73, [](const json& r) { DataParser::parseFriendRequest(r); }); },
    [](int) { ask(73, [](const json& r) { DataParser::parseFriendSearch(r); }); },
    [](int) { ask(78, [](const json& r) { DataParser::parseActivity(r); }); },
    [](int) {
      ask(10, [](const json& r) {
        PlayerMgr::getInstance().acquireReward(r);
        DataParser::parseRewardIdNum(r);
      });
    },
    [](int) { ask(18, [](const json& r) { PlayerMgr::parseTalismanData(r); }); },
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  eng::log::setLevel(eng::log::Level::Off);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const int target = data[0] % static_cast<int>(std::size(kTargets)), pick = data[1];
  std::string rest(reinterpret_cast<const char*>(data + 2), size - 2);
  // A whole client run per input, so no input leans on what an earlier one left.
  std::optional<gametest::RuntimeWorld> world(std::in_place);
  gametest::RecordingTransport& net = world->record();
  loggedIn();
  net.answerNext(gametest::Answer::raw((pick & 0x80) ? rest : eng::base64Encode(rest)));
  kTargets[target](pick & 0x7f);
  world->step(3);
  world.reset();
  return 0;
}
