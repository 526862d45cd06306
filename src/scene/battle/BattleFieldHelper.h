// Small services of the battle field: the grid of sites, background and music, dropped chests
// and their collection, floating numbers, field clips, the bond step and leaving the battle.
#pragma once

#include <optional>
#include <string>

#include "engine/node/Node.h"
#include "engine/sprite/Sprite.h"
#include "scene/battle/BattleUnit.h"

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

// Leaves the battle (nothing is sent) and closes the pre-battle screen.
void CancelBattle();
void removeMLayer();

}  // namespace BattleFieldHelper
