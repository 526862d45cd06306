// The pre-battle screen's line-up: the sites the player level opens, the hero list by position,
// adding and removing heroes in battle order, and the line-up kept between screens and battles.
#include <algorithm>
#include <string>

#include "Layer/Index/PointsLayer.h"
#include "Layer/Index/point/PointsData.h"
#include "Layer/Index/point/PointsHelper.h"
#include "common/BattleOrder.h"
#include "common/DataParser.h"
#include "common/DelayCall.h"
#include "common/GameMgr.h"
#include "common/PlayerMgr.h"
#include "common/ToolFuncs/AudioMgr.h"
#include "common/ToolFuncs/HeroProCount.h"
#include "common/ToolFuncs/UIHelper.h"
#include "conf/HeroES.h"
#include "engine/layout/LayoutCache.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Widget.h"
#include "lib/Data.h"
#include "lib/DataHelper.h"
#include "lib/UiHelper.h"
#include "scene/battle/BattleWidgets.h"

namespace {

using nlohmann::json;
using PointsHelper::onTap;

constexpr const char* kNoHeroes = "您的英雄列表为空";
constexpr const char* kTooFewHeroes = "人数不够,不能进行游戏";
constexpr const char* kWomenOnly = "只允许女性上场";
constexpr const char* kMenOnly = "只允许男性上场";
constexpr const char* kLineUpLayout = "res/resource/selectHero.json";
constexpr const char* kListLayout = "res/resource/selectHero_list.json";
// Base of the skeleton tags: site k uses 100 + k, so 101 to 105, which lets a redraw remove the
// old skeleton of one site by tag.
constexpr int kSiteSkeletonTag = 100;
constexpr int kActiveTabZ = 3;
constexpr int kInactiveTabZ = 0;

// Kinds whose enemy waves are computed from chapter and stage when the line-up opens.
bool stageKind(int kind) {
  return kind == BattleType::Raid || kind == BattleType::Treasure || kind == BattleType::HeroicRaid ||
         kind == BattleType::FourBeast;
}

// The range test comes before the cast to int, so a larger id cannot wrap onto another hero. Ids
// outside the range, or without a player record, get their key from BattleOrder::keyOf.
BattleOrder::Key keyOfHero(int64_t id) {
  if (id > 0 && id <= 0x7fffffff)
    if (const HeroData* h = PlayerMgr::getInstance().getHeroData(static_cast<int>(id)))
      return {h->HPosition, h->HType, id};
  return BattleOrder::keyOf(id);
}

// Empty for an id without a configuration row. An empty optional equals no number, so such a hero
// fails both sex limits.
std::optional<int> sexOf(int64_t id) {
  auto it = conf::HeroES::all().find(static_cast<int>(id));
  if (it == conf::HeroES::all().end()) return std::nullopt;
  return it->second.Sex;
}

// The ids of a team field: a list of ids, or a map site -> id taken by ascending site.
std::vector<int64_t> idsOf(const json& team) {
  std::vector<std::pair<int64_t, int64_t>> bySite;
  if (team.is_array()) {
    // Counts readable entries, so a bad one leaves no gap between sites.
    int64_t k = 0;
    for (const json& v : team)
      if (auto id = DataParser::toInt64(v)) bySite.push_back({++k, *id});
  } else if (team.is_object()) {
    for (const auto& [site, v] : team.items()) {
      // Object keys are text, which would order "10" before "2". Parsed as numbers, sites 1, 2 and
      // 10 come out in that order.
      auto s = DataParser::toInt64(json::parse(site, nullptr, false));
      auto id = DataParser::toInt64(v);
      if (s && id) bySite.push_back({*s, *id});
    }
    std::stable_sort(bySite.begin(), bySite.end());
  }
  std::vector<int64_t> out;
  for (auto [site, id] : bySite) out.push_back(id);
  return out;
}

}  // namespace

// Callers get the shared vector itself and edit it in place, so a change is seen by whoever reads
// the line-up next.
std::vector<int64_t>& PointsLayer::getQueue() {
  static std::vector<int64_t> lineUp;
  return lineUp;
}

