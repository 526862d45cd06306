// The hero list: its sort, its timed build, its cells, the row tabs, summons and its tutorial
// steps.
#include "Layer/Hero/HeroListLayer.h"

#include <algorithm>
#include <string>

#include "Layer/Alert/AlertLayout.h"
#include "Layer/Hero/HeroInfoLayer.h"
#include "Layer/Hero/SoulAcquireAlert.h"
#include "Layer/Index/GuideLayer.h"
#include "common/DelayCall.h"
#include "common/PlayerMgr.h"
#include "common/ToolFuncs/AudioMgr.h"
#include "common/ToolFuncs/CardInfo.h"
#include "common/ToolFuncs/CardPicker.h"
#include "common/ToolFuncs/UIHelper.h"
#include "conf/Constant.h"
#include "engine/director/Director.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "lib/Data.h"
#include "lib/LoadAsync.h"
#include "lib/SendHelper.h"
#include "lib/UiHelper.h"
#include "socket/Command.h"
#include "socket/socketInit.h"

namespace {

// Both pointers own nothing. `init` points `s_live` at the newest list and `build` fills
// `s_listView`, so they must be cleared before the layer they name is destroyed. The destructor
// clears them only if `s_live` is still this layer, which keeps a newer list's pointers intact
// when an older one dies late.
HeroListLayer* s_live = nullptr;
eng::ui::ListView* s_listView = nullptr;

constexpr const char* kNameNode = "Hero_Name_Node";
const eng::Size kListStarSize{20, 20};

// The test for -1 is needed because a soul count of zero or more would pass the comparison with
// it. With a need of 10, a count of 10 qualifies and 9 does not.
bool isSummonable(const HeroData& h) {
  return !h.IsSummon && h.NeedSoulNum != -1 && h.CurSoulNum >= h.NeedSoulNum;
}

// A negative need has no target to show, so 3 souls against -1 reads "3/-".
std::string countText(int have, int need) {
  return std::to_string(have) + "/" + (need < 0 ? std::string("-") : std::to_string(need));
}

// The static empty object gives a missing or malformed record something to refer to, so callers
// can look up keys without checking first.
const nlohmann::json& guideRecord() {
  static const nlohmann::json none = nlohmann::json::object();
  if (!Data::GuideList.is_object()) return none;
  auto it = Data::GuideList.find("Guide");
  return it != Data::GuideList.end() && it->is_object() ? *it : none;
}

// An absent or non-numeric key reads as 0. For "Type" that counts as below 6, while for "Done" and
// "Start" it matches no tutorial step.
int guideInt(const char* key) {
  const nlohmann::json& g = guideRecord();
  auto it = g.find(key);
  return it != g.end() && it->is_number() ? it->get<int>() : 0;
}

// The name node centred in its holder, replacing an earlier one.
void placeHeroName(eng::Node* holder, const HeroData& hero) {
  holder->removeChildByName(kNameNode);
  auto name = UIHelper::createHeroNameNode(18, 5, hero.Id, hero.TotalClass);
  name->setName(kNameNode);
  name->setPosition(holder->getContentSize().width / 2, holder->getContentSize().height / 2);
  holder->addChild(name);
}

}  // namespace

eng::Ptr<HeroListLayer> HeroListLayer::create() {
  auto layer = eng::make<HeroListLayer>();
  layer->init();
  return layer;
}

HeroListLayer* HeroListLayer::getLayer() { return s_live; }

void HeroListLayer::setLayer() {
  s_live = nullptr;
  s_listView = nullptr;
}

void HeroListLayer::setheroListViewVisible(bool visible) {
  // Both pointers are tested because `s_live` is set at the start of `init`, before the first
  // build has set `s_listView`.
  if (s_live && s_listView) s_listView->setVisible(visible);
}

HeroListLayer::HeroListLayer() {
  setName("HeroListLayer");
  m_widget = AlertLayout::load(kLayoutFile);
  addChild(m_widget);
  // The delayed build steps run on a node of their own, so stopping all its actions cancels a
  // build without touching actions on the layer itself.
  m_buildSteps = eng::Node::create();
  addChild(m_buildSteps);
}

