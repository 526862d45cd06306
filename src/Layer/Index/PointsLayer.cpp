// The pre-battle screen: opening for each battle kind, the stage detail with its enemy and drop
// previews, and the star and attempt labels the battle refreshes.
#include "Layer/Index/PointsLayer.h"

#include <algorithm>
#include <string>

#include "Layer/Index/GuideLayer.h"
#include "Layer/Index/point/PointsData.h"
#include "Layer/Index/point/PointsHelper.h"
#include "common/DataParser.h"
#include "common/Tools.h"
#include "common/ToolFuncs/CardInfo.h"
#include "common/ToolFuncs/UIHelper.h"
#include "conf/Constant.h"
#include "conf/monsterS.h"
#include "engine/base/Log.h"
#include "engine/layout/LayoutCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "lib/Data.h"
#include "lib/UiHelper.h"
#include "scene/battle/BattleWidgets.h"

namespace {

using nlohmann::json;
using PointsHelper::onTouch;
using PointsHelper::onTap;

constexpr const char* kNoAttemptsLeft = "今日剩余次数不足";
constexpr const char* kDetailLayout = "res/resource/selectPoint.json";
constexpr const char* kWindowLayout = "res/resource/battle_show_detail_window.json";

// Fields of a wave entry as text: id, level, star, class.
std::vector<std::vector<std::string>> entriesOf(std::string_view wave) {
  std::vector<std::vector<std::string>> out;
  if (wave.empty()) return out;
  size_t from = 0;
  while (from <= wave.size()) {
    size_t at = wave.find('-', from);
    if (at == std::string_view::npos) at = wave.size();
    std::string_view entry = wave.substr(from, at - from);
    std::vector<std::string> fields;
    size_t f = 0;
    while (f <= entry.size()) {
      size_t bar = entry.find('|', f);
      if (bar == std::string_view::npos) bar = entry.size();
      fields.emplace_back(entry.substr(f, bar - f));
      f = bar + 1;
    }
    out.push_back(std::move(fields));
    from = at + 1;
  }
  return out;
}

int numberOr(const std::string& text, int fallback) {
  std::optional<int> v = DataParser::toInt(json::parse(text, nullptr, false));
  return v.value_or(fallback);
}

}  // namespace

PointsLayer* PointsLayer::current() { return dynamic_cast<PointsLayer*>(Data::mLayer.get()); }

int PointsLayer::sitesAt(int64_t level) { return level < 4 ? 3 : level < 8 ? 4 : 5; }

eng::Ptr<PointsLayer> PointsLayer::new_(int kind, const json& data, int chapter, int stage,
                                        std::optional<int> defence, std::optional<int> mode) {
  if (Data::mLayer) Data::mLayer->removeFromParent();
  Data::mLayer = nullptr;
  auto layer = eng::make<PointsLayer>();
  layer->setName("PointsLayer");
  layer->m_kind = kind;
  layer->m_chapter = chapter;
  layer->m_stage = stage;
  layer->m_defence = defence;
  layer->m_mode = mode;
  const bool lineUpOnly = kind == BattleType::Arena || kind == BattleType::TalismanRob;
  if (lineUpOnly) {
    layer->data = data;
  } else {
    layer->m_PointsData = Data::stageOf(kind, chapter, stage);
    if (!layer->m_PointsData) {
      eng::log::warn("pre-battle screen: stage " + std::to_string(chapter) + "-" + std::to_string(stage) +
                     " of kind " + std::to_string(kind) + " is not held; it opens empty");
      layer->m_PointsData = std::make_shared<Data::StageRecord>();
    }
  }
  layer->m_siteCount = sitesAt(Data::userInt("Level", 1));
  resetHeroDataTable();
  Data::mLayer = layer;

  eng::Node* parent = Data::mScene.get();
  if (lineUpOnly || mode == 2) {
    layer->createHeroHome();
    if (parent) parent->addChild(layer, kLineUpZ);
  } else {
    layer->createHome();
    if (parent) parent->addChild(layer, kDetailZ);
  }
  if (mode != 2 && PointsHelper::atGuide(1, 22)) {
    eng::Ptr<PointsLayer> keep = layer;
    GuideLayer::new_(24, [keep] {
      keep->m_mode = 2;
      keep->createHeroHome();
      GuideLayer::new_(25);
    });
  }
  return layer;
}

