// The campaign chapter map: one chapter of the normal or elite campaign as a path of stage marks
// (reached, cleared with stars, bosses, the next stage), paging between chapters, the two
// campaign tabs, and the stage gate before the pre-battle screen.
#pragma once

#include <optional>

#include <nlohmann/json.hpp>

#include "engine/node/Scene.h"
#include "engine/ui/PageView.h"
#include "lib/StageRecord.h"

class BattleLayer : public eng::Layer {
 public:
  static constexpr int kZ = 0;
  static constexpr int kBossTag = 1100;
  static constexpr int kChapters = 8;

  // kind 1 normal, 3 elite; chapter and stage as the caller passed them (null when absent).
  // Opens the map on Data::mScene, fetching the chapter first when it is not held.
  static void new_(int kind = 1, const nlohmann::json& chapter = nullptr, const nlohmann::json& stage = nullptr);
  // Redraws the stage marks of the live map.
  static void updateLine();
  // The live chapter map, or null.
  static BattleLayer* current();

  void closeLayer();
  // Fetches a chapter, then pages to it or opens the map anew.
  void sendData(int chapter, bool reopen = false, std::optional<int> kind = std::nullopt);
  // The stage gate, then the pre-battle screen.
  void createPointsDetail(int stage);
  void createHome();
  void createNomClass();
  void createJClass();

  int kind() const { return m_kind; }
  int chapter() const { return m_chapter; }
  eng::Node* root() const { return m_root.get(); }
  eng::ui::PageView* pager() const { return m_pager.get(); }

  // Paging by the arrows' touch areas.
  void pageLeft();
  void pageRight();

 private:
  void onEnter() override;
  eng::Node* panel() const;
  void bindStages();
  void showChapter(int chapter);
  void onPageTurned();
  void setTitle();
  void prepareMarks();
  void drawBoss(eng::Node* mark, int markIndex, const Data::StageRecordPtr& record);
  void drawStars(eng::Node* mark, int markIndex, std::optional<int> stars);
  void pointAt(eng::Node* mark);
  void bindTabs();

  int m_kind = 1;
  int m_chapter = 1;
  eng::Ptr<eng::Node> m_root;
  eng::Ptr<eng::ui::PageView> m_pager;
  eng::Ptr<eng::Node> m_background;
  eng::Ptr<eng::ui::Widget> m_starTemplate;
};
