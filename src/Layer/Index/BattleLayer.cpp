// The chapter map: opening and fetching chapters, the pager and arrows, the campaign tabs, the
// stage gate and the marks of normal and elite chapters.
#include "Layer/Index/BattleLayer.h"

#include <string>

#include "Layer/Hero/HeroListLayer.h"
#include "Layer/Index/GuideLayer.h"
#include "Layer/Index/PointsLayer.h"
#include "Layer/Index/point/PointsHelper.h"
#include "common/DataParser.h"
#include "common/DelayCall.h"
#include "common/GameMgr.h"
#include "common/Tools.h"
#include "common/ToolFuncs/AudioMgr.h"
#include "common/ToolFuncs/UIHelper.h"
#include "conf/Constant.h"
#include "conf/Instance.h"
#include "conf/InstanceJ.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/layout/LayoutCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "lib/Data.h"
#include "lib/LoadAsync.h"
#include "lib/UiHelper.h"
#include "scene/IndexScene.h"
#include "scene/battle/BattleWidgets.h"
#include "socket/Command.h"
#include "socket/socketInit.h"

namespace {

using nlohmann::json;
using PointsHelper::onTap;

constexpr const char* kPreviousNotCleared = "上一个关卡未通过";
constexpr const char* kNormalNotCleared = "普通关卡未通过";
constexpr const char* kNoPage = "没有可翻关卡";
constexpr const char* kLayout = "res/resource/point_list.json";
constexpr const char* kPictures = "res/resource/images/ui/battle/point/";
constexpr const char* kNumerals[8] = {"一", "二", "三", "四", "五", "六", "七", "八"};
constexpr int kNormal = 1;
constexpr int kElite = 3;

// The map's module state: the live map and the stage the next opening points at.
struct MapState {
  eng::Ptr<BattleLayer> live;
  std::optional<int> focusStage, focusChapter;
  int openings = 0;  // counts new_ calls, so a late reply reopens only the latest
};
MapState& state() {
  static MapState s;
  return s;
}

bool held(int kind, int chapter) { return Data::pointsOf(kind).count(chapter) > 0; }

const std::vector<conf::CampaignStage>* rowsOf(int kind, int chapter) {
  const auto& chapters = kind == kElite ? conf::InstanceJ::chapters() : conf::Instance::chapters();
  if (chapter < 1 || static_cast<size_t>(chapter) > chapters.size()) return nullptr;
  return &chapters[static_cast<size_t>(chapter) - 1];
}

int normalStageCount(int chapter) {
  const auto* rows = rowsOf(kNormal, chapter);
  return rows ? static_cast<int>(rows->size()) : 0;
}

int eliteStageCount(int chapter) {
  const auto* rows = rowsOf(kElite, chapter);
  return rows ? static_cast<int>(rows->size()) : 0;
}

// CIndex of elite stage e of a chapter, 0 without one.
int carrierOf(int chapter, int e) {
  const auto* rows = rowsOf(kElite, chapter);
  if (!rows || e < 1 || static_cast<size_t>(e) > rows->size()) return 0;
  return (*rows)[static_cast<size_t>(e) - 1].CIndex.value_or(0);
}

std::optional<int> starsOf(int kind, int chapter, int stage) {
  Data::StageRecordPtr r = Data::stageOf(kind, chapter, stage);
  return r ? r->ClearanceStar : std::nullopt;
}

// The furthest stage fields of the player record; a chapter is 1 at least, a stage 0.
int maxOf(const char* key) {
  const std::string_view k = key;
  const bool chapterField = k == "MaxIns" || k == "MaxJIns";
  return static_cast<int>(Data::userInt(key, chapterField ? 1 : 0));
}

// A chapter argument: a whole number of 1 and more; anything else is chapter 1.
int chapterOf(const json& arg, int fallback) {
  if (arg.is_null()) return std::max(fallback, 1);
  std::optional<int> v = DataParser::toInt(arg);
  if (!v || *v < 1) return 1;
  return *v;
}

void setPicture(eng::Node* node, const std::string& picture) {
  if (auto* button = dynamic_cast<eng::ui::Button*>(node))
    button->loadTextures(picture, picture, "");
  else
    BattleWidgets::loadTexture(node, picture);
}

void toast(const char* text) { UIHelper::showAlertBar(text); }

}  // namespace

