// What the login road's tests stand on: a fresh runtime with a scripted transport, server
// records as the wire carries them, and taps on widgets through the touch dispatch.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "engine/ui/Widget.h"
#include "lib/Data.h"
#include "scene/LoginScene.h"
#include "scene/StartScene.h"
#include "tests/game/support/RuntimeWorld.h"

namespace logintest {

using nlohmann::json;

inline json serverWire(int id, const std::string& name, int stat, int role) {
  return {{"n", name}, {"ip", "10.0.0.1"}, {"p", 8877}, {"r", role}, {"s", stat}, {"l", 0}, {"Id", id}};
}

inline json accountLoginReply(int stat = 0) {
  return {{"v", "1.2"}, {"s", stat}, {"server", serverWire(2, "二区 青丘", 2, 1)}};
}

class Stage {
 public:
  gametest::RuntimeWorld world;
  gametest::RecordingTransport& net = world.record();

  // The start scene, then the account login answered: the login screen is up and running.
  void openLoginScreen(const json& reply = accountLoginReply()) {
    net.answerNext(gametest::Answer::reply(reply));
    StartScene::new_();
    world.step();  // the reply opens the login scene
    world.step();  // which replaces the running scene
  }

  eng::ui::Widget* login(const std::string& name) {
    return LoginScene::widget() ? LoginScene::widget()->findOptional(name) : nullptr;
  }

  // A tap at the middle of the widget, as a finger would.
  void tap(eng::ui::Widget* w) {
    ASSERT_NE(w, nullptr);
    eng::Rect box = w->getWorldBoundingBox();
    world.tap({box.midX(), box.midY()});
  }

  size_t sentCount() const { return net.sent().size(); }
};

}  // namespace logintest
