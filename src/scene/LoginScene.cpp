// The login scene.
#include "scene/LoginScene.h"

#include "common/PlatformBridge.h"
#include "common/ToolFuncs/AudioMgr.h"
#include "common/common.h"
#include "conf/Constant.h"
#include "engine/director/Director.h"
#include "engine/layout/LayoutCache.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "lib/Data.h"
#include "lib/LoadAsync.h"
#include "scene/ServerScene.h"
#include "socket/Command.h"
#include "socket/socketInit.h"

using nlohmann::json;

namespace {

// The login scene last built: its layout and the four buttons the refreshes act on.
struct Module {
  // This reference keeps the layout alive after its scene has gone, and with it the buttons the
  // raw pointers below refer to. They stay usable until the next login scene replaces them.
  eng::Ptr<eng::ui::Widget> m_widget;
  eng::ui::Button* Button_login = nullptr;
  eng::ui::Button* Button_loginout = nullptr;
  eng::ui::Button* Button_visitorLogin = nullptr;
  eng::ui::Button* Button_go = nullptr;
};

// One instance for the whole run, which lets the static refreshes work without a LoginScene in
// hand.
Module& module() {
  static Module m;
  return m;
}

// True for 1 and 1.0 only; a missing key, the string "1" and the boolean true all count as not
// one.
bool isOne(const json& record, const char* key) {
  if (!record.is_object()) return false;
  auto it = record.find(key);
  return it != record.end() && it->is_number() && it->get<double>() == 1;
}

// Runs fn only when the touch ends on the widget as Ended; the other touch events are ignored. The
// listener owns fn, so callers may pass temporary lambdas.
void onRelease(eng::ui::Widget* w, std::function<void()> fn) {
  w->addTouchEventListener([fn = std::move(fn)](eng::ui::Widget*, eng::ui::TouchEventType type) {
    if (type == eng::ui::TouchEventType::Ended) fn();
  });
}

// Each field is sent only when sdkList holds its source, so without one p is an empty object. The
// reply is stored before the overlay is built, because the overlay draws its rows from
// Data::ServerList.
void askServerList() {
  json p = json::object();
  const json& sdk = Data::sdkList;
  if (sdk.is_object() && sdk.contains("channel")) p["chan"] = sdk["channel"];
  if (sdk.is_object() && sdk.contains("puid")) p["ptid"] = sdk["puid"];
  socketInit::new_({{"c", Command::ServerList}, {"p", p}}, [](const json& reply) {
    Data::setServerList(reply);
    ServerScene::new_();
  });
}

}  // namespace

eng::ui::Widget* LoginScene::widget() { return module().m_widget.get(); }

// A Stat of 2 gives "res/resource/images/ui/login/icon_font2.png". A Stat of 2.0 is not an integer
// in JSON terms and gives "", which callers take as the sign to hide the picture.
std::string LoginScene::statImage(const json& server) {
  if (!server.is_object()) return "";
  auto it = server.find("Stat");
  if (it == server.end() || !it->is_number_integer()) return "";
  return std::string(kStatImage) + std::to_string(it->get<int64_t>()) + ".png";
}

eng::Ptr<LoginScene> LoginScene::new_() {
  auto layer = eng::make<LoginScene>();
  auto scene = eng::Scene::create();
  scene->setName("LoginScene");
  layer->m_scene = scene.get();
  Data::mScene = scene;
  scene->addChild(layer);
  Data::status = Data::kStatusLogin;
  if (auto* director = eng::Director::getInstance()) {
    if (director->getRunningScene())
      director->replaceScene(scene);
    else
      director->runWithScene(scene);
  }
  layer->init();
  LoadAsync::load();
  AudioMgr::playMusic(kMusic);
  return layer;
}

// Fills the shared module first, because createServerInfo needs m_widget and createSprite needs
// the four button pointers as well. Calling createSprite before the lookups would act on the
// previous scene's buttons, or on null ones the first time.
void LoginScene::init() {
  Module& m = module();
  m.m_widget = eng::layout::LayoutCache::getInstance().widgetFromFile(std::string(Constant::WidgetFilePath) +
                                                                       kLayoutFile);
  if (!m.m_widget) m.m_widget = eng::ui::Widget::create();  // the lookups below report what is missing
  addChild(m.m_widget);
  eng::ui::Widget& w = *m.m_widget;
  w.find<eng::ui::ImageView>("Image_bg")->loadTexture(kBackground);
  w.find("Label_version")->setVisible(false);
  createServerInfo();

  auto* change = w.find("Label_change_server");
  change->setTouchEnabled(true);
  onRelease(change, askServerList);

  m.Button_login = w.find<eng::ui::Button>("Button_login");
  m.Button_loginout = w.find<eng::ui::Button>("Button_loginout");
  m.Button_visitorLogin = w.find<eng::ui::Button>("Button_visitorLogin");
  m.Button_go = w.find<eng::ui::Button>("Button_go");
  createSprite();
  // Go and visitor start the same request and differ only in when they show; createSprite never
  // leaves both visible.
  onRelease(m.Button_go, [] { Data::sendGameHttp(); });
  onRelease(m.Button_visitorLogin, [] { Data::sendGameHttp(); });
  onRelease(m.Button_login, [] { PlatformBridge::createLogin(); });
  onRelease(m.Button_loginout, [] {
    PlatformBridge::createLoginOut();
    if (!Data::sdkList.is_object()) Data::sdkList = json::object();
    // Cleared before the rebuild, since the new scene's createSprite reads it to decide between
    // the login and logout buttons.
    Data::sdkList["isLogin"] = 0;
    LoginScene::new_();
  });
}

// The Stat block runs first and the isLogin block has the last word on the visitor button. With
// Stat 1 and no login only the login button shows, centred; with another Stat the visitor button
// joins it; once isLogin is 1 only logout and go remain.
void LoginScene::createSprite() {
  Module& m = module();
  if (!m.m_widget) return;
  if (isOne(Data::LoadLoginList, "Stat")) {
    m.Button_visitorLogin->setVisible(false);
    m.Button_login->setPosition(pWinSize.width / 2, m.Button_go->getContentSize().height);
  } else {
    m.Button_visitorLogin->setVisible(true);
  }
  if (!isOne(Data::sdkList, "isLogin")) {
    m.Button_login->setVisible(true);
    m.Button_loginout->setVisible(false);
    m.Button_go->setVisible(false);
  } else {
    m.Button_loginout->setVisible(true);
    m.Button_go->setVisible(true);
    m.Button_login->setVisible(false);
    m.Button_visitorLogin->setVisible(false);
  }
}

void LoginScene::createServerInfo() {
  Module& m = module();
  if (!m.m_widget) return;
  // Without a stored server this is null, which hides the picture and blanks the name instead of
  // leaving the previous server on show.
  const json server = Data::LoadLoginList.is_object() ? Data::LoadLoginList.value("Server", json()) : json();
  auto* stat = m.m_widget->find<eng::ui::ImageView>("Image_stat");
  std::string picture = statImage(server);
  stat->setVisible(!picture.empty());
  if (!picture.empty()) stat->loadTexture(picture);
  std::string name;
  if (server.is_object())
    if (auto it = server.find("Name"); it != server.end() && it->is_string()) name = it->get<std::string>();
  m.m_widget->find<eng::ui::Text>("Label_server_name")->setString(name);
}