void PointsLayer::removeLayer() {
  PointsLayer* layer = current();
  if (!layer) return;
  eng::Ptr<eng::Node> keep = Data::mLayer;
  layer->removeFromParent();
  Data::mLayer = nullptr;
}

eng::Node* PointsLayer::getuiLayer() {
  PointsLayer* layer = current();
  return layer ? layer->uiLayer.get() : nullptr;
}

void PointsLayer::createHome() {
  if (m_background) m_background->removeFromParent();
  m_background = eng::Sprite::create("res/resource/images/ui/battle/point/point_bg" +
                                     std::to_string(m_chapter) + ".jpg");
  if (m_background) {
    const eng::Size win = Tools::getWinSize();
    m_background->setPosition(win.width / 2, win.height / 2);
    addChild(m_background, -1);
  }
  if (uiLayer) uiLayer->removeFromParent();
  uiLayer = eng::layout::LayoutCache::getInstance().widgetFromFile(kDetailLayout);
  if (!uiLayer) return;
  addChild(uiLayer);
  const Data::StageRecord& points = *m_PointsData;
  const conf::StageCommon* row = points.common();

  onTap(uiLayer->findDescendant("Button_back"), [] { removeLayer(); });
  onTap(uiLayer->findDescendant("Button_go"), [this] {
    if (m_kind == BattleType::HeroicRaid && allAttackNum - m_PointsData->LastTimes.value_or(0) <= 0) {
      UIHelper::showAlertBar(kNoAttemptsLeft);
      return;
    }
    createHeroHome();
  });
  BattleWidgets::setText(uiLayer->findDescendant("Label_PointsName"), row ? row->ClassName : "");
  BattleWidgets::setText(uiLayer->findDescendant("Label_PointsContent"), row ? row->Des : "");
  BattleWidgets::setText(uiLayer->findDescendant("Label_ti_value"), std::to_string(points.Power));

  if (eng::Node* buy = uiLayer->findDescendant("Panel_buy_last_time")) {
    if (m_kind == BattleType::HeroicRaid) {
      updateLastTimes();
      onTap(uiLayer->findDescendant("Button_buy_times"), [this] {
        PointsHelper::createBuyTimes(uiLayer.get(), m_PointsData, m_chapter, m_stage);
      });
    } else {
      buy->setVisible(false);
    }
  }
  if (eng::Node* panel = uiLayer->findDescendant("Panel_buy")) panel->setVisible(false);
  createEnemyPreview();
  createDropPreview();
  updateRaidsTimes();
}

