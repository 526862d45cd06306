// The handler of every function id: gate, first request, reply handling and the screen.
#include "common/NavigationMgr.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include "common/DataParser.h"
#include "common/FuncType.h"
#include "common/GameMgr.h"
#include "common/Openers.h"
#include "common/PlayerMgr.h"
#include "common/ToolFuncs/UIHelper.h"
#include "conf/OpenLevel.h"
#include "engine/director/Director.h"
#include "lib/Data.h"
#include "lib/config.h"
#include "lib/print.h"
#include "socket/Command.h"
#include "socket/socketInit.h"

namespace {

using json = nlohmann::json;
using Args = NavigationMgr::Args;

// Opens features by number: the constructor fills a map from function id to handler, and jump
// looks the id up and runs what it finds. A handler may first check the player's level, then
// either opens its screen at once or sends a request and opens it from the reply callback. Replies
// are stored or parsed before the opener runs, since several openers take no data and get none
// from here. Screens that an opener returns are added to a scene here; openers that return nothing
// are simply called.
std::unique_ptr<NavigationMgr> g_instance;

// OpenLevel rows of the gated features.
constexpr int kShopGate = 3;
constexpr int kTreasureGate = 5;
constexpr int kArenaGate = 6;
constexpr int kEnchantGate = 7;
constexpr int kFourBeastGate = 8;

// Workshop kinds (RefineType of the workshop manager).
constexpr int kRefineEquip = 1;
constexpr int kRefineTalisman = 2;

constexpr const char* kLevelTooLow = "等级不够";
constexpr int kTreasureFamily = 2;

// A missing argument reads as a shared static null, so handlers can ask for any position without
// checking the count. An argument that carries an action also has a null value.
const json& arg(const Args& args, size_t i) {
  static const json none;
  return i < args.size() ? args[i].value() : none;
}

// Set and not false, as a flag reads.
bool flag(const Args& args, size_t i) {
  // Only null and false count as unset; 0 and an empty text both read as true.
  const json& v = arg(args, i);
  return !v.is_null() && !(v.is_boolean() && !v.get<bool>());
}

eng::Scene* runningScene() {
  auto* director = eng::Director::getInstance();
  return director ? director->getRunningScene() : nullptr;
}

// Adds to the scene the director is running at the time of the call, which for a reply is when it
// arrives. A null screen, as Openers::call gives for an unregistered opener, is dropped.
void addToRunningScene(const eng::Ptr<eng::Node>& screen, int z) {
  if (!screen) return;
  if (eng::Scene* scene = runningScene()) scene->addChild(screen, z);
}

// Uses Data::mScene instead of asking the director, and does nothing while that is unset.
void addToCurrentScene(const eng::Ptr<eng::Node>& screen, int z) {
  if (screen && Data::mScene) Data::mScene->addChild(screen, z);
}

// False, with the row's toast, while the player is below the row's level.
bool gateOpen(int row) {
  const conf::OpenLevelRow* open = conf::OpenLevel::row(row);
  // A feature without a row counts as open. The level itself is enough: with a row level of 10, a
  // player at 10 passes and one at 9 gets the toast.
  if (!open || open->Level <= Data::userInt("Level")) return true;
  UIHelper::showAlertBar(open->Name + "将在" + std::to_string(open->Level) + "级开启");
  return false;
}

void send(int command, json p, socketInit::Callback onReply) {
  socketInit::new_({{"c", command}, {"p", std::move(p)}}, std::move(onReply));
}

// A request under the waiting overlay, which goes when the reply has been handled.
void sendWaiting(int command, json p, socketInit::Callback onReply) {
  // The overlay goes up before the request and comes down only after onReply has run, so it still
  // covers the scene while the new screen is built. If no reply comes, the overlay's own timer
  // removes it.
  GameMgr::getInstance().showWaitingLayer(true);
  send(command, std::move(p), [onReply](const json& reply) {
    onReply(reply);
    GameMgr::getInstance().showWaitingLayer(false);
  });
}

void openHeroList() { addToRunningScene(Openers::call(Openers::HeroList), NavigationMgr::kScreenZ); }

void openHeroInfo(const Args& args) {
  std::vector<int> ids = PlayerMgr::getInstance().getOwnHeroIdList();
  // No owned hero: there is nothing the detail could show.
  if (ids.empty()) return;
  size_t index = 0;
  // A missing or unowned hero id leaves the index at 0, the first owned hero. With owned ids 7, 9
  // and 12, asking for 9 gives index 1 and asking for 5 gives 0.
  if (auto hero = DataParser::toInt(arg(args, 0))) {
    auto it = std::find(ids.begin(), ids.end(), *hero);
    if (it != ids.end()) index = static_cast<size_t>(it - ids.begin());
  }
  addToCurrentScene(Openers::call(Openers::HeroInfo, index, std::move(ids), flag(args, 1)), NavigationMgr::kHeroInfoZ);
}

void openArena(const json& reply) {
  if (!reply.is_object()) {
    print("arena info reply is not a record");
    return;
  }
  // A copy is needed because the reply is const and indexing an absent Team inserts it as null;
  // the check then turns anything but a list into an empty list.
  json pvp = reply;
  if (!pvp["Team"].is_array()) pvp["Team"] = json::array();
  // Must be stored before the opener runs, since the opener is handed no data.
  Data::PvpList = std::move(pvp);
  Openers::call(Openers::Pvp);
}

bool firstStageLocked(const Data::ChapterRecord& chapter) {
  // Only the first stage decides, by a star value of -1; a chapter with no stages does not count
  // as locked.
  return !chapter.Detail.empty() && chapter.Detail.front()->ClearanceStar == -1;
}

// Opens a chapter only from the held list. A chapter that is not held is just logged, while a
// locked one tells the player.
void openTreasureChapter(int chapter) {
  const auto& held = Data::pointsOf(kTreasureFamily);
  auto it = held.find(chapter);
  if (it == held.end()) {
    print("treasure chapter " + std::to_string(chapter) + " is not held");
    return;
  }
  if (firstStageLocked(it->second)) {
    UIHelper::showAlertBar(kLevelTooLow);
    return;
  }
  Openers::call(Openers::Wonderful, chapter);
}

void openTreasure() {
  const auto& held = Data::pointsOf(kTreasureFamily);
  // Chapter 1 is preferred over 2 when both are held, and no request is sent if either is there.
  if (held.count(1) || held.count(2)) {
    openTreasureChapter(held.count(1) ? 1 : 2);
    return;
  }
  send(Command::ChapterInfo, {{"Instance", 1}, {"Type", 2}}, [](const json& reply) {
    // The list must be stored first, because openTreasureChapter looks the chapter up in it again.
    // The reply's "i" field says which chapter to open; without it nothing opens.
    Data::setPointsList(kTreasureFamily, reply);
    auto chapter = reply.is_object() ? DataParser::intField(reply, "i") : std::nullopt;
    if (chapter) openTreasureChapter(*chapter);
  });
}

// Moves a key to its long name; an absent key stays absent.
void moveKey(json& record, const char* from, const char* to) {
  // On a value that is not an object, find gives the end, so such a reply passes through
  // unchanged.
  auto it = record.find(from);
  if (it == record.end()) return;
  // The value is moved out before the erase, which invalidates the iterator.
  json value = std::move(*it);
  record.erase(from);
  record[to] = std::move(value);
}

const char* statusName(const json& status) {
  // A missing or unreadable status counts as 0 and takes the default name.
  switch (DataParser::toInt(status).value_or(0)) {
    case 1: return "正常";
    case 2: return "已通过";
    case 3: return "已过期";
    default: return "未开启";
  }
}

void renameBeastStage(json& stage) {
  if (!stage.is_object()) return;
  moveKey(stage, "s", "status");
  moveKey(stage, "r", "result_star");
  // In development mode the status is overwritten before its name is derived, so each stage record
  // reads as status 1 whatever the server sent.
  if (config::STATUS_CHANGE == config::kModeDevelopment) {
    stage["status"] = 1;
    stage["et"] = 10000;
  }
  stage["status_name"] = statusName(stage.value("status", json()));
}

// The four-beasts reply with its counters and stage fields under their long names.
json fourBeastRecord(const json& reply) {
  json record = reply;
  moveKey(record, "n", "find_times");
  moveKey(record, "t", "last_time");
  moveKey(record, "an", "all_times");
  moveKey(record, "un", "use_times");
  moveKey(record, "bn", "buy_times");
  // The stages may come as a list or as an object keyed by anything; the loop visits the values in
  // both cases.
  if (auto it = record.find("fb"); it != record.end() && it->is_structured())
    for (auto& stage : *it) renameBeastStage(stage);
  return record;
}

}  // namespace

