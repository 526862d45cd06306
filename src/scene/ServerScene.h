// The server-list overlay on the login scene: the current server and every server two to a row;
// choosing one makes it the server every request names.
#pragma once

#include <nlohmann/json.hpp>

#include "engine/node/Scene.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"

class ServerScene : public eng::Layer {
 public:
  static constexpr const char* kLayoutFile = "server_list.json";
  static constexpr int kZOrder = 10;

  // Puts the overlay on the current scene (Data.mScene).
  static eng::Ptr<ServerScene> new_();
  // Chooses a server of Data.ServerList (or the current one again) and closes the overlay. An id
  // that neither names changes nothing.
  static void ChangeServer(int id);
  // The overlay now up, or null.
  static ServerScene* current();

  // A status picture placed after a server name: 25 per character of the name plus 40, less the
  // picture's width, from the label's x; 2 above the label.
  static void placeStat(const eng::ui::Text& label, eng::ui::ImageView& stat);

  ~ServerScene() override;

  eng::Ptr<eng::ui::Widget> m_widget;

 private:
  void init();
  void fillList();
};