BattleLayer* BattleLayer::current() {
  BattleLayer* map = state().live.get();
  return map && map->getParent() ? map : nullptr;
}

void BattleLayer::new_(int kind, const json& chapterArg, const json& stageArg) {
  MapState& s = state();
  const int opening = ++s.openings;
  if (s.live) s.live->removeFromParent();
  s.live = nullptr;
  if (!stageArg.is_null()) {
    s.focusStage = DataParser::toInt(stageArg);
    s.focusChapter = DataParser::toInt(chapterArg);
  } else {
    s.focusStage.reset();
    s.focusChapter.reset();
  }
  if (kind != kElite) kind = kNormal;
  int chapter = chapterOf(chapterArg, maxOf(kind == kElite ? "MaxJIns" : "MaxIns"));
  // The layout holds eight chapters; the battle asks for the ninth after the last stage.
  chapter = std::min(chapter, kChapters);

  if (!held(kind, chapter)) {
    const std::optional<int> focus = s.focusStage;
    socketInit::new_({{"c", Command::ChapterInfo}, {"p", {{"Instance", chapter}, {"Type", kind}}}},
                     [kind, chapter, focus, opening](const json& reply) {
                       const int family = DataParser::toInt(reply.value("Type", json())).value_or(kind);
                       Data::setPointsList(family, reply);
                       // Another opening came meanwhile, or the chapter did not arrive: no map.
                       if (state().openings != opening || !held(kind, chapter)) return;
                       new_(kind, chapter, focus ? json(*focus) : json());
                     });
    return;
  }
  if (s.focusStage && *s.focusStage > 1) {
    std::optional<int> before = starsOf(kind, chapter, *s.focusStage - 1);
    if (!before || *before < 0) {
      toast(kPreviousNotCleared);
      return;
    }
  }
  if (!Data::mScene) return;
  auto map = eng::make<BattleLayer>();
  map->setName("BattleLayer");
  map->m_kind = kind;
  map->m_chapter = chapter;
  s.live = map;
  Data::mScene->addChild(map, kZ);
  map->m_background = eng::Sprite::create(std::string("res/resource/images/ui/battle/point/point_bg") +
                                          std::to_string(chapter) + ".jpg");
  if (map->m_background) {
    const eng::Size win = Tools::getWinSize();
    map->m_background->setPosition(win.width / 2, win.height / 2);
    map->addChild(map->m_background, -1);
  }
  IndexScene::setDropAction(2);
  map->createHome();
  if (PointsHelper::atGuide(1, 22)) GuideLayer::new_(23);
  // A hero list open beneath (the map opened from an item's source) waits until the map closes.
  if (HeroListLayer* list = HeroListLayer::getLayer()) list->setVisible(false);
}

void BattleLayer::onEnter() {
  eng::Layer::onEnter();
  LoadAsync::create(LoadAsync::FuncName::PointList);
}

eng::Node* BattleLayer::panel() const {
  return m_root ? m_root->findDescendant("Image_data" + std::to_string(m_chapter)) : nullptr;
}