HeroListLayer::~HeroListLayer() {
  if (s_live == this) setLayer();
}

bool HeroListLayer::init() {
  s_live = this;
  m_curPosType = Constant::HeroPosition::ALL;
  m_listView = m_widget->find<eng::ui::ListView>("Hero_List_View");

  // The models leave the tree; cells are their copies and keep their touch handling.
  auto takeModel = [this](const char* name) {
    // The owning pointer is taken before the model is detached, so the model outlives its removal
    // from the tree.
    eng::Ptr<eng::ui::Widget> model(m_widget->find(name));
    model->removeFromParent(false);
    return model;
  };
  m_ownHeroNode = takeModel("Own_Hero_Bg");
  m_unownHeroNode = takeModel("UnOwn_Hero_Bg");
  m_separator = takeModel("Seperation_Layout");
  m_ownHeroNode->setTouchEnabled(true);
  m_unownHeroNode->setTouchEnabled(true);
  // The tag is the cell's place among the owned heroes, counted from 1. A tag of 0 is turned away
  // by `openHeroInfo`.
  m_ownHeroNode->addTouchEventListener([this](eng::ui::Widget* cell, eng::ui::TouchEventType type) {
    if (type == eng::ui::TouchEventType::Began) AudioMgr::playEffect("button_click");
    if (type == eng::ui::TouchEventType::Ended) openHeroInfo(cell->getTag());
  });
  m_unownHeroNode->addTouchEventListener([this](eng::ui::Widget* cell, eng::ui::TouchEventType type) {
    if (type != eng::ui::TouchEventType::Ended) return;
    // The pointer form of `any_cast` gives null instead of throwing when the cell holds no int, so
    // such a cell ignores the tap. The hero is then looked up afresh, because its souls may have
    // changed since the cell was built.
    const int* id = std::any_cast<int>(&cell->getUserData());
    if (!id) return;
    const HeroData* hero = PlayerMgr::getInstance().getHeroData(*id);
    if (hero && isSummonable(*hero)) {
      summon(*id);
    } else {
      addChild(SoulAcquireAlert::create(*id), 1);
    }
  });

  const std::pair<const char*, int> tabs[] = {{"All_Btn", Constant::HeroPosition::ALL},
                                              {"Front_Btn", Constant::HeroPosition::Front},
                                              {"Mid_Btn", Constant::HeroPosition::Middle},
                                              {"Back_Btn", Constant::HeroPosition::Back}};
  for (const auto& tab : tabs) {
    const int position = tab.second;
    auto* button = m_widget->find<eng::ui::Button>(tab.first);
    button->addTouchEventListener([this, position](eng::ui::Widget* sender, eng::ui::TouchEventType type) {
      auto* b = static_cast<eng::ui::Button*>(sender);
      // The selected tab ignores touches. Another tab is raised as soon as it is pressed and
      // lowered again only if the touch is cancelled; after a completed tap it stays raised as the
      // new selection.
      if (b == m_curSelBtn) return;
      switch (type) {
        case eng::ui::TouchEventType::Began:
          AudioMgr::playEffect("interface_switching");
          b->setLocalZOrder(Constant::ACTIVE_TAG_ZORDER);
          break;
        case eng::ui::TouchEventType::Canceled:
          b->setLocalZOrder(Constant::INACTIVE_TAG_ZORDER);
          break;
        case eng::ui::TouchEventType::Ended:
          switchTab(b, position);
          break;
        default:
          break;
      }
    });
  }
  m_curSelBtn = m_widget->find<eng::ui::Button>("All_Btn");
  UIHelper::setUIBtnEnabled(m_curSelBtn, false);
  m_widget->find<eng::ui::Button>("Return_Btn")->addTouchEventListener(AlertLayout::onEnded([this] {
    // Removal may drop the last reference to the layer while its own handler is still running, so
    // this one holds it until the handler ends.
    eng::Ptr<HeroListLayer> keep(this);
    removeFromParent();
    setLayer();
  }));

  // The first build keeps the hub's equipment badge; later ones clear it first.
  build();
  // This comes after the build because the tutorial step opens the first owned hero. `build` fills
  // the id list at once, even though the cells appear later.
  startTutorial();
  return true;
}