void PointsLayer::createEnemyPreview() {
  const conf::StageCommon* row = m_PointsData->common();
  const std::string waves[3] = {row ? row->Fight1 : "", row ? row->Fight2 : "", row ? row->Fight3 : ""};
  std::vector<std::string> taken;
  std::vector<json> bosses, monsters;
  for (int w = 0; w < 3; ++w) {
    for (const auto& fields : entriesOf(waves[w])) {
      if (fields.size() < 4 || fields[0].empty()) continue;
      if (std::find(taken.begin(), taken.end(), fields[0]) != taken.end()) continue;
      taken.push_back(fields[0]);
      int id = numberOr(fields[0], 0);
      if (id <= 0) continue;
      if (w < 2 || m_kind == BattleType::Treasure)
        if (const auto* skill = conf::monsterS::record(id, 0); skill && skill->Gid) id = *skill->Gid;
      json unit = {{"Id", id}, {"Quality", numberOr(fields[3], 1)}, {"Lv", numberOr(fields[1], 1)}};
      const bool boss = m_kind == BattleType::Treasure
                            ? id == m_PointsData->SBoss
                            : Tools::getCardTypeById(int64_t{id}) == Constant::CardType::Hero;
      (boss ? bosses : monsters).push_back(std::move(unit));
    }
  }
  std::stable_sort(monsters.begin(), monsters.end(),
                   [](const json& a, const json& b) { return a["Id"].get<int>() > b["Id"].get<int>(); });
  m_preview.clear();
  const size_t monsterRoom = bosses.empty() ? 5 : 4;
  for (size_t k = 0; k < monsters.size() && m_preview.size() < monsterRoom; ++k) {
    json unit = monsters[k];
    unit["IsBoss"] = 0;
    m_preview.push_back(std::move(unit));
  }
  for (auto it = bosses.rbegin(); it != bosses.rend() && m_preview.size() < 5; ++it) {
    json unit = *it;
    unit["IsBoss"] = 1;
    m_preview.push_back(std::move(unit));
  }

  auto* first = dynamic_cast<eng::ui::Widget*>(uiLayer->findDescendant("Button_hero1"));
  auto* bossTemplate = dynamic_cast<eng::ui::Widget*>(uiLayer->findDescendant("Button_hero5"));
  eng::Node* bg = uiLayer->findDescendant("Image_bg");
  if (bossTemplate) bossTemplate->setVisible(false);
  if (!first) return;
  first->setVisible(false);
  eng::Ptr<eng::ui::Widget> ordinary = first->clone();
  eng::Ptr<eng::ui::Widget> boss = bossTemplate ? bossTemplate->clone() : first->clone();
  const double step = first->getContentSize().width + 20;
  for (size_t k = 1; k <= m_preview.size(); ++k) {
    json& unit = m_preview[k - 1];
    const bool isBoss = unit["IsBoss"] == 1;
    eng::ui::Widget* slot = first;
    if (k > 1) {
      eng::Ptr<eng::ui::Widget> copy = (isBoss ? boss : ordinary)->clone();
      copy->setName("Button_hero" + std::to_string(k) + "_preview");
      if (bg) bg->addChild(copy);
      slot = copy.get();
    }
    slot->setPosition(first->getPositionX() + step * static_cast<double>(k - 1), first->getPositionY());
    slot->setVisible(true);
    slot->setTag(static_cast<int>(k));
    unit["Quality"] = 2;
    const int id = unit["Id"].get<int>();
    slot->removeChildByTag(PointsHelper::kIconTag);
    const eng::Size size = slot->getContentSize();
    if (auto frame = eng::Sprite::create(UiHelper::getHeroIconFrame(2))) {
      const double side = isBoss ? 104 : 96;
      frame->setScale(side / std::max(1.0, frame->getContentSize().width));
      frame->setPosition(size.width / 2, size.height / 2);
      slot->addChild(frame, 1, PointsHelper::kIconTag);
      if (auto head = UiHelper::getHeadPath(id).sprite) {
        const double high = isBoss ? 106 : 98;
        const double s = high / std::max(1.0, head->getContentSize().height);
        // Not mirrored: our head pictures carry the unit's name, which would read backwards.
        head->setScale(s);
        head->setPosition(frame->getContentSize().width / 2, frame->getContentSize().height / 2);
        frame->addChild(head, -1);
      }
    }
    const json info = unit;
    onTouch(slot, [this, info](eng::Node* w, bool held) {
      if (!held) return hideDetailWindow();
      showDetailWindow(w, true, info, 1, kWindowZ, false);
    });
  }
}