// Relies on members already being in battle order: position, then type, then id. With keys
// (1,1,10), (2,1,20), (3,1,30) and n = (2,1,15), the scan passes 30, sets k = 2 at 20 because 15 <
// 20, leaves it alone at 10 and returns 1, between 10 and 20. With n = (2,2,15) the member 20 has
// the lower type, so k = 3 and the result is 2, between 20 and 30.
size_t PointsLayer::insertAt(const std::vector<BattleOrder::Key>& members, const BattleOrder::Key& n) {
  if (members.empty()) return 0;
  size_t k = 0;  // insertion index from 1; 0 puts the hero first
  for (size_t i = members.size(); i >= 1; --i) {
    const BattleOrder::Key& m = members[i - 1];
    if (m.position == n.position) {
      if (m.type > n.type) {
        // A provisional slot before m. The scan goes on, since members nearer the front may also
        // belong behind n.
        k = i;
      } else if (m.type == n.type) {
        if (n.id < m.id) {
          k = i;
        } else {
          k = i + 1;
          break;
        }
      } else if (k == 0) {
        // Reached with no slot chosen yet: m is the nearest member that precedes n, so n goes
        // right behind it. A slot chosen earlier in the scan is already behind m and stays.
        k = i + 1;
        break;
      }
    } else if (m.position < n.position && k == 0) {
      k = i + 1;
      break;
    }
  }
  // Turns the slot into an index from 0. When no member precedes n and none shares its position, k
  // is still 0 and n goes first.
  return k > 0 ? k - 1 : 0;
}

// Works on a copy and checks neither duplicates nor free sites; createSortHero does both before
// calling. The keys run parallel to the ids, so the index found for one fits the other.
std::vector<int64_t> PointsLayer::insertHero(const std::vector<int64_t>& lineUp, int64_t heroId) {
  std::vector<BattleOrder::Key> members;
  for (int64_t id : lineUp) members.push_back(keyOfHero(id));
  std::vector<int64_t> out = lineUp;
  out.insert(out.begin() + static_cast<std::ptrdiff_t>(insertAt(members, keyOfHero(heroId))), heroId);
  return out;
}

