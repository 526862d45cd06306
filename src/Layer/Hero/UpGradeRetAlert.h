// The advance result popup: the hero's card before and after, and what the advance brought (a
// skill at green and blue, the bonds at purple, nothing within a colour).
#pragma once

#include <functional>

#include "common/HeroData.h"
#include "engine/node/Scene.h"
#include "engine/ui/Widget.h"

class UpGradeRetAlert : public eng::Layer {
 public:
  static constexpr const char* kLayoutFile = "UpClassRet.json";  // under the layout folder
  static constexpr double kCompactHeight = 211;
  static constexpr double kLightTurnSeconds = 4;
  static constexpr int kBondFontSize = 22;

  // before: a copy of the hero taken before the reply was stored; after: the stored record.
  static eng::Ptr<UpGradeRetAlert> create(const HeroData& before, const HeroData& after, std::function<void()> onClose);

  UpGradeRetAlert();
  bool init(const HeroData& before, const HeroData& after, std::function<void()> onClose);
  void onEnter() override;

  int m_heroId = 0;
  HeroData m_oldHeroInfo;
  const HeroData* m_newHeroInfo = nullptr;
  eng::Ptr<eng::ui::Widget> m_widget;
  bool m_exited = false;

 private:
  void reloadHeroInfo(eng::ui::Widget* card, const HeroData& hero);
  void reloadActiveInfo();

  eng::ui::Widget* m_bg = nullptr;
  std::function<void()> m_onClose;
};
