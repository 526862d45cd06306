// The tutorial saves: what each form changes in the record, the local setters, and the silent
// requests that reach the server in order with the whole record.
#include <gtest/gtest.h>

#include <functional>

#include "lib/Data.h"
#include "lib/SendHelper.h"
#include "socket/Command.h"
#include "tests/game/guide/GuideWorld.h"
#include "tests/game/support/RecordingTransport.h"

namespace guidetest {
namespace {

using nlohmann::json;

// Calls the guide functions of SendHelper on a known tutorial record and looks at two results: the
// record in Data::GuideList and the save requests kept by the recording transport. createGuide
// changes the parts it is given and sends the whole record, while the longer-named setters write
// to the record alone. The tests run the world after their calls and before they count requests,
// so that anything queued has gone out.
class Saves : public ::testing::Test {
 protected:
  Saves() : net(world.record()) {
    net.answerCommand(Command::GuideSave, gametest::Answer::reply(json::object()));
    Data::GuideList = {{"Guide",
                        {{"Type", 1},
                         {"Done", 10},
                         {"data", {{"complete", {{"10", 1}}}, {"detail", {{"75", 2}}}}}}}};
  }
  const json& guide() { return Data::GuideList["Guide"]; }
  std::vector<gametest::Envelope> saves() {
    std::vector<gametest::Envelope> out;
    for (const auto& e : net.sent())
      if (e.c == Command::GuideSave) out.push_back(e);
    return out;
  }
  GuideWorld world;
  gametest::RecordingTransport& net;
};

TEST_F(Saves, EachFormChangesOnlyItsOwnPart) {
  struct Case {
    const char* what;
    // The call is kept as a function so that it runs inside the loop, after the record has been
    // put back.
    std::function<void()> save;
    int type, done;
    json complete, detail;
  };
  // A checkpoint changes two places: with 14, Done goes from 10 to 14 and complete gains "14"
  // beside "10". A call without arguments changes nothing but still sends.
  const Case cases[] = {
      {"kind only", [] { SendHelper::createGuide(2); }, 2, 10, {{"10", 1}}, {{"75", 2}}},
      {"checkpoint only", [] { SendHelper::createGuide(std::nullopt, 14); }, 1, 14, {{"10", 1}, {"14", 1}},
       {{"75", 2}}},
      {"details only", [] { SendHelper::createGuide(std::nullopt, std::nullopt, {{"75", 3}, {"85", 1}}); }, 1, 10,
       {{"10", 1}}, {{"75", 3}, {"85", 1}}},
      {"nothing", [] { SendHelper::createGuide(); }, 1, 10, {{"10", 1}}, {{"75", 2}}},
      {"all three", [] { SendHelper::createGuide(4, 55, {{"75", 5}}); }, 4, 55, {{"10", 1}, {"55", 1}}, {{"75", 5}}},
  };
  for (const Case& c : cases) {
    Data::GuideList["Guide"] = {{"Type", 1}, {"Done", 10}, {"data", {{"complete", {{"10", 1}}}, {"detail", {{"75", 2}}}}}};
    // The transport keeps the requests of earlier cases, so one new save is counted against the
    // number before the call.
    const size_t before = saves().size();
    c.save();
    world.runFor(0.2);
    EXPECT_EQ(guide()["Type"], c.type) << c.what;
    EXPECT_EQ(guide()["Done"], c.done) << c.what;
    EXPECT_EQ(guide()["data"]["complete"], c.complete) << c.what;
    EXPECT_EQ(guide()["data"]["detail"], c.detail) << c.what;
    ASSERT_EQ(saves().size(), before + 1) << c.what;
    const gametest::Envelope sent = saves().back();
    EXPECT_EQ(sent.p["ty"], c.type) << c.what;
    EXPECT_EQ(sent.p["done"], c.done) << c.what;
    // The data part travels as JSON text inside the request, not as a nested object. Parsing it
    // before comparing keeps key order and spacing out of the check.
    ASSERT_TRUE(sent.p["data"].is_string()) << c.what;
    EXPECT_EQ(json::parse(sent.p["data"].get<std::string>()),
              (json{{"complete", c.complete}, {"detail", c.detail}}))
        << c.what;
  }
}

TEST_F(Saves, AnEmptyDataTextIsSentAsTwoEmptyMaps) {
  // Drops the fixture's record first, so its maps cannot fill in for the empty text.
  Data::GuideList = json::object();
  Data::setGuide({{"done", 22}, {"ty", 1}, {"data", ""}});
  SendHelper::createGuide();
  world.runFor(0.2);
  ASSERT_EQ(saves().size(), 1u);
  json data = json::parse(saves()[0].p["data"].get<std::string>());
  EXPECT_EQ(data, (json{{"complete", json::object()}, {"detail", json::object()}}));
}

TEST_F(Saves, ThreeSavesReachTheServerInOrderEachWithTheRecordAsItWas) {
  SendHelper::createGuide(1, 14);
  SendHelper::createGuide(1, 18);
  SendHelper::createGuide(1, 22);
  world.runFor(1);
  auto sent = saves();
  ASSERT_EQ(sent.size(), 3u);
  const int done[] = {14, 18, 22};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(sent[i].p["done"], done[i]) << i;
    json complete = json::parse(sent[i].p["data"].get<std::string>())["complete"];
    // The "22" mark may appear in the third request alone. If the text were built when a request
    // goes out instead of at the call, the first two would carry it as well.
    EXPECT_EQ(complete.contains("22"), i == 2) << i;
  }
}

TEST_F(Saves, TheLocalSettersSendNothing) {
  SendHelper::createGuideType(5);
  SendHelper::createGuideComplete(76);
  // Without a step number the call must leave complete as it is, so just 10 and 76 are expected
  // below.
  SendHelper::createGuideComplete(std::nullopt);
  SendHelper::createGuideDetail("85", 4);
  SendHelper::createGuideStart(80);
  world.runFor(0.2);
  EXPECT_TRUE(saves().empty());
  EXPECT_EQ(guide()["Type"], 5);
  EXPECT_EQ(guide()["data"]["complete"], (json{{"10", 1}, {"76", 1}}));
  EXPECT_EQ(guide()["data"]["detail"]["85"], 4);
  EXPECT_EQ(guide()["Start"], 80);
  // A real save follows the setters, to show that Start stays out of both the request's fields and
  // its data text.
  SendHelper::createGuide();
  world.runFor(0.2);
  ASSERT_EQ(saves().size(), 1u);
  EXPECT_FALSE(saves()[0].p.contains("Start")) << "the running side tutorial is never sent";
  EXPECT_EQ(saves()[0].p["data"].get<std::string>().find("Start"), std::string::npos);
}

}  // namespace
}  // namespace guidetest