// Fills the shared line-up for this battle kind, then draws it. The stage detail is hidden, not
// removed, so that closeLineUp can show it again.
void PointsLayer::createHeroHome() {
  if (!Data::HeroList.is_array() || Data::HeroList.empty()) {
    UIHelper::showAlertBar(kNoHeroes);
    return;
  }
  if (uiLayer2) uiLayer2->removeFromParent();
  uiLayer2 = eng::layout::LayoutCache::getInstance().widgetFromFile(kLineUpLayout);
  if (!uiLayer2) return;
  addChild(uiLayer2, 1);
  if (uiLayer) uiLayer->setVisible(false);
  GameMgr::getInstance().showPlayerInfo(false);
  onTap(uiLayer2->findDescendant("Button_back"), [this] { closeLineUp(); });

  const int64_t level = Data::userInt("Level", 1);
  auto visible = [this](const char* name, bool on) {
    if (eng::Node* n = uiLayer2->findDescendant(name)) n->setVisible(on);
  };
  // The lock images follow the levels of sitesAt: at level 3 sites 4 and 5 are both covered, at
  // level 5 just site 5, from level 8 neither. A missing level counts as 1.
  if (level < 4) {
    visible("Image_stint_bg1", true);
    visible("Image_stint_bg2", true);
    visible("Image_hero4", false);
    visible("Image_hero5", false);
  } else if (level < 8) {
    visible("Image_stint_bg1", false);
    visible("Image_stint_bg2", true);
    visible("Image_hero5", false);
  } else {
    visible("Image_stint_bg1", false);
    visible("Image_stint_bg2", false);
  }

  std::vector<int64_t>& lineUp = getQueue();
  std::vector<int64_t> source;
  // The arena discards the line-up kept from other battles. It reads "Team" when the screen got no
  // data and "FTeam" otherwise; if that field is not a filled array, PlayHeroList stands in.
  if (m_kind == BattleType::Arena) {
    lineUp.clear();
    const char* field = data.is_null() ? "Team" : "FTeam";
    const json& stored = Data::PvpList.is_object() ? Data::PvpList.value(field, json()) : json();
    source = stored.is_array() && !stored.empty() ? idsOf(stored) : idsOf(Data::PlayHeroList);
  } else if (m_kind == BattleType::TalismanRob) {
    lineUp.clear();
    const json& stored = data.is_object() ? data.value("FTeam", json()) : json();
    if (stored.is_array()) source = idsOf(stored);
  } else {
    source = idsOf(Data::PlayHeroList);
  }
  // The other kinds were not cleared, so a line-up kept from before wins over the stored team. Ids
  // are taken in source order without repeats: 7, 7, 9, 3, 5 with three sites gives 7, 9, 3.
  if (lineUp.empty())
    for (int64_t id : source) {
      if (static_cast<int>(lineUp.size()) >= m_siteCount) break;
      if (std::find(lineUp.begin(), lineUp.end(), id) == lineUp.end()) lineUp.push_back(id);
    }
  // A Limit of 0 or 1 is the Sex value that may take part; other values restrict nothing. The
  // filter also covers heroes kept from an earlier battle, which createSortHero did not test
  // against this stage.
  if (m_kind == BattleType::FourBeast && m_PointsData && m_PointsData->Limit &&
      (*m_PointsData->Limit == 0 || *m_PointsData->Limit == 1)) {
    const int sex = *m_PointsData->Limit;
    std::erase_if(lineUp, [sex](int64_t id) { return sexOf(id) != sex; });
  }
  // Comes after the filling above, so mode 2 starts with empty sites whatever was stored.
  if (m_mode == 2) lineUp.clear();

  // The callback asks getQueue() again when it runs, so it draws the line-up as it stands then.
  DelayCall::after(this, 0.001, [this] {
    createSortSiteHero(getQueue());
    createSelectHero(0);
  });
  if (stageKind(m_kind)) {
    // A fresh object, so stat blocks and waves of an earlier stage do not carry over into this
    // battle.
    HeroList() = std::make_shared<BattleHeroLists>();
    HeroList()->enemyWaves = PointsData::countMonster(m_kind, m_chapter, m_stage);
  }
  onTap(uiLayer2->findDescendant("Button_start"), [this] {
    const auto& q = getQueue();
    if (q.empty()) {
      UIHelper::showAlertBar(kTooFewHeroes);
      return;
    }
    // A kept line-up is not cut to m_siteCount when the screen opens, so its size is tested again
    // before the start.
    if (static_cast<int>(q.size()) > m_siteCount) return;
    createLineUp();
  });
}

void PointsLayer::closeLineUp() {
  // Without a stage detail the screen was opened straight at the line-up, so closing it closes the
  // whole screen. The return keeps the code below from touching members after the removal.
  if (!uiLayer) {
    GameMgr::getInstance().showPlayerInfo(true);
    removeLayer();
    return;
  }
  if (uiLayer2) uiLayer2->removeFromParent();
  // createSelectHero and createSortSiteHero test this pointer, so a drawing delay that fires after
  // closing does nothing.
  uiLayer2 = nullptr;
  ListView = nullptr;
  uiLayer->setVisible(true);
  // A battle fought from the line-up may have brought the third star: the sweep panel follows.
  drawRaidsPanel();
  GameMgr::getInstance().showPlayerInfo(true);
}

