// The hero detail: one owned hero at a time, paged through a list of owned heroes. The upper part
// shows the hero's skeleton, level and exp, stars, class, role, fighting power, talisman, souls
// and six equipment slots; the lower panel holds the attribute, skill, bond and exp item tabs.
// From here the player wears a talisman, advances the hero and raises its star.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "common/HeroData.h"
#include "common/PackageItem.h"
#include "common/ToolFuncs/Calculator.h"
#include "engine/node/Scene.h"
#include "engine/scheduler/Scheduler.h"
#include "engine/ui/Widget.h"

namespace eng {
class Action;
namespace ui {
class Button;
class ListView;
class Text;
}  // namespace ui
}  // namespace eng
class GuideLayer;

class HeroInfoLayer : public eng::Layer {
 public:
  static constexpr const char* kLayoutFile = "HeroInfo.json";
  static constexpr double kFirstReloadSeconds = 0.01;
  static constexpr double kPageReloadSeconds = 0.01;
  static constexpr double kPromoteReloadSeconds = 0.4;
  static constexpr double kTabSlideSeconds = 0.2;
  static constexpr double kAttrRowsDelay = 0.25;
  static constexpr double kGainSeconds = 0.18;
  static constexpr int kSlots = 6;
  static constexpr int kStars = 5;
  static constexpr int kSkills = 3;
  static constexpr int kRelations = 3;

  // The hero at index (from 0) of heroIds, paging through them; on the skill tab when asked. The
  // first refresh runs 0.01 s later. The caller adds it.
  static eng::Ptr<HeroInfoLayer> create(std::size_t index, std::vector<int> heroIds, bool skillTab = false);

  HeroInfoLayer();
  bool init(std::size_t index, std::vector<int> heroIds, bool skillTab);
  void onEnter() override;
  void onExit() override;

  // ---- the screen ----
  void reload();
  void requestHeroListRefresh() { m_needReloadList = true; }
  void reloadSubLayer();
  void toggleBtnOnTouched(eng::ui::Button* button, eng::ui::TouchEventType type);
  void page(int step);
  void close();
  // Slot i (1-6).
  void equipBtnOnTouched(int slot);
  void talismanOnTouched();
  // The selection popup's choice: the talisman to wear, by its unique key.
  void wearTalisman(const std::string& uk);

  // ---- the tabs ----
  void reloadAttributeLayer();
  void reloadSkillLayer();
  void reloadRelationLayer();
  void reloadAddExpLayer();
  void reloadExpList();
  void updateSkillPoint();
  void showBuySkillConfirm();
  void stopShowAttrAct();
  void skillUpOnTouched(int skill);
  void useExpProp(int row, int itemId);

  // ---- promotions ----
  void upGrade();
  void upStar();

  eng::Ptr<eng::ui::Widget> m_widget;
  std::vector<int> m_heroIdList;
  int m_curIdx = 1;  // from 1
  HeroData* m_heroInfo = nullptr;
  bool m_needReloadList = false;
  eng::ui::Button* m_curSelBtn = nullptr;
  std::map<eng::ui::Button*, eng::ui::Widget*> m_subLayers;
  std::map<eng::ui::Widget*, std::function<void()>> m_reloadFuncs;
  bool m_upGradeEnable = false;
  eng::Ptr<GuideLayer> GuideSprite;

  eng::Ptr<eng::ui::Widget> m_expPropCell;
  std::optional<std::vector<PackageItem*>> m_expPropList;
  std::optional<int> m_curUsePropIdx;
  eng::Ptr<eng::Node> m_showDetailAct;  // carries the pending start of the attribute rows
  bool m_showAttrAct = false;

 private:
  struct ChangeMemory {
    int heroId = 0;
    std::int64_t a = 0, b = 0;
  };
  struct GainMemory {
    int heroId = 0;
    std::int64_t power = 0;
    HeroData hero;
  };

  void reloadLater(double seconds);
  void initTabs();
  void reloadTalisman();
  void reloadCapacity();
  void reloadStars();
  void reloadHeroEquipNode(int slot, const EquipSlot& equip);
  void reloadName();
  void reloadExp();
  void reloadExpPgrAnim(eng::ui::Text* label);
  void reloadSoul();
  void reloadHeroImg();
  void playAttrChangeAct();
  void reloadUpGradeTipAnim();
  void reloadUpLvAnim(bool sameHero, std::int64_t lastLevel);
  void reloadUpSkillAnim(eng::Node* picture, int level);
  void showTooltip(eng::ui::Widget* beside, eng::Ptr<eng::Node> content, double height);
  void hideTooltip();
  void reloadSkillDesc(eng::ui::Widget* cell, int skill);
  void reloadRelationDesc(eng::ui::Widget* node, int partnerId);
  void addAttrRow();
  void dropGuide();
  void startTutorial();
  void selectTab(eng::ui::Button* button);
  void onPromoted(const HeroData& before, const nlohmann::json& refund);

  std::vector<Calculator::AttrLine> m_attrRows;
  std::size_t m_attrRowIndex = 0;
  double m_attrRowY = 0;
  eng::TimerId m_pointTimer = 0;
  eng::Vec2 m_panelHome;
  eng::Node* m_upGradeTip = nullptr;
};