NavigationMgr& NavigationMgr::getInstance() {
  if (!g_instance) g_instance = std::make_unique<NavigationMgr>();
  return *g_instance;
}

void NavigationMgr::destroyInstance() { g_instance.reset(); }

// The arguments are only borrowed for this call. A handler that needs one after a reply must copy
// it into its callback.
void NavigationMgr::jump(int funcType, const Args& args) {
  auto it = m_handlers.find(funcType);
  if (it == m_handlers.end()) {
    print_format("FuncType %d is unsupported", funcType);
    return;
  }
  it->second(args);
}

void NavigationMgr::openExchangeGold(std::function<void()> onDone) {
  Openers::call(Openers::ExchangeGold, Data::mScene.get(), std::move(onDone));
}

NavigationMgr::NavigationMgr() {
  m_handlers[FuncType::HeroList] = [](const Args&) {
    // The request is sent only while the player model has no hero list; later jumps open the
    // screen from the list already held.
    if (PlayerMgr::getInstance().m_heroList) {
      openHeroList();
      return;
    }
    sendWaiting(Command::HeroList, json::object(), [](const json& reply) {
      // Fills the model before the screen opens, as the opener takes no list.
      PlayerMgr::getInstance().setHeroList(reply);
      openHeroList();
    });
  };
  m_handlers[FuncType::Arena] = [](const Args&) {
    if (gateOpen(kArenaGate)) send(Command::ArenaInfo, json::object(), openArena);
  };
  m_handlers[FuncType::DrawCard] = [](const Args&) {
    sendWaiting(Command::DrawCardShops, json::object(), [](const json& reply) {
      addToRunningScene(Openers::call(Openers::DrawCard, DataParser::parseCardShop(reply)), kScreenZ);
    });
  };
  // Raid and HeroicRaid share one opener and differ only in its first number, 1 or 3; absent
  // arguments reach it as null.
  m_handlers[FuncType::Raid] = [](const Args& args) { Openers::call(Openers::Battle, 1, arg(args, 0), arg(args, 1)); };
  m_handlers[FuncType::HeroicRaid] = [](const Args& args) { Openers::call(Openers::Battle, 3, arg(args, 0), arg(args, 1)); };
  m_handlers[FuncType::Enchant] = [](const Args&) {
    if (gateOpen(kEnchantGate)) addToRunningScene(Openers::call(Openers::Refine, kRefineEquip, std::nullopt), kScreenZ);
  };
  m_handlers[FuncType::MailBox] = [](const Args&) {
    send(Command::MailList, json::object(), [](const json& reply) {
      Data::mailboxList = reply;
      Openers::call(Openers::MailBox);
    });
  };
  m_handlers[FuncType::Charge] = [](const Args&) { addToRunningScene(Openers::call(Openers::VIPShop), kScreenZ); };
  m_handlers[FuncType::SignIn] = [](const Args&) {
    sendWaiting(Command::SignInInfo, json::object(), [](const json& reply) {
      addToRunningScene(Openers::call(Openers::SignIn, DataParser::parseSignIn(reply)), kScreenZ);
    });
  };
  m_handlers[FuncType::FourBeast] = [](const Args& args) {
    if (!gateOpen(kFourBeastGate)) return;
    // Read now and captured by value, because args may be gone when the reply arrives.
    bool onTop = flag(args, 0);
    send(Command::FourBeastInfo, json::object(),
         [onTop](const json& reply) { Openers::call(Openers::FourBeast, fourBeastRecord(reply), onTop); });
  };
  m_handlers[FuncType::RefineTalisman] = [](const Args& args) {
    // Goes in at z 0, below the screens added at kScreenZ, and has no level gate, unlike Enchant,
    // which uses the same opener.
    addToRunningScene(Openers::call(Openers::Refine, kRefineTalisman, DataParser::toText(arg(args, 0))), 0);
  };
  m_handlers[FuncType::RobTalismanPiece] = [](const Args& args) {
    Openers::call(Openers::RobTalisman, nullptr, DataParser::toInt(arg(args, 0)));
  };
  m_handlers[FuncType::Treasure] = [](const Args&) {
    if (gateOpen(kTreasureGate)) openTreasure();
  };
  m_handlers[FuncType::Shop] = [](const Args&) {
    if (!gateOpen(kShopGate)) return;
    sendWaiting(Command::ShopInfo, json::object(), [](const json& reply) {
      addToCurrentScene(Openers::call(Openers::Shop, DataParser::parseShopInfo(reply)), kScreenZ);
    });
  };
  m_handlers[FuncType::Activity] = [](const Args&) {
    send(Command::ActivityList, json::object(),
         [](const json& reply) { Openers::call(Openers::Activity, reply); });
  };
  // Makes one handler per task type. The type is captured by value, since the handler outlives
  // this constructor: Task sends 1 and TaskToday sends 2.
  auto tasks = [](int type) {
    return [type](const Args&) {
      send(Command::TaskList, {{"Type", type}}, [](const json& reply) {
        addToCurrentScene(Openers::call(Openers::Task, DataParser::parseTask(reply)), kScreenZ);
      });
    };
  };
  m_handlers[FuncType::Task] = tasks(1);
  m_handlers[FuncType::TaskToday] = tasks(2);
  m_handlers[FuncType::ExchangeGold] = [this](const Args& args) {
    // With no argument, or with a plain value as the first one, the action is empty.
    openExchangeGold(args.empty() ? nullptr : args.front().action());
  };
  m_handlers[FuncType::Notice] = [](const Args&) {
    send(Command::NoticeText, json::object(), [](const json& reply) {
      // A reply that is not an object or has no "c" becomes null here, and then no notice opens.
      const json& text = reply.is_object() ? reply.value("c", json()) : json();
      if (text.is_string() && !text.get<std::string>().empty())
        addToRunningScene(Openers::call(Openers::Notice, text.get<std::string>()), 0);
    });
  };
  m_handlers[FuncType::HeroInfo] = openHeroInfo;
}