// Rebuilds the hero list from its layout for each tab. Tab t belongs to Button_change(t + 1), so
// tab 2 raises the third button above the others.
void PointsLayer::createSelectHero(int tab) {
  if (!uiLayer2) return;
  for (int j = 1; j <= 4; ++j) {
    eng::Node* button = uiLayer2->findDescendant("Button_change" + std::to_string(j));
    if (!button) continue;
    button->setTag(j);
    button->setLocalZOrder(j == tab + 1 ? kActiveTabZ : kInactiveTabZ);
    onTap(button, [this, j] {
      AudioMgr::playEffect("interface_switching");
      createSelectHero(j - 1);
    });
  }
  if (ListView) ListView->removeFromParent();
  ListView = eng::layout::LayoutCache::getInstance().widgetFromFile(kListLayout);
  if (!ListView) return;
  uiLayer2->addChild(ListView, 2);

  m_shownHeroes.clear();
  std::vector<HeroData*> heroes;
  for (const json* v : DataParser::listOf(Data::HeroList)) {
    auto id = DataParser::toInt(*v);
    // Entries with an unreadable id or no player record are left out instead of leaving an empty
    // cell.
    HeroData* h = id ? PlayerMgr::getInstance().getHeroData(*id) : nullptr;
    if (h && (tab == 0 || h->HPosition == tab)) heroes.push_back(h);
  }
  // Stars, then level, quality and id, each descending: a four-star hero of level 10 stands before
  // a three-star one of level 60. The id settles the remaining ties, so the order does not change
  // between redraws.
  std::stable_sort(heroes.begin(), heroes.end(), [](const HeroData* a, const HeroData* b) {
    const int sa = a->starOr1(), sb = b->starOr1();
    if (sa != sb) return sa > sb;
    if (a->lvOr1() != b->lvOr1()) return a->lvOr1() > b->lvOr1();
    if (a->Quality.value_or(0) != b->Quality.value_or(0)) return a->Quality.value_or(0) > b->Quality.value_or(0);
    return a->Id > b->Id;
  });

  auto* list = dynamic_cast<eng::ui::ListView*>(ListView->findDescendant("ListView"));
  auto* firstRow = dynamic_cast<eng::ui::Widget*>(ListView->findDescendant("Image_listview"));
  if (!list || !firstRow) return;
  // Cloned before the first row is filled, so later rows start from the plain layout and not from
  // the first two heroes.
  eng::Ptr<eng::ui::Widget> rowTemplate = firstRow->clone();
  eng::Node* starTemplate = ListView->findDescendant("Image_listview_star");
  if (starTemplate) starTemplate->setVisible(false);
  eng::ui::Widget* row = firstRow;
  const auto& lineUp = getQueue();
  for (size_t k = 1; k <= heroes.size(); ++k) {
    const HeroData* h = heroes[k - 1];
    m_shownHeroes.push_back(h->Id);
    // Two heroes share a row: k = 4 is row 2, right cell, and k = 5 is row 3, left cell. A new row
    // is therefore made at a left cell, except for row 1, which the layout brings.
    const size_t r = (k + 1) / 2;
    const int cell = k % 2 == 1 ? 1 : 2;
    if (cell == 1 && r >= 2) {
      eng::Ptr<eng::ui::Widget> copy = rowTemplate->clone();
      copy->setName("Image_listview" + std::to_string(r));
      list->pushBackCustomItem(copy);
      row = copy.get();
    }
    eng::Node* panel = row->findDescendant("Panel_listview_" + std::to_string(cell));
    if (!panel) continue;
    panel->setVisible(true);
    eng::Node* head = panel->findDescendant("Button_head");
    if (head) {
      head->setTag(h->Id);
      const int64_t id = h->Id;
      onTap(head, [this, id] { createSortHero(id); });
      if (eng::Node* mark = head->findDescendant("Image_change_hero")) {
        // createSortSiteHero divides this tag by 10 to get the hero back: 1203 becomes 12030 and
        // then 1203 again.
        mark->setTag(h->Id * 10);
        mark->setVisible(std::find(lineUp.begin(), lineUp.end(), h->Id) != lineUp.end());
      }
      head->removeChildByTag(PointsHelper::kIconTag);
      const eng::Size size = head->getContentSize();
      // Missing quality counts as 1 and gets no frame. The frame has z 1 and the portrait z 0, so
      // the frame lies on top although it is added first.
      if (h->Quality.value_or(1) > 1)
        if (auto frame = eng::Sprite::create(UiHelper::getHeroIconFrame(*h->Quality))) {
          frame->setPosition(size.width / 2, size.height / 2);
          head->addChild(frame, 1, PointsHelper::kIconTag + 1);
        }
      if (auto pic = UiHelper::getHeadPath(h->Id).sprite) {
        pic->setPosition(size.width / 2, size.height / 2);
        head->addChild(pic, 0, PointsHelper::kIconTag);
      }
    }
    // Starts at 2 because starOr1 gives at least one star. A three-star hero gets copies in
    // holders 2 and 3, while 4 and 5 stay empty.
    for (int s = 2; s <= 5; ++s) {
      eng::Node* holder = panel->findDescendant("Image_listview_star_bg" + std::to_string(s));
      if (!holder) continue;
      holder->removeAllChildren();
      if (s <= h->starOr1() && starTemplate)
        if (auto* w = dynamic_cast<eng::ui::Widget*>(starTemplate)) {
          eng::Ptr<eng::ui::Widget> star = w->clone();
          star->setVisible(true);
          star->setPosition(holder->getContentSize().width / 2, holder->getContentSize().height / 2);
          holder->addChild(star);
        }
    }
    BattleWidgets::setText(panel->findDescendant("Label_level" + std::to_string(cell)), std::to_string(h->lvOr1()));
  }
  // row still points at the last row here, whose right cell has no hero when the count is odd.
  if (heroes.size() % 2 == 1)
    if (eng::Node* empty = row->findDescendant("Panel_listview_2")) empty->setVisible(false);
  if (heroes.empty())
    for (int c = 1; c <= 2; ++c)
      if (eng::Node* empty = firstRow->findDescendant("Panel_listview_" + std::to_string(c))) empty->setVisible(false);

  const size_t rows = (heroes.size() + 1) / 2;
  eng::Node* sliderBg = uiLayer2->findDescendant("Image_slider_bg");
  eng::Node* slider = uiLayer2->findDescendant("Image_slider");
  // The slider nodes can be captured as plain pointers because they lie in uiLayer2, which also
  // contains the list.
  list->addEventListener([rows, sliderBg, slider](eng::ui::ListView* sender, auto) {
    // Also keeps the divisor below at 1 or more. With 6 rows, index 2 gives 2 * 440 / 4 = 220 and
    // the slider stands at 220; index 5 gives 550, cut to 415, so it stops at 25.
    if (rows <= 2 || !slider) return;
    if (sliderBg) sliderBg->setVisible(true);
    const long index = sender->getCurSelectedIndex();
    double d = static_cast<double>(index) * 440.0 / static_cast<double>(rows - 2);
    if (d > 415 || index == static_cast<long>(rows)) d = 415;
    if (d < 0 || index == 1) d = 0;
    slider->setPositionY(440 - d);
  });
}

