// The equipment slot dialog of the hero detail. For now a layer of its name that keeps the hero
// and the slot it was opened for; its stage-row builder, which other popups share, is complete.
#pragma once

#include <optional>

#include "common/ToolFuncs/CardInfo.h"
#include "engine/node/Scene.h"
#include "engine/ui/Widget.h"

namespace eng::ui {
class ListView;
}
struct HeroData;

class WearEquipAlert : public eng::Layer {
 public:
  // What a stage row stands for.
  struct ChannelInfo {
    int chapter = 0;
    int level = 0;  // the stage number
    bool isElite = false;
    bool available = false;
  };

  static eng::Ptr<WearEquipAlert> create();
  // The hero and the slot (1-6) whose item the dialog is about.
  void init(const HeroData& hero, int slot);

  // One row per stage of channels.Acquire, in that order, cloned from the row model (with
  // "Task_Boss_Img", "Chapter_Label", "Task_Name_Label", "Boss_Base_Img") and appended to the
  // list, which is not emptied first. A tap on an available row opens the chapter map at the
  // stage; on a locked one the toast "该关卡还未开启".
  static void pushBackChannelCell(eng::ui::ListView* list, eng::ui::Widget* rowModel,
                                  const CardInfo::AcquireChannel& channels);

  std::optional<int> m_heroId;
  int m_slot = 0;
};
