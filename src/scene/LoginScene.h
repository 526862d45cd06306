// The login scene (game status 2): the chosen server, changing server, and entering the game as
// a visitor or with the phone account. Its refresh operations act on the login scene last built.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "engine/node/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Widget.h"

class LoginScene : public eng::Layer {
 public:
  static constexpr const char* kLayoutFile = "login.json";
  static constexpr const char* kBackground = "res/resource/images/ui/common/start_bg.jpg";
  static constexpr const char* kStatImage = "res/resource/images/ui/login/icon_font";
  static constexpr const char* kMusic = "Login";

  // Builds the login scene and shows it in place of the running scene.
  static eng::Ptr<LoginScene> new_();
  // The four buttons by the account-login reply's Stat and the phone side's isLogin.
  static void createSprite();
  // Draws the chosen server (Data.LoadLoginList.Server): status picture and name.
  static void createServerInfo();

  // The status picture of a server record, "" when it has no whole-number Stat.
  static std::string statImage(const nlohmann::json& server);

  // The layout of the login scene last built (null before any).
  static eng::ui::Widget* widget();
  eng::Scene* scene() const { return m_scene; }

 private:
  void init();

  eng::Scene* m_scene = nullptr;  // the scene that holds this layer
};