// Toggles a hero. Heroes not yet summoned are ignored without a message, and so is a new hero when
// the sites are full; a hero barred by the sex limit brings an alert.
void PointsLayer::createSortHero(int64_t heroId) {
  if (heroId <= 0 || heroId > 0x7fffffff) return;
  const HeroData* hero = PlayerMgr::getInstance().getHeroData(static_cast<int>(heroId));
  if (!hero || !hero->IsSummon) return;
  if (m_kind == BattleType::FourBeast && m_PointsData && m_PointsData->Limit &&
      (*m_PointsData->Limit == 0 || *m_PointsData->Limit == 1) && sexOf(heroId) != *m_PointsData->Limit) {
    UIHelper::showAlertBar(*m_PointsData->Limit == 0 ? kWomenOnly : kMenOnly);
    return;
  }
  std::vector<int64_t>& lineUp = getQueue();
  auto it = std::find(lineUp.begin(), lineUp.end(), heroId);
  if (it != lineUp.end()) {
    lineUp.erase(it);
  } else if (static_cast<int>(lineUp.size()) < m_siteCount) {
    lineUp = insertHero(lineUp, heroId);
  } else {
    return;
  }
  createSortSiteHero(lineUp);
}

// Updates the marks in the existing list instead of rebuilding it, so the player's scroll position
// stays.
void PointsLayer::createSortSiteHero(const std::vector<int64_t>& lineUp) {
  if (!uiLayer2) return;
  if (ListView) {
    std::vector<eng::Node*> marks;
    std::function<void(eng::Node*)> walk = [&](eng::Node* n) {
      if (n->getName() == "Image_change_hero") marks.push_back(n);
      for (const auto& c : n->getChildren()) walk(c.get());
    };
    walk(ListView.get());
    for (eng::Node* mark : marks)
      mark->setVisible(std::find(lineUp.begin(), lineUp.end(), int64_t{mark->getTag() / 10}) != lineUp.end());
  }
  int64_t power = 0;
  // Runs over all five sites, not just the filled ones, so that sites freed by a removal are
  // cleared. The old skeleton goes first in either case.
  for (int k = 1; k <= 5; ++k) {
    eng::Node* site = uiLayer2->findDescendant("Button_hero" + std::to_string(k));
    if (site) site->removeChildByTag(kSiteSkeletonTag + k);
    if (eng::Node* bg = uiLayer2->findDescendant("Image_hero" + std::to_string(k)))
      bg->setVisible(static_cast<size_t>(k) <= lineUp.size());
    eng::Node* remove = uiLayer2->findDescendant("Button_hero2_" + std::to_string(k));
    if (static_cast<size_t>(k) > lineUp.size()) {
      if (remove) remove->setVisible(false);
      if (site) {
        BattleWidgets::setText(site->findDescendant("Label_hero" + std::to_string(k)), "");
        for (int s = 1; s <= 5; ++s)
          if (eng::Node* star = site->findDescendant("Image_hero_star" + std::to_string(k) + "_" + std::to_string(s)))
            star->setVisible(false);
      }
      continue;
    }
    const int64_t id = lineUp[static_cast<size_t>(k) - 1];
    const HeroData* h = PlayerMgr::getInstance().getHeroData(static_cast<int>(id));
    if (h) power += h->Capacity.value_or(0);
    const int kind = m_kind;
    // The stat blocks are computed at 0.1 s steps, the fifth at 0.5 s, so the work does not fall
    // into one frame. Quick redraws may queue the same hero twice; the cache test makes the later
    // call do nothing.
    DelayCall::after(this, 0.1 * k, [id, kind] {
      auto& cache = heroDataTable();
      if (!cache.count(id)) cache[id] = HeroProCount::getAllPro(static_cast<int>(id), std::nullopt, kind);
    });
    if (site) {
      if (auto* w = dynamic_cast<eng::ui::Widget*>(site)) w->setTouchEnabled(false);
      BattleWidgets::setText(site->findDescendant("Label_hero" + std::to_string(k)), std::to_string(h ? h->lvOr1() : 1));
      for (int s = 1; s <= 5; ++s)
        if (eng::Node* star = site->findDescendant("Image_hero_star" + std::to_string(k) + "_" + std::to_string(s)))
          star->setVisible(h && s <= h->starOr1());
      if (auto skeleton = UiHelper::createSkeleton(id)) {
        skeleton->setAnimation(0, "stand", true);
        skeleton->setPosition(site->getContentSize().width / 2, site->getContentSize().height / 2);
        site->addChild(skeleton, 0, kSiteSkeletonTag + k);
      }
    }
    if (remove) {
      remove->setVisible(true);
      remove->setTag(k);
      // The line-up may have shrunk since this button was bound, hence the bounds test. Erasing
      // moves the later heroes one site forward, so everything is redrawn.
      onTap(remove, [this, k] {
        auto& q = getQueue();
        if (q.empty() || static_cast<size_t>(k) > q.size()) return;
        q.erase(q.begin() + (k - 1));
        createSortSiteHero(q);
      });
    }
  }
  BattleWidgets::setText(uiLayer2->findDescendant("AtlasLabel_attack_value"), std::to_string(power));
}