void HeroListLayer::switchTab(eng::ui::Button* button, int position) {
  if (button == m_curSelBtn) return;
  if (m_curSelBtn) {
    m_curSelBtn->setLocalZOrder(Constant::INACTIVE_TAG_ZORDER);
    UIHelper::setUIBtnEnabled(m_curSelBtn, true);
  }
  UIHelper::setUIBtnEnabled(button, false);
  m_curSelBtn = button;
  // The row must be stored before reloading, since `organizeHeroList` filters by it.
  m_curPosType = position;
  reload();
}

// Cells only ever raise `EquipState` to 1, so it has to be reset here. Otherwise it would stay
// raised after the last piece of equipment had been dealt with.
void HeroListLayer::reload() {
  Data::setState({{"EquipState", 0}});
  build();
}

// Summonable heroes go in front of the owned ones in `m_ownHeroList`, but `m_ownHeroIdList` holds
// owned heroes only. With 2 summonable and 5 owned, the first has 7 entries and the second 5, and
// the hero at index 2 of the first has position 1. Indices of the two lists are therefore not
// interchangeable.
void HeroListLayer::organizeHeroList() {
  auto& all = PlayerMgr::getInstance().getHeroList();
  std::vector<HeroData*> row = CardPicker::pickHeroByPos(CardPicker::valuesOf(all), m_curPosType);
  std::vector<HeroData*> owned, summonable, unowned;
  for (HeroData* h : row) {
    if (h->IsBoss.value_or(0) == 1) continue;
    if (h->IsSummon) {
      owned.push_back(h);
    } else if (isSummonable(*h)) {
      summonable.push_back(h);
    } else {
      unowned.push_back(h);
    }
  }
  // Each key counts only when the earlier ones tie, so a 3-star hero at level 10 comes before a
  // 2-star hero at level 40. A missing quality counts as 1, and the id settles full ties so that
  // the order is the same on every build.
  std::stable_sort(owned.begin(), owned.end(), [](const HeroData* a, const HeroData* b) {
    if (a->HStar != b->HStar) return a->HStar > b->HStar;
    if (a->lvOr1() != b->lvOr1()) return a->lvOr1() > b->lvOr1();
    if (a->Quality.value_or(1) != b->Quality.value_or(1)) return a->Quality.value_or(1) > b->Quality.value_or(1);
    return a->Id > b->Id;
  });
  m_ownHeroIdList.clear();
  for (const HeroData* h : owned) m_ownHeroIdList.push_back(h->Id);
  m_summonAbleNum = static_cast<int>(summonable.size());
  m_ownHeroList = summonable;
  m_ownHeroList.insert(m_ownHeroList.end(), owned.begin(), owned.end());
  // The raw soul count decides, not the share of the need: 8 of 80 comes before 7 of 10.
  std::stable_sort(unowned.begin(), unowned.end(), [](const HeroData* a, const HeroData* b) {
    if (a->CurSoulNum != b->CurSoulNum) return a->CurSoulNum > b->CurSoulNum;
    return a->Id > b->Id;
  });
  m_unownHeroList = unowned;

  // The front entry is a summonable hero because those were inserted first. The callback checks
  // the count again before calling `front`, which must not run on an empty list, and checks the
  // hero again because its souls may have changed while the guide was showing.
  if (m_summonAbleNum > 0 && guideInt("Type") < 6) {
    eng::Ptr<HeroListLayer> self(this);
    GuideSprite = GuideLayer::new_(74, [self] {
      // The action outlives the step: a list that has gone summons nothing.
      if (!self->isRunning()) return;
      if (self->m_summonAbleNum > 0 && isSummonable(*self->m_ownHeroList.front()))
        self->summon(self->m_ownHeroList.front()->Id, true);
    });
  }
}