void PointsLayer::createDropPreview() {
  auto* first = dynamic_cast<eng::ui::Widget*>(uiLayer->findDescendant("Button_get1"));
  if (!first) return;
  const json& drops = m_PointsData->DropGoods;
  if (!drops.is_array() || drops.empty()) {
    first->setVisible(!drops.is_array() ? false : first->isVisible());
    if (!drops.is_array()) return;
  }
  eng::Node* bg = uiLayer->findDescendant("Image_bg");
  eng::Ptr<eng::ui::Widget> pattern = first->clone();
  const double step = first->getContentSize().width + 20;
  int k = 0;
  for (const json& drop : drops) {
    std::optional<int> id = DataParser::toInt(drop);
    if (!id) {
      eng::log::warn("pre-battle screen: a drop that is not an item id is not shown: " + drop.dump());
      continue;
    }
    ++k;
    eng::ui::Widget* slot = first;
    if (k > 1) {
      eng::Ptr<eng::ui::Widget> copy = pattern->clone();
      copy->setName("Button_get" + std::to_string(k) + "_preview");
      if (bg) bg->addChild(copy);
      slot = copy.get();
    }
    slot->setPosition(first->getPositionX() + step * (k - 1), first->getPositionY());
    slot->setTag(k);
    PointsHelper::drawItem(slot, *id, true);
    const int item = *id;
    onTouch(slot, [this, item](eng::Node* w, bool held) {
      if (!held) return hideDetailWindow();
      const bool soul = Tools::getCardTypeById(int64_t{item / 100}) == Constant::CardType::Hero;
      showDetailWindow(w, soul, {{"Id", item}}, 2, kWindowZ, false);
    });
  }
  if (k == 0) first->setVisible(false);
}

void PointsLayer::showDetailWindow(eng::Node* at, bool heroWindow, const json& info, int kind, int z,
                                   bool centre) {
  hideDetailWindow();
  m_detailWindow = eng::layout::LayoutCache::getInstance().widgetFromFile(kWindowLayout);
  if (!m_detailWindow) return;
  addChild(m_detailWindow, z);
  eng::Node* hero = m_detailWindow->findDescendant("Image_detail_window");
  eng::Node* equip = m_detailWindow->findDescendant("Image_detail_window_equip");
  if (hero) hero->setVisible(heroWindow);
  if (equip) equip->setVisible(!heroWindow);
  eng::Node* shown = heroWindow ? hero : equip;
  if (!shown) return;
  if (centre || !at) {
    const eng::Size win = Tools::getWinSize();
    shown->setPosition(win.width / 2, win.height / 2);
  } else {
    const eng::Size size = at->getContentSize();
    const eng::Vec2 world = at->convertToWorldSpace({size.width / 2, size.height / 2});
    shown->setPosition(m_detailWindow->convertToNodeSpace(world));
  }
  json copy = info;
  PointsHelper::touchEventDetailWindow(kind, shown, copy);
}

void PointsLayer::hideDetailWindow() {
  if (m_detailWindow) m_detailWindow->removeFromParent();
  m_detailWindow = nullptr;
}

void PointsLayer::updateStar(std::optional<int> stars) {
  PointsLayer* layer = current();
  if (!layer || !layer->uiLayer) return;
  for (int k = 1; k <= 3; ++k)
    if (eng::Node* star = layer->uiLayer->findDescendant("Image_star2_" + std::to_string(k)))
      star->setVisible(stars && k <= *stars);
}

void PointsLayer::updateLastTimes() {
  PointsLayer* layer = current();
  if (!layer || !layer->uiLayer || !layer->m_PointsData) return;
  eng::Node* label = layer->uiLayer->findDescendant("Label_day_last_times");
  if (!label) return;
  const int used = layer->m_PointsData->LastTimes.value_or(0);
  BattleWidgets::setText(label, std::to_string(std::max(allAttackNum - used, 0)) + "/" + std::to_string(allAttackNum));
}

std::map<int64_t, HeroPro>& PointsLayer::heroDataTable() {
  static std::map<int64_t, HeroPro> table;
  return table;
}

void PointsLayer::resetHeroDataTable() { heroDataTable().clear(); }

std::shared_ptr<BattleHeroLists>& PointsLayer::HeroList() {
  static std::shared_ptr<BattleHeroLists> lists = std::make_shared<BattleHeroLists>();
  return lists;
}

const char* PointsLayer::kindName(int kind) {
  switch (kind) {
    case BattleType::Raid: return "campaign";
    case BattleType::Treasure: return "treasure";
    case BattleType::HeroicRaid: return "elite";
    case BattleType::Arena: return "arena";
    case BattleType::FourBeast: return "four beasts";
    case BattleType::TalismanRob: return "robbing";
    default: return "unknown";
  }
}
