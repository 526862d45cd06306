// The server-list overlay.
#include "scene/ServerScene.h"

#include <optional>
#include <string>

#include "common/common.h"
#include "conf/Constant.h"
#include "engine/base/Log.h"
#include "engine/layout/LayoutCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "lib/Data.h"
#include "scene/LoginScene.h"

using nlohmann::json;

namespace {

// The overlay now up; it clears itself when it goes.
ServerScene* g_current = nullptr;

// Only a JSON integer counts: 3 gives 3, while 3.0, "3" and a missing Id give nullopt.
std::optional<int> idOf(const json& server) {
  if (!server.is_object()) return std::nullopt;
  auto it = server.find("Id");
  if (it == server.end() || !it->is_number_integer()) return std::nullopt;
  return static_cast<int>(it->get<int64_t>());
}

std::string nameOf(const json& server) {
  if (!server.is_object()) return "";
  auto it = server.find("Name");
  return it != server.end() && it->is_string() ? it->get<std::string>() : "";
}

// True only when IsRole is present and zero. A missing IsRole is not a no, so the role mark then
// stays as the layout has it.
bool hasNoRole(const json& server) {
  if (!server.is_object()) return false;
  auto it = server.find("IsRole");
  return it != server.end() && it->is_number() && it->get<double>() == 0;
}

// One server drawn into a button: name, status picture, role mark, and choosing it on release.
void fillServer(eng::ui::Widget& button, const json& server, const char* nameLabel, const char* statImage,
                const char* roleImage) {
  auto* label = button.find<eng::ui::Text>(nameLabel);
  label->setString(nameOf(server));
  auto* stat = button.find<eng::ui::ImageView>(statImage);
  std::string picture = LoginScene::statImage(server);
  stat->setVisible(!picture.empty());
  if (!picture.empty()) stat->loadTexture(picture);
  // Placed last because the position depends on the label's text and the picture's size, both set
  // just above.
  ServerScene::placeStat(*label, *stat);
  if (hasNoRole(server)) button.find(roleImage)->setVisible(false);
  // The listener keeps the id by value, so it does not depend on the JSON record, which may be
  // replaced while the overlay is up.
  std::optional<int> id = idOf(server);
  button.addTouchEventListener([id](eng::ui::Widget*, eng::ui::TouchEventType type) {
    if (type != eng::ui::TouchEventType::Ended) return;
    if (id)
      ServerScene::ChangeServer(*id);
    else
      eng::log::warn("a server without an id cannot be chosen");
  });
}

}  // namespace

ServerScene* ServerScene::current() { return g_current; }

ServerScene::~ServerScene() {
  // A newer overlay may already have taken g_current, and an older one dying late must not clear
  // it.
  if (g_current == this) g_current = nullptr;
}

// Allows 25 points a character plus a gap of 40, less the picture's width. With the label at x
// 100, 4 characters and a picture 30 wide, x is 100 + 100 + 40 - 30 = 210.
void ServerScene::placeStat(const eng::ui::Text& label, eng::ui::ImageView& stat) {
  double chars = utfstrlen(label.getString());
  stat.setPosition(label.getPositionX() + 25 * chars + 40 - stat.getContentSize().width, label.getPositionY() + 2);
}

eng::Ptr<ServerScene> ServerScene::new_() {
  auto overlay = eng::make<ServerScene>();
  overlay->init();
  // The old overlay goes before g_current is reassigned, since afterwards nothing here would point
  // to it. If there is no Data::mScene, only the returned pointer holds the new overlay.
  if (g_current) g_current->removeFromParent();
  g_current = overlay.get();
  if (Data::mScene) Data::mScene->addChild(overlay, kZOrder);
  return overlay;
}

void ServerScene::init() {
  m_widget = eng::layout::LayoutCache::getInstance().widgetFromFile(std::string(Constant::WidgetFilePath) +
                                                                     kLayoutFile);
  if (!m_widget) m_widget = eng::ui::Widget::create();  // the lookups below report what is missing
  addChild(m_widget);
  const json current = Data::LoadLoginList.is_object() ? Data::LoadLoginList.value("Server", json()) : json();
  fillServer(*m_widget->find("Button_change"), current, "Label_server_name", "Image_server_stat",
             "Image_server_role");
  fillList();
}

// With no list, or an empty one, the overlay shows just the current server in Button_change.
void ServerScene::fillList() {
  if (!Data::ServerList.is_array() || Data::ServerList.empty()) return;
  auto* list = m_widget->find<eng::ui::ListView>("ListView");
  auto* templ = m_widget->find("Panel_content");
  eng::Ptr<eng::ui::Widget> row;
  const size_t count = Data::ServerList.size();
  // Counts from 1 and puts two servers in a row: an odd k clones a new row, an even k fills the
  // second button of the row before. Five servers give rows named 1, 3 and 5, and the last one
  // hides its empty second button.
  for (size_t k = 1; k <= count; ++k) {
    const json& server = Data::ServerList[k - 1];
    if (k % 2 == 1) {
      row = templ->clone();
      row->setName(std::to_string(k));
      row->setVisible(true);
      list->pushBackCustomItem(row);
    }
    auto* button = row->find(k % 2 == 1 ? "Button_content1" : "Button_content2");
    fillServer(*button, server, "Label_content_name", "Image_content_stat", "Image_content_role");
  }
  if (count % 2 == 1) row->find("Button_content2")->setVisible(false);
}

// The first entry with the id wins, and entries without an id never match. An unknown id returns
// before anything is written, so the overlay stays up and the old choice stands.
void ServerScene::ChangeServer(int id) {
  std::optional<json> chosen;
  if (Data::ServerList.is_array())
    for (const auto& server : Data::ServerList)
      if (idOf(server) == id) {
        chosen = server;
        break;
      }
  // Choosing the current server again keeps it, also when the list does not hold it.
  const json current = Data::LoadLoginList.is_object() ? Data::LoadLoginList.value("Server", json()) : json();
  if (!chosen && idOf(current) == id) chosen = current;
  if (!chosen) {
    eng::log::warn("server " + std::to_string(id) + " is not in the server list; nothing changes");
    return;
  }
  Data::ServerId = id;
  if (!Data::LoadLoginList.is_object()) Data::LoadLoginList = json::object();
  Data::LoadLoginList["Server"] = *chosen;
  // Redraws from LoadLoginList, so it has to follow the assignment above.
  LoginScene::createServerInfo();
  if (ServerScene* overlay = g_current) {
    // Cleared before the removal, which may destroy the overlay; from here on current() no longer
    // returns it.
    g_current = nullptr;
    overlay->removeFromParent();
  }
}