void HeroListLayer::build() {
  organizeHeroList();
  // Steps left from an earlier build must be cancelled and its half-filled row dropped, or old
  // cells would land in the new list after a quick tab change.
  m_buildSteps->stopAllActions();
  m_pendingRow.clear();
  m_listView->removeAllItems();
  m_listView->jumpToTop();
  s_listView = m_listView;

  const double n = static_cast<double>(m_ownHeroList.size());
  // With 4 heroes and a step of s, cells arrive at s, 2s, 3s and 4s, and the last partial row is
  // pushed at 5s. The separator is due at 5s too, so this call must come first to queue that row
  // ahead of it.
  scheduleCells(m_ownHeroList, kOwnCellSeconds, kOwnCellSeconds);
  DelayCall::after(m_buildSteps.get(), n * kOwnCellSeconds + kOwnCellSeconds, [this] {
    m_listView->pushBackCustomItem(m_separator->clone());
    m_listView->scrollToTop(kScrollTopSeconds);
  });
  // The second group starts one step after the separator, at 6s in a list with 4 heroes above it.
  scheduleCells(m_unownHeroList, n * kOwnCellSeconds + 2 * kOwnCellSeconds, kUnownCellSeconds);
}

// The k-th cell (from 0) at start + k x step; the last partial row one step after the last cell.
void HeroListLayer::scheduleCells(const std::vector<HeroData*>& heroes, double start, double step) {
  // The steps carry ids rather than pointers, so each one reads the hero's current data when it
  // fires and skips a hero that is no longer there.
  std::vector<int> ids;
  for (const HeroData* h : heroes) ids.push_back(h->Id);
  for (std::size_t k = 0; k < ids.size(); ++k) {
    int id = ids[k];
    DelayCall::after(m_buildSteps.get(), start + static_cast<double>(k) * step, [this, id] {
      HeroData* hero = PlayerMgr::getInstance().getHeroData(id);
      if (!hero) return;
      // The result is the place in the owned list counted from 1, or 0 for a hero that was not
      // owned when the list was organized.
      auto it = std::find(m_ownHeroIdList.begin(), m_ownHeroIdList.end(), id);
      int position = it == m_ownHeroIdList.end() ? 0 : static_cast<int>(it - m_ownHeroIdList.begin()) + 1;
      takeCell(createHeroNode(*hero, position));
    });
  }
  // If the last cell has already completed its row, nothing is pending and `pushRow` returns
  // without adding an empty one.
  DelayCall::after(m_buildSteps.get(), start + static_cast<double>(ids.size()) * step, [this] { pushRow(); });
}

void HeroListLayer::takeCell(eng::Ptr<eng::ui::Widget> cell) {
  m_pendingRow.push_back(std::move(cell));
  if (static_cast<int>(m_pendingRow.size()) == kCellsPerRow) pushRow();
}

void HeroListLayer::pushRow() {
  if (m_pendingRow.empty()) return;
  auto row = eng::ui::Layout::create();
  row->setContentSize({kRowWidth, kRowHeight});
  for (std::size_t i = 0; i < m_pendingRow.size(); ++i) {
    auto& cell = m_pendingRow[i];
    const eng::Size& size = cell->getContentSize();
    const double k = static_cast<double>(i + 1);
    cell->setAnchorPoint({0.5, 0.5});
    // The second cell sits in the middle, and the first and third touch the row's edges. In a row
    // 600 wide with cells 180 wide, the centres are 90, 300 and 510. A partial row fills from the
    // left.
    cell->setPosition(kRowWidth / 2 + (k - 2) * (kRowWidth - size.width) / 2, size.height / 2);
    row->addChild(cell);
  }
  m_pendingRow.clear();
  m_listView->pushBackCustomItem(row);
}

// Both kinds of cell contain the type image and the name holder, so those are filled here once.
// The position matters only to owned heroes.
eng::Ptr<eng::ui::Widget> HeroListLayer::createHeroNode(HeroData& hero, int position) {
  eng::Ptr<eng::ui::Widget> cell = hero.IsSummon ? createOwnHeroNode(hero, position) : createUnOwnHeroNode(hero);
  cell->find<eng::ui::ImageView>("Hero_Type_Img")->loadTexture(CardInfo::getHeroTypePic(hero.HType));
  placeHeroName(cell->find("Hero_Name_Label"), hero);
  return cell;
}