void BattleLayer::createHome() {
  m_root = eng::layout::LayoutCache::getInstance().widgetFromFile(kLayout);
  if (!m_root) return;
  addChild(m_root);
  onTap(m_root->findDescendant("Button_back"), [this] { closeLayer(); });

  m_pager = eng::ui::PageView::create();
  m_pager->setContentSize({10, 10});
  for (int c = 1; c <= kChapters; ++c) {
    auto page = eng::ui::Widget::create();
    page->setContentSize({700, 500});
    auto label = eng::ui::Text::create("普通", "res/resource/font/SimHei.ttf", 30);
    label->setColor({128, 128, 128});
    page->addChild(label);
    m_pager->addPage(page);
  }
  if (eng::Node* holder = m_root->findDescendant("Panel_page")) holder->addChild(m_pager);
  m_pager->addEventListener([this](eng::ui::PageView*, eng::ui::PageView::EventType) { onPageTurned(); });
  for (int c = 1; c <= kChapters; ++c)
    if (eng::Node* p = m_root->findDescendant("Image_data" + std::to_string(c))) p->setVisible(c == m_chapter);
  setTitle();
  bindStages();

  const bool left = m_chapter > 1;
  for (const char* name : {"Button_left", "Panel_button_left"})
    if (eng::Node* n = m_root->findDescendant(name)) n->setVisible(left);
  auto swing = [](eng::Node* n, double dx) {
    if (!n) return;
    n->runAction(eng::RepeatForever::create(eng::Sequence::create(
        {eng::MoveBy::create(1, {dx, 0}), eng::MoveBy::create(1, {-dx, 0})})));
  };
  swing(m_root->findDescendant("Button_left"), -20);
  swing(m_root->findDescendant("Button_right"), 20);
  onTap(m_root->findDescendant("Panel_button_left"), [this] { pageLeft(); });
  onTap(m_root->findDescendant("Button_left"), [this] { pageLeft(); });
  onTap(m_root->findDescendant("Panel_button_right"), [this] { pageRight(); });
  onTap(m_root->findDescendant("Button_right"), [this] { pageRight(); });

  if (eng::Node* star = m_root->findDescendant("Panel_star_bg"))
    if (auto* w = dynamic_cast<eng::ui::Widget*>(star)) m_starTemplate = w->clone();
  updateLine();
  if (m_chapter > 1) m_pager->setCurrentPageIndex(static_cast<size_t>(m_chapter - 1));
  bindTabs();
}

void BattleLayer::bindTabs() {
  eng::Node* common = m_root->findDescendant("Button_top_common");
  eng::Node* elite = m_root->findDescendant("Button_top_elite");
  const std::string dir = kPictures;
  if (common) {
    common->setTag(1);
    if (auto* b = dynamic_cast<eng::ui::Button*>(common))
      m_kind == kNormal ? b->loadTextures(dir + "button_top1_h.png", dir + "button_top1_h.png", "")
                        : b->loadTextures(dir + "button_top1_1.png", dir + "button_top1_h.png", "");
    onTap(common, [this] {
      if (m_kind == kNormal) return;
      m_kind = kNormal;
      new_(kNormal);
    });
  }
  if (elite) {
    elite->setTag(2);
    if (auto* b = dynamic_cast<eng::ui::Button*>(elite))
      m_kind == kElite ? b->loadTextures(dir + "button_top2_h.png", dir + "button_top2_h.png", "")
                       : b->loadTextures(dir + "button_top2_1.png", dir + "button_top2_h.png", "");
    onTap(elite, [this] {
      if (m_kind == kElite) return;
      if (Data::pointsOf(kElite).empty())
        sendData(maxOf("MaxJIns"), true, kElite);
      else
        new_(kElite, maxOf("MaxJIns"));
    });
  }
}

void BattleLayer::setTitle() {
  const auto& chapters = Data::pointsOf(m_kind);
  auto it = chapters.find(m_chapter);
  const std::string name = it != chapters.end() ? it->second.Name : "";
  const int n = std::clamp(m_chapter, 1, kChapters);
  BattleWidgets::setText(m_root->findDescendant("Label_top"), std::string("第") + kNumerals[n - 1] + "章 " + name);
}

void BattleLayer::bindStages() {
  eng::Node* p = panel();
  if (!p) return;
  int last = 0;
  if (m_kind == kNormal) {
    const auto& chapters = Data::pointsOf(kNormal);
    auto it = chapters.find(m_chapter);
    last = it != chapters.end() ? static_cast<int>(it->second.Detail.size()) : 0;
  } else {
    last = carrierOf(m_chapter, eliteStageCount(m_chapter));
  }
  int panels = 0;
  for (int i = 1; i <= last; ++i) {
    eng::Node* target = p->findDescendant("Panel_guanka" + std::to_string(i));
    int tag = i;
    if (target) {
      ++panels;
      if (m_kind == kElite) tag = panels;
    } else {
      target = p->findDescendant("Button_guanka" + std::to_string(i));
    }
    if (!target) continue;
    target->setTag(tag);
    onTap(target, [this, tag] {
      AudioMgr::playEffect("button_click");
      createPointsDetail(tag);
    });
  }
}

