// The exp feeding popup of the bag: the player's heroes two a row; a tap on a hero feeds it one
// unit of the exp item, a hold one more every 0.2 s. Each unit is simulated at once (level label
// and bar, up to the hero level cap); the units fed to one hero form a batch sent as one request
// (19) when the player turns to another hero or closes the popup.
#pragma once

#include <optional>
#include <vector>

#include "common/HeroData.h"
#include "common/PackageItem.h"
#include "engine/actions/Action.h"
#include "engine/node/Scene.h"
#include "engine/ui/Widget.h"

namespace eng {
class ProgressTimer;
namespace ui {
class ListView;
}
}  // namespace eng

class AddExpLayer : public eng::Layer {
 public:
  static constexpr const char* kLayoutFile = "AddExp.json";
  static constexpr int kHeroesPerRow = 2;
  static constexpr double kRepeatSeconds = 0.2;
  static constexpr double kFullBarSeconds = 0.45;
  static constexpr const char* kBarPicture = "res/resource/images/ui/common/exp_pgr_bar_purple.png";

  // A hero as the popup shows and simulates it; the player model's record is never written here.
  struct HeroEntry {
    HeroData hero;  // Lv and Exp: what the cell shows, following its animation
    bool simulating = false;
    int NewLv = 1;
    int NewExp = 0;
  };

  static eng::Ptr<AddExpLayer> create(int itemId);
  AddExpLayer();
  bool init(int itemId);
  void onEnter() override;
  void onExit() override;

  void initHeroList();
  void reloadHeroNode(eng::ui::Widget* cell, int k);
  void heroNodeOnTouched(int k, eng::ui::TouchEventType type);
  // One unit for the hero at list position k (from 1): a pending batch of another hero is sent
  // first and the unit waits for its reply.
  void feedUnit(int k);
  void addExp(int k);
  void playerPgrAct(int k);
  void requestAddExp(std::optional<int> waitingUnit);
  void stopPgrAct();
  // Whether the batch may take another unit.
  bool clampSelNum() const;
  // Entry k afresh from the player model (its simulation dropped).
  void resetData(int k);
  void closeBtnOnTouched();

  eng::ui::Widget* cellOf(int k) const;
  eng::ProgressTimer* barOf(int k) const;

  eng::Ptr<eng::ui::Widget> m_widget;
  PackageItem m_propInfo;
  std::vector<HeroEntry> m_heroList;
  std::optional<int> m_curHeroId;
  int m_curIdx = 0;
  int m_curNum = 0;
  bool m_awaiting = false;
  eng::Ptr<eng::Action> m_timerAct;
  bool m_exited = false;

 private:
  int effect() const;
  int units() const { return m_propInfo.count(); }
  eng::ui::ListView* m_list = nullptr;
  eng::Ptr<eng::ui::Widget> m_rowModel;
};