eng::Ptr<eng::ui::Widget> HeroListLayer::createOwnHeroNode(HeroData& hero, int position) {
  eng::Ptr<eng::ui::Widget> cell = m_ownHeroNode->clone();
  cell->setTag(position);
  cell->find<eng::ui::ImageView>("Hero_Name_Label")->loadTexture(CardInfo::getHeroNameFrame(hero.TotalClass));
  auto* icon = cell->find<eng::ui::ImageView>("Hero_Icon_Img");
  icon->loadTexture(UiHelper::getHeadPath(hero.Id, 2).frameName);
  UIHelper::loadHeroIconFrame(icon->find<eng::ui::ImageView>("Frame_Img"), hero.TotalClass);
  icon->find<eng::ui::Text>("Lv_Label")->setString(std::to_string(hero.lvOr1()));
  UIHelper::reloadStarNode(icon, hero.HStar, kListStarSize);
  if (auto* stars = icon->getChildByName(UIHelper::kStarNodeName)) stars->setPositionY(5);

  bool somethingToDo = false;
  const int lv = hero.lvOr1();
  if (hero.EquipList) {
    // At most six slots are read, matched to nodes numbered from 1, so slot 0 fills
    // `Hero_Equip_1`. A hero without an equipment list keeps the marks as the model has them.
    for (std::size_t i = 0; i < hero.EquipList->size() && i < 6; ++i) {
      const EquipSlot& slot = (*hero.EquipList)[i];
      auto* mark = cell->find<eng::ui::ImageView>("Hero_Equip_" + std::to_string(i + 1));
      auto* iconImg = mark->find<eng::ui::ImageView>("Icon_Img");
      auto* state = mark->find<eng::ui::ImageView>("State_Img");
      if (slot.isEquip) {
        state->setVisible(false);
        iconImg->setVisible(true);
        iconImg->loadTexture(CardInfo::getCardIconName(slot.Id));
        continue;
      }
      iconImg->setVisible(false);
      // An empty slot whose item is in the `UnOwn` state shows neither icon nor hint and does not
      // count as something to do.
      if (CardInfo::getEquipState(slot.Id, lv) == Constant::EquipState::UnOwn) {
        state->setVisible(false);
        continue;
      }
      mark->loadTexture("res/resource/images/ui/HeroList/equip_state_tip_bg.png");
      state->setVisible(true);
      const auto* item = PlayerMgr::getInstance().getPackageItem(slot.Id).card.view().equip();
      // An item needing level 20 on a level 15 hero gets the disabled hint, yet still lights the
      // cell's equipment mark. If no item data is found, the enabled hint is used.
      const bool tooLow = item && item->NeedLevel > lv;
      state->loadTexture(tooLow ? "res/resource/images/ui/common/equip_disable_tip.png"
                                : "res/resource/images/ui/common/equip_enable_tip.png");
      somethingToDo = true;
    }
  }
  cell->find("Equip_State_Img")->setVisible(somethingToDo);
  if (somethingToDo) Data::setState({{"EquipState", 1}});
  return cell;
}

eng::Ptr<eng::ui::Widget> HeroListLayer::createUnOwnHeroNode(HeroData& hero) {
  eng::Ptr<eng::ui::Widget> cell = m_unownHeroNode->clone();
  // The id is stored instead of a position because these heroes are not in `m_ownHeroIdList`.
  cell->setUserData(hero.Id);
  auto* bg = cell->find("Hero_Icon_Bg");
  bg->removeAllChildren();
  if (auto head = UiHelper::getHeadPath(hero.Id).sprite) {
    const eng::Size& box = bg->getContentSize();
    const eng::Size& pic = head->getContentSize();
    // Each axis is scaled by itself so the picture fills the box: 100 by 160 in a box of 80 by 80
    // gives 0.8 and 0.5. The check prevents a division by zero.
    if (pic.width > 0 && pic.height > 0) head->setScale(box.width / pic.width, box.height / pic.height);
    head->setAnchorPoint({0.5, 0.5});
    head->setPosition(box.width / 2, box.height / 2);
    UIHelper::setGreyEffect(head.get());
    bg->addChild(head);
  }
  const int need = hero.NeedSoulNum;
  // A need of zero or less gives an empty bar and avoids the division. Otherwise 30 of 80 gives
  // 37.5, and 95 of 80 is capped at 100.
  double percent = need <= 0 ? 0 : std::min(100.0, 100.0 * hero.CurSoulNum / need);
  cell->find<eng::ui::LoadingBar>("Soul_Progress_Bar")->setPercent(need == -1 ? 0 : percent);
  cell->find<eng::ui::Text>("Soul_Progress_Label")
      ->setString(isSummonable(hero) ? std::string("可召唤") : countText(hero.CurSoulNum, need));
  return cell;
}