void BattleLayer::pageLeft() {
  if (!m_pager) return;
  const long p = m_pager->getCurrentPageIndex();
  if (p - 1 < 0) {
    toast(kNoPage);
    return;
  }
  if (!held(m_kind, static_cast<int>(p))) {
    sendData(static_cast<int>(p));
    return;
  }
  m_pager->scrollToPage(static_cast<size_t>(p - 1));
}

void BattleLayer::pageRight() {
  if (!m_pager) return;
  const long p = std::max(m_pager->getCurrentPageIndex(), 0L);
  if (!held(m_kind, static_cast<int>(p) + 2)) {
    GameMgr::getInstance().showWaitingLayer(true);
    sendData(static_cast<int>(p) + 2);
    return;
  }
  m_pager->scrollToPage(static_cast<size_t>(p + 1));
}

void BattleLayer::onPageTurned() {
  const int n = static_cast<int>(m_pager->getCurrentPageIndex()) + 1;
  if (n == m_chapter) return;
  if (!held(m_kind, n)) {
    m_pager->scrollToPage(static_cast<size_t>(m_chapter - 1));
    return;
  }
  showChapter(n);
}

void BattleLayer::showChapter(int n) {
  m_chapter = n;
  for (const char* name : {"Button_left", "Panel_button_left"})
    if (eng::Node* node = m_root->findDescendant(name)) node->setVisible(n > 1);
  for (int c = 1; c <= kChapters; ++c)
    if (eng::Node* p = m_root->findDescendant("Image_data" + std::to_string(c))) p->setVisible(c == n);
  setTitle();
  updateLine();
  bindStages();
}

void BattleLayer::sendData(int chapter, bool reopen, std::optional<int> kind) {
  if (chapter <= 0) chapter = 1;
  const int family = kind.value_or(m_kind);
  eng::Ptr<BattleLayer> self = this;
  socketInit::new_({{"c", Command::ChapterInfo}, {"p", {{"Instance", chapter}, {"Type", family}}}},
                   [self, chapter, reopen, kind, family](const json& reply) {
                     if (!reply.is_object() || !reply.contains("i")) {
                       const json& error = reply.is_object() ? reply.value("error", json()) : json();
                       if (error.is_string()) toast(error.get_ref<const std::string&>().c_str());
                       return;
                     }
                     Data::setPointsList(DataParser::toInt(reply.value("Type", json())).value_or(family), reply);
                     // The map may have closed while the chapter came: it stays stored, unseen.
                     if (current() != self.get()) return;
                     if (kind) self->m_kind = *kind;
                     if (reopen)
                       new_(self->m_kind, chapter);
                     else if (self->m_pager && chapter <= kChapters)
                       self->m_pager->scrollToPage(static_cast<size_t>(chapter - 1));
                   });
}

void BattleLayer::createPointsDetail(int s) {
  const int maxIns = maxOf("MaxIns");
  const int maxClass = maxOf("MaxClass");
  if (m_kind == kNormal) {
    if (m_chapter == maxIns && s - 1 > maxClass) {
      toast(kPreviousNotCleared);
      return;
    }
  } else {
    const bool closed = (maxIns <= 1 && maxClass < normalStageCount(1)) || maxIns < m_chapter ||
                        (m_chapter == maxIns && carrierOf(m_chapter, s) > maxClass);
    if (closed) {
      toast(m_chapter == maxIns ? kNormalNotCleared : kPreviousNotCleared);
      return;
    }
  }
  const auto& chapters = Data::pointsOf(m_kind);
  auto it = chapters.find(m_chapter);
  json list = json::array();
  if (it != chapters.end())
    for (size_t k = 0; k < it->second.Detail.size(); ++k) list.push_back(static_cast<int>(k) + 1);
  PointsLayer::new_(m_kind, list, m_chapter, s);
}

