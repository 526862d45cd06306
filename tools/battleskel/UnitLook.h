// How a unit's generated skeleton looks and moves: colours by its job, size and facing by its
// kind, and where its attacks land their hits.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "Figure.h"

namespace battleskel {

enum class Kind { Hero, Monster, TreasureBoss, Beast };

struct Unit {
  int id = 0;
  int hType = 2;  // 1 tank, 2 physical, 3 mage, 4 healer
  Kind kind = Kind::Hero;
};

skelgen::FigureLook figureOf(const Unit& u);
// Heroes face right (the battle mirrors enemy heroes); monsters, treasure bosses and beasts
// face left, toward the player's side, on their own.
bool facesLeft(const Unit& u);
// The unit's animations with its hit events; the events list to go with them.
nlohmann::json animationsOf(const Unit& u, double size);
nlohmann::json eventsOf(const nlohmann::json& animations);
// Turns a skeleton (bones, attachments and motion) about its vertical axis.
void mirror(nlohmann::json& skeleton);

}  // namespace battleskel
