// The rob records: the player's own robs or the robs against the player, newest first, with the
// result, the other player and the time; closing it reloads the robbing screen beneath.
#pragma once

#include <nlohmann/json.hpp>

#include "engine/node/Scene.h"
#include "engine/ui/Widget.h"

class TalismanRobRecord : public eng::Layer {
 public:
  static constexpr const char* kLayoutFile = "TalismanRobRecord.json";
  static constexpr int kOwnRobs = 1;
  static constexpr int kRobsAgainst = 2;

  // The screen filled from a reply of command 61; the caller adds it.
  static eng::Ptr<TalismanRobRecord> create(const nlohmann::json& reply);

  TalismanRobRecord();
  // Refills the list from a reply of command 61.
  bool init(const nlohmann::json& reply);
  void cleanup() override;

  eng::Ptr<eng::ui::Widget> m_widget;

 private:
  void ask(int ty);
  eng::Ptr<eng::ui::Widget> m_model;
  bool m_cleanedUp = false;
};