void BattleLayer::closeLayer() {
  GameMgr::getInstance().dispatchCustomEvent(std::string(Constant::EventName::Global_Refresh));
  if (state().live.get() == this) state().live = nullptr;
  eng::Ptr<BattleLayer> keep = this;
  removeFromParent();
  GameMgr::getInstance().showPlayerInfo(true);
  if (HeroListLayer* list = HeroListLayer::getLayer()) list->setVisible(true);
}

void BattleLayer::updateLine() {
  BattleLayer* map = current();
  if (!map || !map->m_root) return;
  if (map->m_kind == kNormal)
    map->createNomClass();
  else
    map->createJClass();
}

void BattleLayer::prepareMarks() {
  if (eng::Node* pointer = m_root->findDescendant("Image_indicators")) {
    pointer->setVisible(false);
    pointer->stopAllActions();
    pointer->runAction(eng::RepeatForever::create(eng::Sequence::create(
        {eng::MoveBy::create(0.6, {0, 20}), eng::MoveBy::create(0.6, {0, -20})})));
  }
  if (eng::Node* star = m_root->findDescendant("Panel_star_bg")) star->setVisible(false);
}

void BattleLayer::pointAt(eng::Node* mark) {
  eng::Node* pointer = m_root->findDescendant("Image_indicators");
  if (!pointer || !mark) return;
  eng::Ptr<eng::Node> keep = pointer;
  keep->stopAllActions();
  if (keep->getParent() != mark) {
    keep->removeFromParent();
    mark->addChild(keep, 2);
  }
  const eng::Size size = mark->getContentSize();
  keep->setPosition(size.width / 2, size.height);
  keep->setVisible(true);
  keep->runAction(eng::RepeatForever::create(eng::Sequence::create(
      {eng::MoveBy::create(0.6, {0, 20}), eng::MoveBy::create(0.6, {0, -20})})));
}

void BattleLayer::drawBoss(eng::Node* mark, int markIndex, const Data::StageRecordPtr& record) {
  mark->removeChildByTag(kBossTag);
  const conf::StageCommon* row = record ? record->common() : nullptr;
  const int boss = row ? row->lastFight3Id() : 0;
  if (boss > 0) {
    eng::Ptr<eng::Node> keep = mark;
    DelayCall::after(this, 0.01 * markIndex, [keep, boss] {
      keep->removeChildByTag(kBossTag);
      auto skeleton = UiHelper::createSkeleton(boss);
      if (!skeleton) return;
      skeleton->setAnimation(0, "stand", true);
      const eng::Size size = keep->getContentSize();
      skeleton->setPosition(size.width / 2, size.height / 2 + 10);
      if (Tools::getCardTypeById(int64_t{boss}) == Constant::CardType::Hero) skeleton->setScaleX(-skeleton->getScaleX());
      keep->addChild(skeleton, 1, kBossTag);
    });
  }
  drawStars(mark, markIndex, record ? record->ClearanceStar : std::nullopt);
}

void BattleLayer::drawStars(eng::Node* mark, int markIndex, std::optional<int> stars) {
  const std::string name = "Panel_star_bg" + std::to_string(markIndex);
  if (eng::Node* old = mark->getChildByName(name)) old->removeFromParent();
  if (!m_starTemplate) return;
  eng::Ptr<eng::ui::Widget> copy = m_starTemplate->clone();
  copy->setName(name);
  const bool shown = stars && *stars > 0;
  copy->setVisible(shown);
  for (int k = 1; k <= 3; ++k)
    if (eng::Node* star = copy->findDescendant("Image_star" + std::to_string(k)))
      star->setVisible(shown && k <= *stars);
  copy->setPosition(mark->getContentSize().width / 2 - copy->getContentSize().width / 2, -copy->getContentSize().height);
  mark->addChild(copy, 3);
}

