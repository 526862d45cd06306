// The difficulty picker of a beast's dungeon and the beast's stage list.
#include "Layer/Index/fourBeast/FourBeastSelectLayer.h"

#include <string>

#include "Layer/Index/PointsLayer.h"
#include "Layer/Index/point/PointsHelper.h"
#include "common/ToolFuncs/UIHelper.h"
#include "conf/QiYu.h"
#include "conf/QiYuName.h"
#include "lib/Data.h"
#include "scene/battle/BattleFieldHelper.h"
#include "scene/battle/BattleWidgets.h"

namespace {

using nlohmann::json;
using BattleWidgets::find;
using BattleWidgets::findOptional;
using BattleWidgets::setText;

// Shows one beast's difficulties and hands the chosen one to the pre-battle screen. new_ turns
// away a beast without a first stage row; otherwise createHome loads the layout, fills the title
// and the rule label and lets drawDifficulty fill the panels. A tap on a difficulty first makes
// sure the beast's chapter record is in the shared Data table and then opens PointsLayer, with the
// beast as the chapter and the difficulty as the stage.
constexpr const char* kLayout = "res/resource/four_beast_selectfb.json";
constexpr int kFourBeast = 5;
constexpr int kDifficulties = 4;

// A code outside 0 to 3 gives null, which createHome reads as "no rule"; it passes -1 itself when
// the first row is missing.
const char* ruleText(int limit) {
  switch (limit) {
    case 0: return "（只可上阵女性英雄）";
    case 1: return "（只可上阵男性英雄）";
    case 2: return "（物攻无效）";
    case 3: return "（法功无效）";
    default: return nullptr;
  }
}

}  // namespace

void FourBeastSelectLayer::buildStageList(int beast) {
  auto& lists = Data::pointsOf(kFourBeast);
  // A list already built is kept, so counts changed on its stage records since then survive
  // another pick.
  if (lists.count(beast)) return;
  // Beasts count from 1 and the config vector from 0, so the range is checked before the index is
  // lowered by one. An unknown beast leaves no entry behind.
  if (beast < 1 || static_cast<size_t>(beast) > conf::QiYu::beasts().size()) return;
  Data::ChapterRecord chapter;
  for (const conf::QiYuStage& row : conf::QiYu::beasts()[static_cast<size_t>(beast) - 1]) {
    auto stage = std::make_shared<Data::StageRecord>();
    stage->row = row;
    stage->takeRowNumbers();
    for (const auto& g : row.gets) stage->DropGoods.push_back(g.Id);
    stage->ClearanceStar = 0;
    stage->Limit = row.Limit;
    chapter.Detail.push_back(std::move(stage));
  }
  if (const conf::ChapterNameRow* name = conf::QiYuName::row(beast)) chapter.Name = name->InstanceName;
  chapter.InstanceLen = static_cast<int>(chapter.Detail.size());
  lists[beast] = std::move(chapter);
}

eng::Ptr<FourBeastSelectLayer> FourBeastSelectLayer::new_(int beast, const json& record) {
  if (!conf::QiYu::stage(beast, 1)) return nullptr;
  auto layer = eng::make<FourBeastSelectLayer>();
  layer->setName("FourBeastSelectLayer");
  layer->m_beast = beast;
  layer->m_record = record;
  layer->createHome();
  return layer;
}

void FourBeastSelectLayer::createHome() {
  m_ui = BattleWidgets::load(kLayout);
  if (!m_ui) return;
  addChild(m_ui);
  PointsHelper::onTap(find(m_ui.get(), "Button_close"), [this] { removeFromParent(); });
  const conf::ChapterNameRow* name = conf::QiYuName::row(m_beast);
  setText(find(m_ui.get(), "Label_title"), std::string("洪荒四兽之") + (name ? name->InstanceName : ""));
  const conf::QiYuStage* first = conf::QiYu::stage(m_beast, 1);
  eng::Node* rule = find(m_ui.get(), "Label_xianzhi");
  // The rule comes from the first difficulty's row and stands for the whole window.
  if (const char* text = ruleText(first ? first->Limit : -1)) {
    setText(rule, text);
  } else {
    if (rule) rule->setVisible(false);
    if (eng::Node* power = findOptional(m_ui.get(), "Label_power")) power->setPositionX(kNoRuleLabelX);
  }
  for (int i = 1; i <= kDifficulties; ++i) drawDifficulty(i);
}

void FourBeastSelectLayer::drawDifficulty(int i) {
  eng::Node* panel = find(m_ui.get(), "Panel_select" + std::to_string(i));
  const conf::QiYuStage* row = conf::QiYu::stage(m_beast, i);
  if (!panel || !row) return;
  setText(findOptional(panel, "Label_combat"), std::to_string(row->Force));
  for (int k = 1; k <= 4; ++k) {
    eng::Node* button = findOptional(panel, "Button_drop" + std::to_string(k));
    if (!button) continue;
    // Spare buttons are hidden: a row with two drops leaves buttons 3 and 4 out.
    if (static_cast<size_t>(k) > row->gets.size()) {
      button->setVisible(false);
      continue;
    }
    const int id = row->gets[static_cast<size_t>(k) - 1].Id;
    button->setVisible(true);
    // The item id travels on the button as its tag, since the touch handler passes on just the
    // widget and the phase.
    button->setTag(id);
    PointsHelper::drawItem(button, id, true);
    BattleWidgets::addTouchEventListener(button, [panel](eng::Node* w, BattleWidgets::Touch phase) {
      // The panel is raised while the finger goes down, so that it lies over its neighbours; any
      // other phase puts it back to 0.
      panel->setLocalZOrder(phase == BattleWidgets::Touch::Began ? 1 : 0);
      BattleFieldHelper::showEquipDetail(w, phase);
    });
  }
  // A local copy lets the handler hold plain values instead of the layer.
  const int beast = m_beast;
  PointsHelper::onTap(find(m_ui.get(), "Button_select" + std::to_string(i)), [beast, i] {
    buildStageList(beast);
    PointsLayer::new_(kFourBeast, nullptr, beast, i);
  });
}
