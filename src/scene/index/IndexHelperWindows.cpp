// The hub's windows: the profile window with its rename panel, avatar picker, help, settings
// and gift code, and the silver and stamina purchase windows.
#include <algorithm>
#include <charconv>
#include <memory>

#include "Layer/Index/GuideLayer.h"
#include "common/GameMgr.h"
#include "common/PlayerMgr.h"
#include "common/ToolFuncs/AudioMgr.h"
#include "common/ToolFuncs/UIHelper.h"
#include "common/common.h"
#include "conf/BuyGold.h"
#include "conf/Exp.h"
#include "conf/VIP.h"
#include "engine/actions/Actions.h"
#include "engine/layout/LayoutCache.h"
#include "engine/node/Scene.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"
#include "lib/Data.h"
#include "lib/FileHelper.h"
#include "lib/SendHelper.h"
#include "lib/print.h"
#include "scene/IndexScene.h"
#include "scene/index/IndexHelper.h"
#include "socket/Command.h"
#include "socket/socketInit.h"

using nlohmann::json;
using eng::ui::TouchEventType;
using eng::ui::Widget;

namespace IndexHelper {

namespace {

constexpr const char* kUserWindow = "res/resource/userWindow.json";
constexpr const char* kHelpLayout = "res/resource/userWindow_help.json";
constexpr const char* kSetLayout = "res/resource/userWindow_set.json";
constexpr const char* kCodeLayout = "res/resource/exchange_code.json";
constexpr const char* kGoldLayout = "res/resource/exchange_gold.json";
constexpr const char* kPowerLayout = "res/resource/exchange_power.json";
constexpr const char* kIconOpen = "res/resource/images/ui/userWindow/set/icon_open.png";
constexpr const char* kIconClose = "res/resource/images/ui/userWindow/set/icon_close.png";
constexpr const char* kNameTip = "请为您的战队取一个霸气的名字";
constexpr const char* kBadName = "请输入正确的名称";
// The mode in which the player must end up with a name: the rename panel opens at once, will not
// close while the stored name is empty, and its closing leads on to the guide.
constexpr int kNamingMode = 2;
constexpr int kStaminaPrice = 50;

// The silver window: it holds its caller's completion only while it is in a tree, so a
// completion that holds the caller never keeps the two alive together.
class SilverWindow : public eng::Layer {
 public:
  // Shared between the layer and the button handlers, so a reply that arrives after the window has
  // gone can still look at it and find it empty.
  std::shared_ptr<std::function<void()>> done = std::make_shared<std::function<void()>>();
  // Empties the shared function without dropping the pointer, so every holder of done sees that
  // the completion is gone. A reply to a purchase whose window was closed meanwhile therefore runs
  // no completion.
  void cleanup() override {
    *done = nullptr;
    eng::Layer::cleanup();
  }
};

// Loads a layout through the cache. When that yields nothing, an empty widget takes its place, so
// callers can add children and look up names without a null check; the lookups then simply find
// nothing.
eng::Ptr<Widget> layout(const char* file) {
  auto w = eng::layout::LayoutCache::getInstance().widgetFromFile(file);
  return w ? w : Widget::create();
}

// Calls fn when a touch on the widget ends, and ignores the other touch phases. A null widget is
// skipped, which lets callers wire buttons that a layout may lack.
void onEnd(Widget* w, std::function<void()> fn) {
  if (!w) return;
  w->addTouchEventListener([fn = std::move(fn)](Widget*, TouchEventType type) {
    if (type == TouchEventType::Ended) fn();
  });
}

// Looks the child up by name and passes it on to the overload above, so a missing root or child
// wires nothing.
void onEnd(Widget* root, const char* name, std::function<void()> fn) {
  onEnd(root ? root->findOptional(name) : nullptr, std::move(fn));
}

void setText(Widget* root, const char* name, const std::string& text) {
  if (auto* t = root ? root->findOptional<eng::ui::Text>(name) : nullptr) t->setString(text);
}

// Reads a text field of the player record. A record that is not an object, an absent key or a
// value of another type all give an empty string, which the rename code takes as "no name yet".
std::string userText(const char* key) {
  const json& v = Data::userList.is_object() ? Data::userList.value(key, json()) : json();
  return v.is_string() ? v.get<std::string>() : "";
}

void send(int command, json p, socketInit::Callback onReply) {
  socketInit::new_({{"c", command}, {"p", std::move(p)}}, std::move(onReply));
}

// "Label_team_exp": Exp / needed, or the top level's text where the table needs -1.
std::string expText() {
  // The row is chosen by the player's level, taken as 1 when the record has none. With Exp 120 and
  // a row needing 300 the label reads "120/300"; a missing row or a need of 0 or less gives the
  // top-level text.
  const conf::ExpRow* row = conf::Exp::row(static_cast<int>(Data::userInt("Level", 1)));
  if (!row || row->Exp <= 0) return kMaxLevelText;
  return std::to_string(Data::userInt("Exp")) + "/" + std::to_string(row->Exp);
}

// The profile window is still the hub's open one (a reply may come after it closed).
bool windowOpen(const Widget* window) {
  // Compares the root widget and not just the hub, so a profile window that was closed and opened
  // again does not count as the one that sent the request.
  IndexScene* hub = IndexScene::live();
  return hub && hub->m_headRoot.get() == window;
}

// Removes the layer and clears both hub pointers together. windowOpen and createUserWindowHead
// judge by m_headRoot, so leaving it set would make a closed window look open.
void closeWindow() {
  IndexScene* hub = IndexScene::live();
  if (!hub || !hub->m_headWindow) return;
  hub->m_headWindow->removeFromParent();
  hub->m_headWindow = nullptr;
  hub->m_headRoot = nullptr;
}

// Asks the server for a name and writes it into the text field. The window is held by a counted
// pointer until the reply, so comparing it with the hub's open window stays valid even if it was
// closed in between.
void fillRandomName(Widget* window) {
  eng::Ptr<Widget> keep(window);
  send(Command::RandomName, json::object(), [keep](const json& reply) {
    if (!windowOpen(keep.get())) return;
    if (auto* field = keep->findOptional<eng::ui::TextField>("TextField_1"))
      if (reply.is_object() && reply.value("Name", json()).is_string()) field->setString(reply["Name"].get<std::string>());
  });
}

// Wires the rename panel for both uses: an optional rename opened from the button, and the forced
// naming of mode 2. The handlers take raw pointers to widgets inside the window; the one that
// waits for a reply also holds the window itself.
void wireRenamePanel(Widget* window, int mode) {
  Widget* panel = window->findOptional("Panel_change_name");
  if (!panel) return;
  // In the naming mode the stored name decides, not the text in the field: typing a name without
  // confirming it still brings up the tip and leaves the panel open.
  auto closePanel = [panel, mode] {
    if (mode == kNamingMode && userText("Name").empty()) {
      UIHelper::showAlertBar(kNameTip);
      return;
    }
    panel->setVisible(false);
    // Guide step 15 follows the naming, whether the panel is closed here with a name already
    // stored or through a confirmed rename below.
    if (mode == kNamingMode) GuideLayer::new_(15);
  };
  onEnd(panel, closePanel);
  onEnd(panel, "Button_cancel", closePanel);
  onEnd(window, "Button_change_name", [panel] { panel->setVisible(true); });
  if (mode == kNamingMode) panel->setVisible(true);
  auto* field = panel->findOptional<eng::ui::TextField>("TextField_1");
  if (field) field->setString(userText("Name"));
  // A player without a name gets a suggestion straight away; Button_1 asks for another one.
  if (userText("Name").empty()) fillRandomName(window);
  onEnd(panel, "Button_1", [window] { fillRandomName(window); });
  onEnd(panel, "Button_ok", [window, panel, field, mode] {
    eng::Ptr<Widget> keep(window);
    std::string name = field ? field->getString() : "";
    // Every space goes, inside the name as well as at its ends: " A B " becomes "AB", and a name
    // of spaces alone becomes empty and is refused before anything is sent.
    name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
    if (name.empty()) {
      UIHelper::showAlertBar(kBadName);
      return;
    }
    // The current head id travels with the new name, just as change_head sends the current name
    // with the new head id.
    send(Command::UpdateProfile, {{"Name", name}, {"HeadId", Data::userInt("HeadId")}}, [keep, panel, mode](const json& reply) {
      Data::setUserList(reply);
      IndexScene::updateUserData();
      // The record and the hub are updated before this check, so a rename counts even if the
      // window was closed while waiting; only the widgets of a closed window are left alone.
      if (!windowOpen(keep.get())) return;
      setText(keep.get(), "Label_name", userText("Name"));
      panel->setVisible(false);
      if (mode == kNamingMode) {
        closeWindow();
        GuideLayer::new_(15);
      }
    });
  });
}

}  // namespace

// Builds the profile window, replacing one that is still open. The hub's pointers are set before
// any handler is wired, because the reply handlers and createUserWindowHead find the window
// through them.
void openHeadLayer(int mode) {
  IndexScene* hub = IndexScene::live();
  if (!hub) return;
  // Only one profile window exists at a time; its pointers are overwritten below, so the old layer
  // has to leave the tree here.
  if (hub->m_headWindow) hub->m_headWindow->removeFromParent();
  auto layer = eng::Layer::create();
  layer->setName("HeadLayer");
  layer->setTag(mode);
  auto window = layout(kUserWindow);
  layer->addChild(window);
  hub->scene()->addChild(layer, IndexScene::kHeadLayerZ);
  hub->m_headWindow = layer;
  hub->m_headRoot = window;
  hub->m_headMode = mode;

  onEnd(window.get(), "Button_close", closeWindow);
  onEnd(window.get(), closeWindow);  // the backdrop "Panel_all"
  setText(window.get(), "Label_name", userText("Name"));
  setText(window.get(), "Label_team_level", std::to_string(Data::userInt("Level")));
  setText(window.get(), "Label_team_exp", expText());
  setText(window.get(), "Label_level", std::to_string(Data::userInt("HLevel_max")));
  setText(window.get(), "Label_uid", std::to_string(Data::userInt("UId")));
  wireRenamePanel(window.get(), mode);
  const json& guide = Data::GuideList.is_object() ? Data::GuideList.value("Guide", json()) : json();
  // The json() defaults make a missing Type or Done null, which equals neither number. The guide
  // request goes out only for type 1 with step 10 done.
  if (guide.is_object() && guide.value("Type", json()) == 1 && guide.value("Done", json()) == 10)
    SendHelper::createGuide(1, 14);
  Widget* root = window.get();
  onEnd(root, "Button_help", [root] { createHelpLayer(root); });
  onEnd(root, "Button_set", [root] { createSetLayer(root); });
  onEnd(root, "Button_change_head_touch", [root] { change_head(root); });
  createUserWindowHead();
}

// Redraws the avatar in the open profile window and does nothing when none is open. It takes no
// window argument, so the reply in change_head can call it again after the head id has changed.
void createUserWindowHead() {
  IndexScene* hub = IndexScene::live();
  Widget* window = hub ? hub->m_headRoot.get() : nullptr;
  Widget* bg = window ? window->findOptional("Image_head_bg") : nullptr;
  if (!bg) return;
  // The previous avatar goes first, otherwise each change would stack another one on the frame.
  bg->removeChildByName("HeroHead");
  auto head = createHeroHead();
  // The avatar is centred on its origin, so half the frame's size puts it in the middle: a frame
  // of 100 by 100 gives (50, 50).
  eng::Size size = bg->getContentSize();
  head->setPosition(size.width / 2, size.height / 2);
  head->setScale(1.2);
  bg->addChild(head, 1);
}

// Opens the avatar picker that is already part of the profile layout and wires its choices.
// Picking one sends the new id; the picker closes only once the reply has been stored.
void change_head(Widget* window) {
  Widget* panel = window ? window->findOptional("Panel_change_head") : nullptr;
  if (!panel) return;
  panel->setVisible(true);
  onEnd(panel, [panel] { panel->setVisible(false); });
  onEnd(panel, "Button_head_close", [panel] { panel->setVisible(false); });
  for (const char* prefix : {"Panel_change_head", "Panel_change_head_hero"})
    for (int p = 1; p <= 100; ++p) {
      // Groups are found by numbered names, for example "Panel_change_head3" or
      // "Panel_change_head_hero3". Gaps in the numbering are skipped rather than ending the
      // search, so the layout need not number them without holes.
      Widget* group = panel->findOptional(std::string(prefix) + std::to_string(p));
      if (!group) continue;
      for (int b = 1; b <= 5; ++b) {
        Widget* choice = group->findOptional("Button_change_head" + std::to_string(b));
        if (!choice) continue;
        // The layout carries the head id in the button's tag, so a new choice needs no change here
        // as long as its tag is the id and its name fits the pattern.
        int headId = choice->getTag();
        onEnd(choice, [window, panel, headId] {
          eng::Ptr<Widget> keep(window);
          GameMgr::getInstance().showWaitingLayer(true);
          send(Command::UpdateProfile, {{"HeadId", headId}, {"Name", userText("Name")}}, [keep, panel](const json& reply) {
            Data::setUserList(reply);
            IndexScene::updateUserData();
            GameMgr::getInstance().showWaitingLayer(false);
            // The waiting layer is taken down above this check, so closing the window during the
            // request cannot leave it on the screen.
            if (!windowOpen(keep.get())) return;
            createUserWindowHead();
            panel->setVisible(false);
          });
        });
      }
    }
}

void createHelpLayer(Widget* window) {
  if (!window) return;
  auto help = layout(kHelpLayout);
  window->addChild(help, kPanelZ);
  Widget* panel = help->findOptional("Panel_help");
  // If the layout has no "Panel_help", its root stands in, so that touching the panel still hides
  // it.
  if (!panel) panel = help.get();
  panel->setVisible(true);
  onEnd(panel, [panel] { panel->setVisible(false); });
  onEnd(panel, "Button_help_close", [panel] { panel->setVisible(false); });
}

// Adds the settings panel over the profile window, shows the stored sound state and wires the
// controls. Closing removes the panel from the tree, so the next opening reads the state afresh.
void createSetLayer(Widget* window) {
  if (!window) return;
  auto set = layout(kSetLayout);
  set->setName("userWindow_set");
  window->addChild(set, kPanelZ);
  Widget* setRoot = set.get();
  auto close = [setRoot] { setRoot->removeFromParent(); };
  onEnd(setRoot, close);  // "Panel_set"
  onEnd(setRoot, "Button_close", close);
  onEnd(setRoot, "Button_exchange_code", [setRoot] { createExchangeCode(setRoot); });

  auto* musicIcon = setRoot->findOptional<eng::ui::ImageView>("Image_music");
  auto* audioIcon = setRoot->findOptional<eng::ui::ImageView>("Image_audio");
  auto* musicSlider = setRoot->findOptional<eng::ui::Slider>("Slider_music");
  auto* audioSlider = setRoot->findOptional<eng::ui::Slider>("Slider_audio");
  if (musicIcon) musicIcon->loadTexture(AudioMgr::getSilence() ? kIconClose : kIconOpen);
  if (audioIcon) audioIcon->loadTexture(AudioMgr::getSilenceAudio() ? kIconClose : kIconOpen);
  // Reads a volume from the saved configuration, falling back when the configuration is no object
  // or the entry is missing or not a number.
  auto vol = [](const char* key, double fallback) {
    const json& v = FileHelper::Config.is_object() ? FileHelper::Config.value(key, json()) : json();
    return v.is_number() ? v.get<double>() : fallback;
  };
  // Stored volumes are fractions and the slider works in percent. Rounding matters: 0.29 * 100
  // falls just below 29 in floating point, and a plain cast would show 28.
  if (musicSlider) musicSlider->setPercent(static_cast<int>(std::lround(vol("MusicVol", 0.5) * 100)));
  if (audioSlider) audioSlider->setPercent(static_cast<int>(std::lround(vol("AudioVol", 1) * 100)));
  // The current silence state decides the direction: silent music resumes under the open icon,
  // playing music pauses under the closed one. The slider keeps its place.
  onEnd(setRoot, "Button_music", [musicIcon] {
    if (AudioMgr::getSilence()) {
      if (musicIcon) musicIcon->loadTexture(kIconOpen);
      AudioMgr::resumeMusic();
    } else {
      if (musicIcon) musicIcon->loadTexture(kIconClose);
      AudioMgr::pauseMusic();
    }
    FileHelper::setMusic();
  });
  // Works like the music button but also moves the slider to the end that matches: 100 when
  // effects come back at full volume, 0 when they stop.
  onEnd(setRoot, "Button_audio", [audioIcon, audioSlider] {
    if (AudioMgr::getSilenceAudio()) {
      if (audioIcon) audioIcon->loadTexture(kIconOpen);
      AudioMgr::resumeAllEffects(1.0);
      if (audioSlider) audioSlider->setPercent(100);
    } else {
      if (audioIcon) audioIcon->loadTexture(kIconClose);
      AudioMgr::stopAllEffects();
      if (audioSlider) audioSlider->setPercent(0);
    }
    FileHelper::setMusic();
  });
  if (musicSlider)
    musicSlider->addEventListener([](eng::ui::Slider* s, eng::ui::Slider::EventType) {
      // A percentage becomes a fraction of at most 1, so 35 gives 0.35. The setting is saved on
      // each slider event, not when the panel closes.
      AudioMgr::setMusicVolume(std::min(s->getPercent() / 100.0, 1.0));
      FileHelper::setMusic();
    });
  if (audioSlider)
    audioSlider->addEventListener([](eng::ui::Slider* s, eng::ui::Slider::EventType) {
      AudioMgr::setEffectsVolume(std::min(s->getPercent() / 100.0, 1.0));
      FileHelper::setMusic();
    });
}

// Works entry by entry, so a bad one costs only itself: "1|501|0|20,1|x|0|5" gives one entry with
// Id 501 and Num 20, and the second is logged and skipped. Fields 0 and 2 are not read.
json parseRewardText(const std::string& text) {
  json list = json::array();
  auto whole = [](const std::string& s) -> std::optional<std::int64_t> {
    std::int64_t v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The parse must use up the whole field, so "12a" is refused, and so are an empty field, a
    // number too large for 64 bits, and zero or less.
    if (ec != std::errc() || end != s.data() + s.size() || v <= 0) return std::nullopt;
    return v;
  };
  for (const std::string& entry : string_split(text, ",")) {
    std::vector<std::string> fields = string_split(entry, "|");
    // The field count is checked before indexing; a short entry gives no id and falls into the
    // skip below.
    auto id = fields.size() >= 4 ? whole(fields[1]) : std::nullopt;
    auto num = fields.size() >= 4 ? whole(fields[3]) : std::nullopt;
    if (!id || !num) {
      print("gift-code reward \"" + entry + "\" is not kind|id|0|count with a whole id and count: skipped");
      continue;
    }
    list.push_back({{"Id", *id}, {"Num", *num}});
  }
  return list;
}

// Opens the gift-code panel over the settings panel. The reply handler touches no widget of the
// panel, so the player may close it while the request is under way and still get the reward.
void createExchangeCode(Widget* setWindow) {
  if (!setWindow) return;
  auto code = layout(kCodeLayout);
  code->setName("exchange_code");
  setWindow->addChild(code, kPanelZ);
  Widget* root = code.get();
  onEnd(root, [root] { root->removeFromParent(); });  // "Panel_bg"
  // Turns by 140 degrees a second without end, one full turn in about 2.6 seconds.
  if (Widget* turning = root->findOptional("Image_xz"))
    turning->runAction(eng::RepeatForever::create(eng::RotateBy::create(1, 140)));
  onEnd(root, "Button_ok", [root] {
    auto* field = root->findOptional<eng::ui::TextField>("TextField_code");
    send(Command::RedeemCode, {{"c", field ? field->getString() : ""}}, [](const json& reply) {
      // A reply without a "rewards" text becomes an empty string here, so parseRewardText is given
      // a string whatever came back.
      const json& text = reply.is_object() ? reply.value("rewards", json()) : json();
      json list = parseRewardText(text.is_string() ? text.get<std::string>() : "");
      PlayerMgr::getInstance().addReward(list);
      IndexScene::updateInfo();
      // The reward is already booked and the hub refreshed by now; without a scene or any usable
      // entry only the popup is left out.
      if (!Data::mScene || list.empty()) return;
      if (auto popup = UIHelper::createRewardAlert(list)) Data::mScene->addChild(popup, kRewardPopupZ);
    });
  });
}

// ---- purchases ----

void exchange_gold(eng::Node* parent, std::function<void()> callback) {
  // Shows one purchase step: purchases left today, its cost and what it gives. A completed
  // purchase replaces the window with a fresh one, because the next step can have other numbers.
  if (!parent) return;
  auto layer = eng::make<SilverWindow>();
  layer->setName("exchange_gold");
  auto window = layout(kGoldLayout);
  layer->addChild(window);
  parent->addChild(layer, kWindowZ);
  int made = static_cast<int>(Data::userInt("GoldNum"));
  int limit = conf::VIP::dailyLimit(static_cast<int>(Data::userInt("Vip")), "JuBaoPen");
  const conf::LadderRow& row = conf::BuyGold::nextPurchase(made);
  // Purchases left over the daily limit: 3 made out of 10 shows "7/10".
  setText(window.get(), "Label_last_times", std::to_string(limit - made) + "/" + std::to_string(limit));
  setText(window.get(), "Label_exchange_gold", std::to_string(row.Cost));
  setText(window.get(), "Label_exchange_silver", std::to_string(row.Get));
  Widget* w = window.get();
  eng::Layer* l = layer.get();
  auto close = [l] { l->removeFromParent(); };
  onEnd(w, close);  // "Panel_bg"
  onEnd(w, "Button_close", close);
  // The handlers below take this shared pointer and not the callback itself, so clearing it in one
  // place forgets the completion for all of them.
  auto done = layer->done;
  *done = std::move(callback);
  for (const char* name : {"Button_ok", "Button_ok2"}) {
    Widget* button = w->findOptional(name);
    if (!button) continue;
    // A button tagged 2 sends type 2; any other tag counts as type 1.
    int ty = button->getTag() == 2 ? 2 : 1;
    // The cost is copied into the handler, so the request carries the very number the label
    // showed.
    onEnd(button, [l, parent, done, ty, cost = row.Cost] {
      // Held by the request until its reply, not by the window's own tree.
      eng::Ptr<eng::Layer> keep(l);
      eng::Ptr<eng::Node> keepParent(parent);
      send(Command::BuySilver, {{"num", cost}, {"ty", ty}}, [keep, keepParent, done](const json& reply) {
        // The old balance must be read before setUserList stores the new one, or the difference
        // shown would be 0. Going from 1000 to 1500 shows 500; a reply without a numeric Gold also
        // shows 0.
        std::int64_t before = Data::userInt("Gold");
        std::int64_t after = reply.is_object() && reply.value("Gold", json()).is_number() ? reply["Gold"].get<std::int64_t>() : before;
        // Taken before the window goes: its removal forgets the completion.
        std::function<void()> once = std::move(*done);
        *done = nullptr;
        UIHelper::showAlertBar("获得" + std::to_string(after - before) + "银币");
        Data::setUserList(reply);
        IndexScene::updateInfo();
        // A window closed meanwhile, or a hub gone, gets no new window.
        if (keep->getParent() && keep->isRunning()) {
          keep->removeFromParent();
          // The new window gets no callback, so the caller's completion belongs to the first
          // successful purchase and does not run again for later ones.
          exchange_gold(keepParent.get());
        }
        // Runs last, after the record, the hub and the new window are in place, so the completion
        // sees the state after the purchase.
        if (once) once();
      });
    });
  }
}

// Shows the stamina purchase. Unlike the silver window it is not opened again after a purchase and
// has no completion for a caller.
void exchange_power(eng::Node* parent) {
  if (!parent) return;
  auto layer = eng::Layer::create();
  layer->setName("exchange_power");
  auto window = layout(kPowerLayout);
  layer->addChild(window);
  parent->addChild(layer, kWindowZ);
  setText(window.get(), "Label_Yb", std::to_string(Data::userInt("PowerCost")) + "元宝");
  Widget* w = window.get();
  eng::Layer* l = layer.get();
  auto close = [l] { l->removeFromParent(); };
  onEnd(w, close);  // "Panel_bg"
  onEnd(w, "Button_back", close);
  onEnd(w, "Button_ok", [l] {
    // The request holds the layer until its reply, so asking for its parent below stays valid
    // after the player has closed the window.
    eng::Ptr<eng::Layer> keep(l);
    send(Command::BuyStamina, {{"num", kStaminaPrice}}, [keep](const json& reply) {
      Data::setUserList(reply);
      // No parent means the window was closed while waiting; the bought stamina is stored and
      // shown on the hub all the same.
      if (keep->getParent()) keep->removeFromParent();
      IndexScene::updateInfo();
    });
  });
}

}  // namespace IndexHelper
