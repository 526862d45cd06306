// The equipment slot dialog of the hero detail: the brief of the item an empty slot calls for,
// its wear button, and a side panel that walks down the item's recipe tree (recipes with their
// counts and price, pieces, or where an item drops) under a breadcrumb of the path taken. Its
// stage-row builder is shared with the soul popup.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "common/HeroData.h"
#include "common/PackageItem.h"
#include "common/ToolFuncs/CardInfo.h"
#include "engine/node/Scene.h"
#include "engine/ui/Widget.h"

namespace eng::ui {
class Button;
class ListView;
}  // namespace eng::ui
class GuideLayer;

class WearEquipAlert : public eng::Layer {
 public:
  static constexpr const char* kLayoutFile = "WearEquip.json";
  static constexpr int kAttrRows = 6;
  static constexpr double kSlideSeconds = 0.3;
  static constexpr int kProgressLabelGap = 5;

  // What a stage row stands for.
  struct ChannelInfo {
    int chapter = 0;
    int level = 0;  // the stage number
    bool isElite = false;
    bool available = false;
  };

  static eng::Ptr<WearEquipAlert> create();
  WearEquipAlert();
  // The hero and the slot (1-6, not worn) whose item the dialog is about; the caller adds the
  // dialog first.
  void init(const HeroData& hero, int slot);
  void onEnter() override;
  void onExit() override;

  // ---- the brief ----
  void reload();
  void reloadEquipBtnTitle();
  void reloadAttrDesc();
  void equipBtnOnTouched();

  // ---- the side panel ----
  void reloadSubLayer();
  void reloadTitleListView();
  eng::Ptr<eng::ui::Widget> createTitleCell(int index, const PackageItem& item);
  void materialBtnOnTouched(int materialId);
  void reloadSynthesisLayer(const conf::EquipRecord& item);
  void reloadPieceSynthLayer(const conf::EquipRecord& item);
  // The "available/need" label under the button with that number.
  void createProgressLabel(eng::ui::Widget* button, int number, int available, int need);
  void reloadSynPrice(int itemId);
  void reloadEquipIcon(eng::ui::Widget* holder, int itemId);
  void reloadAcquireLayer(int itemId);
  void pushBackAdventureChannel(eng::ui::ListView* list, const CardInfo::AcquireChannel& channels, bool grey);
  void synthBtnOnTouched();
  void synthCloseBtnOnTouched() { hideSynthLayer(); }
  void showSynthLayer();
  void hideSynthLayer();
  // Taps crumb k (1 = the slot's item).
  void titleCellOnTouched(int k);
  void close();

  // One row per stage of channels.Acquire, in that order, cloned from the row model (with
  // "Task_Boss_Img", "Chapter_Label", "Task_Name_Label", "Boss_Base_Img") and appended to the
  // list, which is not emptied first. A tap on an available row opens the chapter map at the
  // stage; on a locked one the toast "该关卡还未开启".
  static void pushBackChannelCell(eng::ui::ListView* list, eng::ui::Widget* rowModel,
                                  const CardInfo::AcquireChannel& channels);
  // A stage's boss card (0 without the stage) and its name, for rows that show a stage.
  static int stageBoss(int chapter, int stage, bool elite);
  static std::string stageName(int chapter, int stage, bool elite);

  // The side panel's current item: the queue's last entry.
  PackageItem* curEquipInfo() const { return m_equipQueue.empty() ? nullptr : m_equipQueue.back(); }

  eng::Ptr<eng::ui::Widget> m_widget;
  std::optional<HeroData> m_heroInfo;
  int m_equipIdx = 0;
  PackageItem* m_equipInfo = nullptr;  // the model's own record of the slot's item
  std::vector<PackageItem*> m_equipQueue;
  eng::ui::Widget* m_curSubLayer = nullptr;
  eng::ui::Widget* m_shownLayout = nullptr;
  bool m_refreshHeroInfo = false;
  bool m_exited = false;
  eng::Ptr<eng::ui::Widget> m_titelCellModel, m_synthArrow, m_channelCell, m_adventureCell;
  eng::ui::Widget* m_infoLayer = nullptr;
  eng::ui::Widget* m_synthLayer = nullptr;
  eng::Ptr<GuideLayer> GuideSprite;

 private:
  int heroLevel() const;
  eng::ui::Button* equipButton();
  void requestWear();
  void requestSynth(int itemId);
  void afterSynth();
  bool m_sliding = false;
  eng::Vec2 m_infoHome, m_synthHome;
};
