// The login road walked as a player would: the visitor button is touched through the real
// dispatch, and every other step waits for the server's replies.
#include "lib/LoginSmoke.h"

#include <cstdio>
#include <string>

#include "engine/app/HeadlessRunner.h"
#include "engine/director/Director.h"
#include "engine/ui/Widget.h"
#include "lib/Data.h"
#include "lib/GuideHelper.h"
#include "lib/config.h"
#include "socket/socketInit.h"

namespace {

constexpr int kStageFrames = 20 * 60;  // each stage of the road may take 20 s of engine time

int stop(const std::string& why) {
  std::fprintf(stderr, "smoke: %s\n", why.c_str());
  return 1;
}

bool networkFailed() { return socketInit::getInstance().retryOverlay() != nullptr; }

bool handedOver(eng::Director& d) {
  eng::Scene* s = d.getRunningScene();
  return Data::status == Data::kStatusHub || (s && s->getName() == GuideHelper::kFirstBattleScene);
}

}  // namespace

int runLoginSmoke(eng::HeadlessRunner& runner) {
  eng::Director& d = runner.director();
  auto reach = [&](int status) {
    return runner.runUntil([&] { return Data::status == status || networkFailed(); }, kStageFrames) &&
           !networkFailed();
  };
  if (!reach(Data::kStatusLogin))
    return stop("no login screen: the game server at " + config::HTTP_URL + " did not let us in");
  runner.step(2);  // the login scene replaces the start scene at the next frame
  eng::Scene* login = d.getRunningScene();
  auto* visitor = login ? dynamic_cast<eng::ui::Widget*>(login->findDescendant("Button_visitorLogin")) : nullptr;
  if (!visitor || !visitor->isVisibleInTree()) return stop("the login screen offers no visitor login");
  eng::Rect box = visitor->getWorldBoundingBox();
  eng::Vec2 centre{box.midX(), box.midY()};
  d.dispatchTouch(eng::TouchPhase::Began, 1, centre);
  d.dispatchTouch(eng::TouchPhase::Ended, 1, centre);
  if (!reach(Data::kStatusLoading)) return stop("the game login did not open the loading screen");
  if (!runner.runUntil([&] { return handedOver(d); }, kStageFrames)) return stop("loading never finished");
  runner.step(2);
  std::printf("smoke: logged in as player %lld, loading opened %s\n", static_cast<long long>(Data::userInt("UId")),
              Data::status == Data::kStatusHub ? "the hub" : "the scripted first battle");
  std::fflush(stdout);  // seen at once by whoever waits for it on a pipe
  return 0;
}