void HeroListLayer::openHeroInfo(int position) {
  // This also covers the tutorial, which asks for position 1 even when no hero is owned; nothing
  // opens then and the guide stays up.
  if (position < 1 || position > static_cast<int>(m_ownHeroIdList.size())) return;
  if (GuideSprite) {
    GuideSprite->removeFromParent();
    GuideSprite = nullptr;
  }
  m_listView->setVisible(false);
  // The detail counts its heroes from 0; a cell's position counts from 1.
  addChild(HeroInfoLayer::create(static_cast<std::size_t>(position - 1), m_ownHeroIdList), 2);
}

// The captured pointer keeps the layer alive until the reply arrives, even if the player has left
// the list. A reply that is not an object changes nothing.
void HeroListLayer::summon(int heroId, bool tutorialSave) {
  eng::Ptr<HeroListLayer> self(this);
  socketInit::new_({{"c", Command::HeroStarUp}, {"p", {{"Id", heroId}}}},
                   [self, heroId, tutorialSave](const nlohmann::json& reply) {
                     if (!reply.is_object()) return;
                     if (tutorialSave) SendHelper::createGuide(6, 75);
                     PlayerMgr& model = PlayerMgr::getInstance();
                     const HeroData* before = model.getHeroData(heroId);
                     // The need is copied before `setHeroData` stores the reply, because it is the
                     // number of pieces to take from the package. An unknown hero takes 0.
                     const int need = before ? before->NeedSoulNum : 0;
                     // The reveal shows the star the server gave the hero.
                     std::optional<int> star;
                     if (auto b = reply.find("b"); b != reply.end() && b->is_number_integer()) star = b->get<int>();
                     UIHelper::playAcquireHeroAnim(heroId, nullptr, star);
                     model.subPackageItemNum(CardInfo::getPieceId(heroId), need);
                     model.setHeroData(reply);
                     // The model is updated whether or not the list is still on screen, but only a
                     // running list is rebuilt.
                     if (self->isRunning()) self->reload();
                   });
}

// "Done" at 36 takes precedence over any "Start" value. A "Start" of 76 shows step 77, while 80
// shows step 80 itself; other values show no guide.
void HeroListLayer::startTutorial() {
  const int done = guideInt("Done");
  const int start = guideInt("Start");
  int step = 0;
  if (done == 36) {
    step = 37;
  } else if (start == 76) {
    step = 77;
  } else if (start == 80) {
    step = 80;
  }
  if (step == 0) return;
  eng::Ptr<HeroListLayer> self(this);
  GuideSprite = GuideLayer::new_(step, [self] {
    if (self->isRunning()) self->openHeroInfo(1);
  });
}

// The listener is added on each entry and removed on each exit, so re-entering does not make one
// event rebuild the list twice.
void HeroListLayer::onEnter() {
  eng::Layer::onEnter();
  LoadAsync::create(LoadAsync::FuncName::HeroInfo);
  if (auto* d = eng::Director::getInstance())
    d->eventDispatcher().addCustomListener(std::string(Constant::EventName::RefreshHeroList), this,
                                           [this](const eng::CustomEvent&) { reload(); });
}

void HeroListLayer::onExit() {
  LoadAsync::release(LoadAsync::FuncName::HeroInfo);
  LoadAsync::release(LoadAsync::FuncName::HeroList);
  if (auto* d = eng::Director::getInstance()) {
    // The layer's own listeners go before `Global_Refresh` is sent, so a `RefreshHeroList` raised
    // in response cannot rebuild a list that is leaving.
    d->eventDispatcher().removeCustomListenersFor(this);
    d->eventDispatcher().dispatchCustomEvent(std::string(Constant::EventName::Global_Refresh));
  }
  eng::Layer::onExit();
}
