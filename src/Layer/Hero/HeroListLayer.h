// The hero list: every open hero the player owns, can summon or collects souls for, filtered by
// battle row and built cell by cell on timers. An owned hero opens its detail, a summonable one
// is summoned, any other opens where its souls drop. At most one list is live.
#pragma once

#include <memory>
#include <vector>

#include "common/HeroData.h"
#include "engine/node/Scene.h"
#include "engine/ui/Widget.h"

namespace eng::ui {
class Button;
class ListView;
}  // namespace eng::ui
class GuideLayer;

class HeroListLayer : public eng::Layer {
 public:
  static constexpr const char* kLayoutFile = "HeroList.json";
  static constexpr double kOwnCellSeconds = 0.001;
  static constexpr double kUnownCellSeconds = 0.01;
  static constexpr double kScrollTopSeconds = 0.01;
  static constexpr double kRowWidth = 890;
  static constexpr double kRowHeight = 125;
  static constexpr int kCellsPerRow = 3;

  // The caller adds it to the running scene at z 5; it becomes the live list.
  static eng::Ptr<HeroListLayer> create();
  static HeroListLayer* getLayer();
  // Forgets the live list and its list view (the hub calls it when it is built).
  static void setLayer();
  static void setheroListViewVisible(bool visible);

  HeroListLayer();
  ~HeroListLayer() override;
  bool init();
  // Clears the hub's equipment badge and rebuilds.
  void reload();
  void organizeHeroList();
  void onEnter() override;
  void onExit() override;

  eng::Ptr<eng::ui::Widget> m_widget;
  int m_curPosType = 0;
  eng::ui::Button* m_curSelBtn = nullptr;
  std::vector<HeroData*> m_ownHeroList;  // summonable first, then owned
  int m_summonAbleNum = 0;
  std::vector<int> m_ownHeroIdList;
  std::vector<HeroData*> m_unownHeroList;
  eng::Ptr<eng::ui::Widget> m_ownHeroNode;
  eng::Ptr<eng::ui::Widget> m_unownHeroNode;
  eng::Ptr<eng::ui::Widget> m_separator;
  eng::ui::ListView* m_listView = nullptr;
  eng::Ptr<GuideLayer> GuideSprite;

  eng::Ptr<eng::ui::Widget> createHeroNode(HeroData& hero, int position);
  eng::Ptr<eng::ui::Widget> createOwnHeroNode(HeroData& hero, int position);
  eng::Ptr<eng::ui::Widget> createUnOwnHeroNode(HeroData& hero);
  // Summons the hero; on the reply the tutorial save (when asked), the reveal, the souls spent,
  // the record stored and the list rebuilt.
  void summon(int heroId, bool tutorialSave = false);
  void openHeroInfo(int position);

 private:
  void build();
  void scheduleCells(const std::vector<HeroData*>& heroes, double start, double step);
  void takeCell(eng::Ptr<eng::ui::Widget> cell);
  void pushRow();
  void switchTab(eng::ui::Button* button, int position);
  void startTutorial();

  eng::Ptr<eng::Node> m_buildSteps;  // carries the pending build steps
  std::vector<eng::Ptr<eng::ui::Widget>> m_pendingRow;
  bool m_built = false;
};