void BattleLayer::createNomClass() {
  prepareMarks();
  eng::Node* p = panel();
  if (!p) return;
  const MapState& s = state();
  const std::string dir = kPictures;
  const int stages = static_cast<int>(Data::pointsOf(kNormal)[m_chapter].Detail.size());
  for (int i = 1; i <= stages; ++i) {
    eng::Node* mark = p->findDescendant("Button_guanka" + std::to_string(i));
    if (!mark) break;
    Data::StageRecordPtr record = Data::stageOf(kNormal, m_chapter, i);
    const auto* row = record ? std::get_if<conf::CampaignStage>(&record->row) : nullptr;
    const bool boss = row && row->isBossStage();
    const std::optional<int> stars = record ? record->ClearanceStar : std::nullopt;
    if (boss) drawBoss(mark, i, record);
    const bool reached = i == 1 || starsOf(kNormal, m_chapter, i - 1).has_value();
    mark->setVisible(reached);
    if (stars && *stars > 0) {
      if (eng::Node* line = p->findDescendant("Image_line" + std::to_string(i))) {
        BattleWidgets::loadTexture(line, dir + "line.png");
        line->setVisible(true);
      }
      if (!boss) {
        setPicture(mark, dir + "landmarks3.png");
        if (auto* w = dynamic_cast<eng::ui::Widget*>(mark)) w->setEnabled(false);
      }
    }
    const bool next = (i > 1 && !stars && starsOf(kNormal, m_chapter, i - 1)) || (i == 1 && !stars);
    if ((!s.focusStage && next) || (s.focusStage == i && s.focusChapter == m_chapter)) pointAt(mark);
  }
}

void BattleLayer::createJClass() {
  prepareMarks();
  eng::Node* p = panel();
  if (!p) return;
  const MapState& s = state();
  const std::string dir = kPictures;
  const int maxJIns = maxOf("MaxJIns"), maxJClass = maxOf("MaxJClass"), maxIns = maxOf("MaxIns");
  const int elites = eliteStageCount(m_chapter);
  int bound = 0;  // marks up to this stage number are revealed
  if (m_chapter < maxJIns) {
    bound = normalStageCount(m_chapter);
  } else if (m_chapter == maxJIns) {
    // With every elite stage of the chapter cleared there is no next one to stop at: all show.
    bound = maxJClass + 1 <= elites ? carrierOf(m_chapter, maxJClass + 1) : normalStageCount(m_chapter);
  } else if (m_chapter > 1 && m_chapter <= maxIns && maxJIns == m_chapter - 1 &&
             maxJClass == eliteStageCount(m_chapter - 1)) {
    bound = carrierOf(m_chapter, 1);
  }
  int e = 0;
  for (int i = 1; i <= normalStageCount(m_chapter); ++i) {
    eng::Node* mark = p->findDescendant("Button_guanka" + std::to_string(i));
    if (!mark) break;
    eng::Node* line = i > 1 ? p->findDescendant("Image_line" + std::to_string(i - 1)) : nullptr;
    if (line) line->setVisible(false);
    const auto* normal = conf::Instance::stage(m_chapter, i);
    const bool boss = normal && normal->isBossStage();
    if (boss) ++e;
    const bool revealed = i <= bound;
    mark->setVisible(revealed);
    if (!revealed) continue;
    if (line) {
      BattleWidgets::loadTexture(line, dir + "line2.png");
      line->setVisible(true);
    }
    if (!boss) {
      setPicture(mark, dir + "landmarks3.png");
      if (auto* w = dynamic_cast<eng::ui::Widget*>(mark)) w->setEnabled(false);
      continue;
    }
    drawBoss(mark, i, Data::stageOf(kElite, m_chapter, e));
    const bool next =
        (!s.focusStage && e == maxJClass + 1 && m_chapter == maxJIns) ||
        (m_chapter > 1 && maxJClass == eliteStageCount(m_chapter - 1) && e == 1 && maxJIns == m_chapter - 1) ||
        (s.focusStage == e && s.focusChapter == m_chapter);
    if (next) pointAt(mark);
  }
}
