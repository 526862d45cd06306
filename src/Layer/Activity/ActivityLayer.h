// What both activity screens share: the list of activities on the left, the entry cells with
// their reward slots and claim button, and the claim itself. The entries are the manager's own
// list, so a claim is seen by both.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "common/DataParser.h"
#include "engine/node/Scene.h"
#include "engine/ui/Widget.h"

class ActivityLayer : public eng::Layer {
 public:
  static constexpr int kRewardSlots = 4;
  static constexpr int kBriefZ = 100;
  static constexpr int kNotDue = 0, kReady = 1, kClaimed = 2;
  static constexpr const char* kReceivedImage = "res/resource/images/PicText/text_received.png";

  ActivityLayer(const char* widgetPath, int type);
  // Stores the entries and runs the kind's reload.
  void init(std::vector<DataParser::ActivityStep>* entries);
  void onExit() override;

  virtual void reload() = 0;
  void reloadEventList();
  void rewardOnTouched(eng::ui::Widget* slot);
  void receiveBtnOnTouched(eng::ui::Widget* button);
  virtual void reloadAfterReceive(const nlohmann::json& reply);
  // Fills an entry cell from the entry at that index (from 1).
  virtual void reloadRewardCell(eng::ui::Widget* cell, int entryIndex) = 0;

  std::vector<DataParser::ActivityStep>* m_eventInfo = nullptr;
  int m_eventType = 0;
  int m_curEventIdx = 0;  // the entry claimed last, from 1
  const char* WIDGET_PATH;
  eng::Ptr<eng::ui::Widget> m_widget;
  eng::Ptr<eng::ui::Widget> m_eventCell;
  eng::Ptr<eng::ui::Widget> m_modelCell;

 protected:
  // The shared part of a cell: condition, reward slots (count shown by showCount), button or tip.
  void fillCell(eng::ui::Widget* cell, int entryIndex, const std::string& condition, const char* unableImage,
                bool levelStyleCount);
  const DataParser::ActivityStep* entry(int entryIndex) const;

 private:
  void onClaimed(int entryIndex, const nlohmann::json& reply);
};
