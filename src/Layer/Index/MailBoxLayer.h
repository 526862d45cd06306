// The mailbox: the letters of Data::mailboxList as rows (title, sender, local date, read mark),
// the reading view with the body and up to four attachments, reading and claiming letters.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "engine/node/Scene.h"
#include "engine/ui/Widget.h"

class MailBoxLayer : public eng::Layer {
 public:
  static constexpr int kZ = 5;
  static constexpr int kRewardZ = 6;
  static constexpr const char* kLayoutFile = "mailbox.json";
  static constexpr const char* kName = "MailBoxLayer";
  static constexpr const char* kHeadUnread = "res/resource/images/ui/mailbox/head_bg1.png";
  static constexpr const char* kHeadRead = "res/resource/images/ui/mailbox/head_bg2.png";
  static constexpr const char* kRewardTitle = "获得物品";
  static constexpr double kRowDelaySeconds = 0.01;
  static constexpr double kOpenSeconds = 0.2;
  static constexpr int kAttachSlots = 4;

  // Opens the mailbox from Data::mailboxList on the running scene at z 5, replacing the one open
  // before, and shows the hub's drop-menu bar.
  static void new_();
  // A letter's sending date in local time, month-day-year without leading zeros.
  static std::string dateText(std::int64_t ctime);

  MailBoxLayer();
  // Opens the reading view on letter `index` (from 1).
  void createContentList(int index);

  eng::Ptr<eng::ui::Widget> m_widget;
  nlohmann::json m_mails;
  int m_openIndex = 0;  // the letter of the reading view

 private:
  const nlohmann::json* letterAt(int index) const;
  void addRow(int index);
  eng::ui::Widget* rowOf(int index);
  void rowTouched(int index);
  void hideContent();
  void claim();
  void close();
};
