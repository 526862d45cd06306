// Small services of the battle field: the grid of sites, background and music, dropped chests
// and their collection, floating numbers, field clips, the bond step and leaving the battle.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/node/Node.h"
#include "engine/sprite/Sprite.h"
#include "scene/battle/BattleUnit.h"
#include "scene/battle/BattleWidgets.h"

namespace BattleFieldHelper {

struct State {
  eng::Ptr<eng::Node> mLayer;
  BattleHeroListPtr HeroList;
  eng::Ptr<eng::Node> uiLayer;
  int m_Chest = 0;
  BattleCtorTablePtr ctorTable;  // remembered by getSceneBgPath
};
State& state();

void setList(const eng::Ptr<eng::Node>& layer, const BattleHeroListPtr& heroList,
             const BattleSetupTable& setup);

struct HeroSites {
  BattleGrid PointXY;
  int heroDiffSize = 80;
  int beforeAfterSpace = 150;
};
// A fresh grid on every call.
HeroSites createHeroSite();

std::string getSceneBgPath(const BattleCtorTablePtr& ctorTable);
void runMusic(int battleType);

// Bond step: partners that stand alive in the id map raise the unit's totals.
BattleUnit& createHeroRelationSkill(BattleUnit& unit, int side,
                                    const std::map<int64_t, BattleUnitPtr>& heroIdPro);

// A dropped chest for the caller to add (z order 21); its record joins the enemy's ChestDown.
eng::Ptr<eng::Node> createChestLayout(eng::Node* layer, int64_t itemId, double x, double y,
                                      BattleUnit& enemy);
// Collects chest chestIndex (from 1) of the enemy; a chest already collected is left alone.
void GoodCollectTouchEvent(BattleUnit& enemy, eng::Node* layer, int64_t itemId, int chestIndex);

// Kinds: 1 damage, 2 healing, 3 dodge, 4 charm, 5 silence.
void showAttackValue(int kind, std::optional<int64_t> value, BattleUnit& unit,
                     double seconds = 0.3);
struct FontNum {
  eng::Ptr<eng::Node> node;
  int glyphWidth = 0, glyphHeight = 0;
};
// The digit strip of kind 1 or 2; no text gives an empty node.
FontNum getFontNum(int kind, const std::optional<std::string>& text);

// Field clips 1 to 5 (full-energy glow, burst, chest glow, kill mark, boss mark), running.
eng::Ptr<eng::Sprite> createOtherMovie(int clip);
// The low-life blink on an own unit's head button, stored as its bloodMovie.
void createOtherMovie2(BattleUnit& unit, eng::Node* headButton);

// ---- rewards (BattleFieldHelperReward.cpp) ----
// A hero's level and in-level exp after a gain, by the hero level table and the level cap.
struct HeroExpGain {
  int Lv = 1;
  int Exp = 0;
  int levelsGained = 0;
  bool capped = false;  // held at the cap: exp shows the level's full need
};
HeroExpGain heroExpAfter(int lv, int exp, int gain, int levelCap);
// Applies a battle or sweep reward: player exp, silver and stamina, the line-up's hero exp, the
// dropped items; with a result layout also its level marks and exp bars.
void ResultReceiveUpdate(const nlohmann::json& reply, eng::Node* layout = nullptr);
// The exp bar of hero panel `tag`: a full fill per level gained, then the share of the new one.
struct ExpBar {
  eng::Node* uiLayer = nullptr;
  int tag = 1;
  int UpLv = 0;
  int HExp = 0;   // in-level exp
  int UpExp = 0;  // the level's need
};
void createResultWindowExpAction(const ExpBar& bar);
// The defeat window's four tips: one of skills/equip and one of level_up/Soaring to the middle;
// every tip's button closes the window and opens a hero's detail.
void attackFailJump(eng::Node* layout, std::function<void()> closeAction);
// Press and hold on a drop icon whose tag is an item id: its detail window while held.
void showEquipDetail(eng::Node* widget, BattleWidgets::Touch phase);
// A whole-number field of a reply record (also written as text); fallback when absent.
int64_t wholeOf(const nlohmann::json& record, const char* key, int64_t fallback = 0);
// A result window's item button: the item's frame and icon (a piece corner for hero and
// equipment pieces), the count when above 1, the id as tag and the detail on touch.
void showItemButton(eng::Node* button, int id, int64_t count);

// Leaves the battle (nothing is sent) and closes the pre-battle screen.
void CancelBattle();
void removeMLayer();

}  // namespace BattleFieldHelper
