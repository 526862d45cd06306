// The arena screen: the defence team and its combat power, the rank, attempts and cooldown, four
// opponents and the ways to the defence line-up, the rules, ranking, records and shop; or, while
// a challenge was interrupted, the resume-or-forfeit panel (PvpFail) alone.
#pragma once

#include <nlohmann/json.hpp>

#include "engine/node/Scene.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"

class PvpLayer : public eng::Layer {
 public:
  static constexpr int kZ = 5;
  static constexpr const char* kName = "PvpLayer";
  static constexpr const char* kLayout = "res/resource/pvp.json";

  // Builds the arena from Data::PvpList on Data::mScene at z 5, replacing the one built before,
  // and shows the hub's player bar.
  static void new_();
  // Redraws the cooldown of the arena built last from PvpList.Time and starts its countdown.
  static void reloadCd();
  // "Label_last_times" of the arena built last shows PvpList.Times.
  static void reloadTimes();
  // The arena open on Data::mScene, or null.
  static PvpLayer* current();

  void createHome();
  // Rank, attempts, cooldown and the opponents' panels.
  void createChangeDetail();
  void createGuide();

  eng::ui::Widget* layout() const { return m_widget.get(); }
  eng::ui::Text* cdLabel() const;
  eng::Node* cdPanel() const;
  // PvpList.Time as the countdown holds it (0 when none).
  static int cdSeconds();

  eng::Ptr<eng::Node> GuideSprite;

 protected:
  void onExit() override;

 private:
  void challenge(int index);
  void buyTimes();
  void resetCd();
  void startCountdown();
  void tick();

  eng::Ptr<eng::ui::Widget> m_widget;
};

// The resume-or-forfeit panel of an interrupted challenge, laid on the arena screen.
namespace PvpFail {
inline constexpr const char* kLayout = "res/resource/pvp_attack_fail.json";
void create(PvpLayer* arena);
// Resumes the interrupted fight with its recorded line-ups.
void createAttackGo();
// Forfeits it (a loss), then fetches the arena state and builds the arena anew.
void createBack();
}  // namespace PvpFail
