// The level-up popup and the tutorial step it offers for the shop, the elite stages, the
// treasure dungeon and the arena.
#include "Layer/Index/TeamUpLayer.h"

#include "Layer/Index/GuideLayer.h"
#include "conf/HLevelMax.h"
#include "conf/OpenLevel.h"
#include "conf/power_max.h"
#include "engine/actions/Actions.h"
#include "engine/director/Director.h"
#include "engine/layout/LayoutCache.h"
#include "engine/ui/Text.h"
#include "lib/Data.h"
#include "scene/IndexScene.h"

using nlohmann::json;

namespace {

// Shows what a level rise changed and, for some features it opens, leads into their tutorial. new_
// stores the old values and the current level, build fills the labels from them and picks the
// opened feature, and offerTutorial acts on that pick, so the three must run in this order. Caps
// come from the tables, with the last row standing in for a level that has none. The tutorial's
// tap handler works from the feature's row id and global data, not from the popup.
int powerCap(int level) {
  if (const auto* row = conf::power_max::row(level)) return row->Power;
  const auto& rows = conf::power_max::rows();
  return rows.empty() ? 0 : rows.back().Power;
}

// With an empty table the level itself is the cap, where powerCap gives 0.
int heroCap(int level) {
  if (const auto* row = conf::HLevelMax::row(level)) return row->HLevel_max;
  const auto& rows = conf::HLevelMax::rows();
  return rows.empty() ? level : rows.back().HLevel_max;
}

// Walks Guide, data, complete and tests whether the step's key is there, whatever its value:
// {"50": false} counts as complete. Each level is checked to be an object first, because value()
// throws on anything else.
bool complete(const char* step) {
  const json& guide = Data::GuideList.is_object() ? Data::GuideList.value("Guide", json()) : json();
  if (!guide.is_object()) return false;
  const json& data = guide.value("data", json());
  return data.is_object() && data.value("complete", json()).is_object() && data["complete"].contains(step);
}

// Holds while MaxIns is above 1 and no type 3 records are held yet.
bool eliteOpen() { return Data::userInt("MaxIns") > 1 && Data::pointsOf(3).empty(); }

void pair(eng::ui::Widget* root, const char* row, int from, int to) {
  eng::ui::Widget* r = root->find(row);
  r->find<eng::ui::Text>("Label_old")->setString(std::to_string(from));
  r->find<eng::ui::Text>("Label_new")->setString(std::to_string(to));
}

// The hub turned to the feature's building, with the feature's first tutorial step.
void toFeature(double angle, int step) {
  IndexScene::setRotationX(angle);
  IndexScene::new_();
  GuideLayer::new_(step);
}

}  // namespace

// One row at most is named: with rows at levels 10 and 12, a rise from 9 to 12 gives the one that
// comes first in the table, and an unchanged level gives none.
std::optional<int> TeamUpLayer::openedRow(int oldLevel, int newLevel) {
  for (const auto& row : conf::OpenLevel::rows())
    if (row.Level > oldLevel && row.Level <= newLevel) return row.Id;
  return std::nullopt;
}

void TeamUpLayer::new_(int oldLevel, int oldPower) {
  if (!Data::mScene) return;
  auto layer = eng::make<TeamUpLayer>();
  layer->setName("TeamUpLayer");
  layer->m_oldLevel = oldLevel;
  layer->m_oldPower = oldPower;
  // The new level is read from the user data, so the rise must be stored there before this is
  // called, while the old values have to come from the caller.
  layer->m_newLevel = static_cast<int>(Data::userInt("Level"));
  layer->build();
  Data::mScene->addChild(layer, kZ);
  layer->offerTutorial();
}

void TeamUpLayer::build() {
  m_widget = eng::layout::LayoutCache::getInstance().widgetFromFile(kLayout);
  // An empty widget keeps m_widget non-null for the calls below when the layout cannot be loaded.
  if (!m_widget) m_widget = eng::ui::Widget::create();
  addChild(m_widget);
  eng::ui::Widget* root = m_widget.get();
  TeamUpLayer* self = this;
  // The background can be the root of the layout itself, so its name is tested before the search.
  eng::ui::Widget* bg = root->getName() == "Panel_bg" ? root : root->find("Panel_bg");
  bg->addTouchEventListener([self](eng::ui::Widget*, eng::ui::TouchEventType type) {
    if (type == eng::ui::TouchEventType::Ended) self->removeFromParent();
  });
  pair(root, "Label_team_level", m_oldLevel, m_newLevel);
  pair(root, "Label_power", m_oldPower, static_cast<int>(Data::userInt("Power")));
  pair(root, "Label_maxpower", powerCap(m_oldLevel), powerCap(m_newLevel));
  pair(root, "Label_hero_level_max", heroCap(m_oldLevel), heroCap(m_newLevel));
  root->find("Image_light")->runAction(eng::RepeatForever::create(eng::RotateBy::create(1, 140)));
  m_openRow = openedRow(m_oldLevel, m_newLevel);
  auto* open = root->find<eng::ui::Text>("Label_open");
  if (m_openRow) {
    // The id was taken from this same table, so the row is expected to be found.
    open->setString(conf::OpenLevel::row(*m_openRow)->Name + "功能开启");
  } else {
    open->setVisible(false);
  }
}

void TeamUpLayer::offerTutorial() {
  // Rows 3 to 6 have a tutorial; row 2 or row 7 ends here with the popup alone.
  if (!m_openRow || *m_openRow <= 2 || *m_openRow > 6) return;
  int row = *m_openRow;
  if (row == 4 && !eliteOpen()) return;
  auto* d = eng::Director::getInstance();
  eng::Scene* running = d ? d->getRunningScene() : nullptr;
  GuideLayer::Options options;
  options.cLayer = running ? static_cast<eng::Node*>(running) : Data::mScene.get();
  options.tag = kStepTag;
  // The handler captures the row and not the popup, which a tap may have closed by then. It tests
  // the conditions again because they can change between the offer and the tap; row 5 without step
  // "64", for example, turns the hub to -17 and opens step 56.
  GuideLayer::new_(0, [row] {
    if (row == 3 && !complete("50")) return toFeature(-35, 46);
    if (row == 4 && !complete("55") && eliteOpen()) return toFeature(0, 50);
    if (row == 5 && !complete("64")) return toFeature(-17, 56);
    if (row == 6 && !complete("74")) return toFeature(15, 64);
    // The condition no longer holds: only the step closes.
    if (auto* scene = Data::mScene.get())
      for (const auto& c : scene->getChildren())
        if (auto* step = dynamic_cast<GuideLayer*>(c.get()); step && step->step() == 0) {
          // Removing the step changes the list being walked, so the loop is left at once.
          step->removeFromParent();
          return;
        }
  }, options);
}
