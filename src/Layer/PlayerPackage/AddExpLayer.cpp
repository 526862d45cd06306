// The exp feeding popup: the hero cells, the hold repeat, the local level-up simulation, the bar
// animation and the batches.
#include "Layer/PlayerPackage/AddExpLayer.h"

#include <algorithm>

#include "Layer/Alert/AlertLayout.h"
#include "common/PlayerMgr.h"
#include "common/ToolFuncs/CardInfo.h"
#include "common/ToolFuncs/UIHelper.h"
#include "conf/Constant.h"
#include "conf/Document.h"
#include "engine/actions/Actions.h"
#include "engine/director/Director.h"
#include "engine/sprite/ProgressTimer.h"
#include "engine/sprite/ProgressTo.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "socket/Command.h"
#include "socket/socketInit.h"

namespace {
// Feeds units of one exp item to the owned heroes, simulating level-ups locally and sending the
// units in batches, one hero to a batch. A touch or its hold repeat reaches feedUnit, which calls
// addExp, or first flushes another hero's pending units through requestAddExp. addExp advances
// NewLv and NewExp, and playerPgrAct animates the cell towards them while the entry's hero holds
// what is shown. m_curNum and m_curHeroId describe the batch, and m_awaiting blocks feeding until
// the answer. Closing plays the exit, then sends the units still counted.
constexpr const char* kBarName = "Exp_Pgr_Bar";
constexpr int kNameFontSize = 18;

// The filled share of the level: 30 exp of 120 needed give 25. A need of 0 or less counts as full,
// which also avoids dividing by it.
double percentOf(int exp, int lv) {
  const int need = CardInfo::upLvExp(lv);
  if (need <= 0) return 100;
  return std::min(100.0, exp * 100.0 / need);
}

void broadcastPackage() {
  if (auto* d = eng::Director::getInstance())
    d->eventDispatcher().dispatchCustomEvent(std::string(Constant::EventName::RefreshPackage));
}
}  // namespace

eng::Ptr<AddExpLayer> AddExpLayer::create(int itemId) {
  auto layer = eng::make<AddExpLayer>();
  layer->init(itemId);
  return layer;
}

AddExpLayer::AddExpLayer() {
  setName("AddExpLayer");
  m_widget = AlertLayout::load(kLayoutFile);
  addChild(m_widget);
  m_list = m_widget->find<eng::ui::ListView>("Hero_List_View");
  // The owning pointer is taken before the template leaves its parent, because initHeroList clones
  // each row from it.
  m_rowModel = eng::Ptr<eng::ui::Widget>(m_widget->find("Default_Item"));
  m_rowModel->removeFromParent(false);
  // The backdrop does not close this popup.
  AlertLayout::closeOn(m_widget.get(), [this] { closeBtnOnTouched(); }, {"Close_Btn"}, false);
}

bool AddExpLayer::init(int itemId) {
  // The item and the heroes are copied, so the simulation leaves the player's model untouched
  // until a reply arrives.
  m_propInfo = PlayerMgr::getInstance().getPackageItem(itemId);
  m_heroList.clear();
  for (HeroData* hero : PlayerMgr::getInstance().getOwnHeroArray()) m_heroList.push_back(HeroEntry{*hero});
  initHeroList();
  return true;
}

void AddExpLayer::onEnter() {
  eng::Layer::onEnter();
  UIHelper::playAlertEnterAct(m_widget->find("Bg"));
}

void AddExpLayer::onExit() {
  stopPgrAct();
  eng::Layer::onExit();
}

// Exp given by one unit; an item without a prop row, or without an effect in it, gives 0.
int AddExpLayer::effect() const {
  const conf::ToolRow* prop = m_propInfo.card.view().prop();
  return prop ? prop->Effect.value_or(0) : 0;
}

// ---- the cells ----

void AddExpLayer::initHeroList() {
  m_list->removeAllItems();
  const int n = static_cast<int>(m_heroList.size());
  // k numbers the heroes from 1 across the rows, and cells past the last hero are hidden. With 5
  // heroes and rows of 2, the third row starts at 5 and its second cell, 6, disappears.
  for (int first = 1; first <= n; first += kHeroesPerRow) {
    eng::Ptr<eng::ui::Widget> row = m_rowModel->clone();
    for (int c = 1; c <= kHeroesPerRow; ++c) {
      auto* cell = row->find("Hero_Cell_Bg_" + std::to_string(c));
      const int k = first + c - 1;
      cell->setTag(k);
      if (k > n) {
        cell->setVisible(false);
        continue;
      }
      reloadHeroNode(cell, k);
      cell->setTouchEnabled(true);
      cell->addTouchEventListener(
          [this, k](eng::ui::Widget*, eng::ui::TouchEventType type) { heroNodeOnTouched(k, type); });
    }
    m_list->pushBackCustomItem(row);
  }
}

void AddExpLayer::reloadHeroNode(eng::ui::Widget* cell, int k) {
  const HeroData& hero = m_heroList[static_cast<std::size_t>(k - 1)].hero;
  cell->find<eng::ui::ImageView>("Type_Img")->loadTexture(CardInfo::getHeroTypePic(hero.HType));
  cell->find<eng::ui::ImageView>("Hero_Icon_Img")->loadTexture(CardInfo::getCardIconName(hero.Id));
  auto* frame = cell->find<eng::ui::ImageView>("Frame_Img");
  UIHelper::loadHeroIconFrame(frame, hero.TotalClass);
  frame->removeAllChildren();
  auto stars = UIHelper::createStarNode(hero.Star.value_or(hero.HStar));
  stars->setAnchorPoint({0.5, 0});
  stars->setPosition(frame->getContentSize().width / 2, 0);
  frame->addChild(stars);
  cell->find<eng::ui::Text>("Lv_Label")->setString(std::to_string(hero.Lv.value_or(1)));

  auto* bg = cell->find("Exp_Pgr_Bg");
  // A refused batch reloads a cell that is already filled, so the earlier bar must go first, or
  // two would overlap under the same name and barOf could find the old one.
  bg->removeChildByName(kBarName);
  auto sprite = eng::Sprite::create(kBarPicture);
  auto bar = eng::ProgressTimer::create(sprite);
  bar->setName(kBarName);
  const eng::Size& box = bg->getContentSize();
  const eng::Size& pic = sprite->getContentSize();
  // Stretches the picture to the background less 4 in width and 3 in height: a box of 104 by 13
  // and a picture of 50 by 10 give scales 2 and 1. An empty picture is left unscaled, as its size
  // is the divisor.
  if (pic.width > 0 && pic.height > 0) bar->setScale((box.width - 4) / pic.width, (box.height - 3) / pic.height);
  bar->setAnchorPoint({0.5, 0.5});
  bar->setPosition(box.width / 2, box.height / 2);
  bar->setPercentage(percentOf(hero.Exp.value_or(0), hero.Lv.value_or(1)));
  bg->addChild(bar);

  auto* nameBg = cell->find("Name_Bg");
  nameBg->removeAllChildren();
  auto name = UIHelper::createHeroNameNode(kNameFontSize, 0, hero.Id, hero.TotalClass);
  name->setAnchorPoint({0, 0.5});
  name->setPosition(0, nameBg->getContentSize().height / 2);
  nameBg->addChild(name);
}

eng::ui::Widget* AddExpLayer::cellOf(int k) const {
  // Reverses the numbering of initHeroList: with rows of 2, hero 5 lies in the row at index 2,
  // cell 1.
  eng::ui::Widget* row = m_list->getItem(static_cast<std::size_t>((k - 1) / kHeroesPerRow));
  return row ? row->findOptional<eng::ui::Widget>("Hero_Cell_Bg_" + std::to_string((k - 1) % kHeroesPerRow + 1)) : nullptr;
}

eng::ProgressTimer* AddExpLayer::barOf(int k) const {
  eng::ui::Widget* cell = cellOf(k);
  if (!cell) return nullptr;
  eng::Node* bg = cell->findDescendant("Exp_Pgr_Bg");
  return bg ? dynamic_cast<eng::ProgressTimer*>(bg->getChildByName(kBarName)) : nullptr;
}

// ---- touches and units ----

void AddExpLayer::heroNodeOnTouched(int k, eng::ui::TouchEventType type) {
  switch (type) {
    case eng::ui::TouchEventType::Began: {
      stopPgrAct();
      // The delay comes before the feeding, so a short tap feeds only on release. A longer hold
      // feeds once per interval and once more on release; a cancelled touch adds nothing further.
      auto repeat = eng::RepeatForever::create(eng::Sequence::create(
          {eng::DelayTime::create(kRepeatSeconds), eng::CallFunc::create([this, k] { feedUnit(k); })}));
      m_timerAct = repeat;
      runAction(repeat);
      break;
    }
    case eng::ui::TouchEventType::Ended:
      stopPgrAct();
      feedUnit(k);
      break;
    case eng::ui::TouchEventType::Canceled:
      stopPgrAct();
      break;
    default:
      break;
  }
}

// Ends the hold repeat and leaves the bar's animation running. With no repeat active it does
// nothing.
void AddExpLayer::stopPgrAct() {
  if (m_timerAct) stopAction(m_timerAct.get());
  m_timerAct = nullptr;
}

// Tells whether a unit is left beyond the batch: with units() at 5, a batch of 4 may grow and one
// of 5 may not.
bool AddExpLayer::clampSelNum() const { return m_curNum < units(); }

void AddExpLayer::feedUnit(int k) {
  if (m_awaiting || k < 1 || k > static_cast<int>(m_heroList.size())) return;
  const int heroId = m_heroList[static_cast<std::size_t>(k - 1)].hero.Id;
  // A request names a single hero, so units pending for another one are sent first. This touch is
  // handed along and fed once the answer is in, whether accepted or refused.
  if (m_curHeroId && *m_curHeroId != heroId && m_curNum > 0) {
    requestAddExp(k);
    return;
  }
  addExp(k);
}

void AddExpLayer::addExp(int k) {
  if (!clampSelNum()) {
    UIHelper::showAlertBar(Document::ItemUsedUp);
    stopPgrAct();
    return;
  }
  HeroEntry& entry = m_heroList[static_cast<std::size_t>(k - 1)];
  if (m_curHeroId != entry.hero.Id) m_curNum = 0;
  m_curHeroId = entry.hero.Id;
  m_curIdx = k;
  // The first unit starts from the hero's shown values. Later ones build on NewLv and NewExp,
  // because the animation may still be behind them.
  if (!entry.simulating) {
    entry.simulating = true;
    entry.NewLv = entry.hero.Lv.value_or(1);
    entry.NewExp = entry.hero.Exp.value_or(0);
  }
  const int cap = CardInfo::getHeroLvLimit();
  // A hero at the level cap still takes exp up to the exp limit. The refusal comes before m_curNum
  // rises, so it uses no unit.
  if (entry.NewLv > cap || (entry.NewLv == cap && entry.NewExp >= CardInfo::getheroExpLimit())) {
    UIHelper::showAlertBar(Document::HeroLvLimit);
    stopPgrAct();
    return;
  }
  ++m_curNum;
  entry.NewExp += effect();
  // One unit can lift several levels. Level 3 with 90 exp, an effect of 200 and needs of 100, 150
  // and 300 goes from 290 to 190 at level 4, then to 40 at level 5. A need of 0 or less ends the
  // loop.
  for (int need = CardInfo::upLvExp(entry.NewLv); need > 0 && entry.NewExp >= need; need = CardInfo::upLvExp(entry.NewLv)) {
    if (entry.NewLv >= cap) {
      // The rest of the unit is lost; the unit still counts.
      entry.NewExp = need;
      entry.hero.Exp = need;
      UIHelper::showAlertBar(Document::HeroLvLimit);
      break;
    }
    entry.NewExp -= need;
    ++entry.NewLv;
  }
  playerPgrAct(k);
}

void AddExpLayer::playerPgrAct(int k) {
  eng::ProgressTimer* bar = barOf(k);
  eng::ui::Widget* cell = cellOf(k);
  if (!bar || !cell) return;
  // A new unit replaces the running animation with one planned from the bar's present fill. The
  // shown level rises only as each full run ends, so levels not yet shown are counted again and
  // none is skipped.
  bar->stopAllActions();
  HeroEntry& entry = m_heroList[static_cast<std::size_t>(k - 1)];
  auto* lvLabel = cell->find<eng::ui::Text>("Lv_Label");
  eng::ActionList steps;
  double from = bar->getPercentage();
  const int levels = entry.NewLv - entry.hero.Lv.value_or(1);
  for (int i = 0; i < levels; ++i) {
    // Time is in proportion to the distance, which keeps the speed even: from 40 to 100 takes 0.6
    // of kFullBarSeconds.
    steps.push_back(eng::ProgressTo::create((100 - from) / 100 * kFullBarSeconds, 100));
    steps.push_back(eng::CallFunc::create([this, k, lvLabel, bar] {
      HeroData& shown = m_heroList[static_cast<std::size_t>(k - 1)].hero;
      shown.Lv = shown.Lv.value_or(1) + 1;
      shown.Exp = 0;
      lvLabel->setString(std::to_string(*shown.Lv));
      bar->setPercentage(0);
    }));
    from = 0;
  }
  const double to = percentOf(entry.NewExp, entry.NewLv);
  steps.push_back(eng::ProgressTo::create(std::abs(to - from) / 100 * kFullBarSeconds, to));
  const int finalExp = entry.NewExp;
  steps.push_back(eng::CallFunc::create([this, k, finalExp] {
    m_heroList[static_cast<std::size_t>(k - 1)].hero.Exp = finalExp;
  }));
  bar->runAction(eng::Sequence::create(std::move(steps)));
}

// ---- batches ----

void AddExpLayer::resetData(int k) {
  HeroEntry& entry = m_heroList[static_cast<std::size_t>(k - 1)];
  // A hero the model does not know keeps its present copy. Clearing the flag below makes the next
  // unit start from this record instead of the old simulation.
  if (const HeroData* fresh = PlayerMgr::getInstance().getHeroData(entry.hero.Id)) entry.hero = *fresh;
  entry.simulating = false;
}

void AddExpLayer::requestAddExp(std::optional<int> waitingUnit) {
  if (!m_curHeroId || m_curNum <= 0 || m_awaiting) return;
  // Copied because closing resets m_curNum and m_curHeroId while the answer may still be on its
  // way.
  const int itemId = m_propInfo.Id().value_or(0), heroId = *m_curHeroId, n = m_curNum, batchIdx = m_curIdx;
  m_awaiting = true;
  stopPgrAct();
  eng::Ptr<AddExpLayer> self(this);
  // Shared by both outcomes. The batch is cleared before the waiting unit is added, so that unit
  // opens a new batch; it is dropped if the popup has left the screen.
  auto done = [self, batchIdx, waitingUnit] {
    self->m_curNum = 0;
    self->m_curHeroId.reset();
    self->m_awaiting = false;
    if (waitingUnit && self->isRunning()) self->addExp(*waitingUnit);
  };
  socketInit::new_(
      {{"c", Command::UseItem}, {"p", {{"TId", itemId}, {"HId", heroId}, {"Num", n}}}},
      [self, itemId, n, batchIdx, done](const nlohmann::json& reply) {
        PlayerMgr& model = PlayerMgr::getInstance();
        model.setHeroData(reply);
        // The count left is worked out here and not read from the reply: 20 held less a batch of 3
        // leaves 17, which then goes to the model.
        self->m_propInfo.Num = self->m_propInfo.count() - n;
        model.setPackageItemNum(itemId, self->m_propInfo.count());
        // The cell stays as shown; the copy follows the stored record from now on.
        self->resetData(batchIdx);
        done();
      },
      0,
      [self, batchIdx, done](const nlohmann::json&) {
        // Refused: the hero is shown from the model again and the batch starts over.
        self->resetData(batchIdx);
        if (self->isRunning())
          if (eng::ui::Widget* cell = self->cellOf(batchIdx)) self->reloadHeroNode(cell, batchIdx);
        done();
      });
}

void AddExpLayer::closeBtnOnTouched() {
  if (m_exited) return;
  stopPgrAct();
  const int itemId = m_propInfo.Id().value_or(0), left = m_propInfo.count(), n = m_curNum;
  // Left empty when no unit is pending, which the exit callback takes as nothing to send.
  const std::optional<int> heroId = m_curNum > 0 ? m_curHeroId : std::nullopt;
  m_curNum = 0;
  m_curHeroId.reset();
  // The reply works on these values: the popup is gone by then.
  UIHelper::playAlertExitAct(this, m_widget->find("Bg"), [itemId, left, n, heroId] {
    if (!heroId) {
      // Batches sent earlier changed the bag without announcing it, so the refresh goes out even
      // when nothing is pending.
      broadcastPackage();
      return;
    }
    socketInit::new_({{"c", Command::UseItem}, {"p", {{"TId", itemId}, {"HId", *heroId}, {"Num", n}}}},
                     [itemId, left, n](const nlohmann::json& reply) {
                       PlayerMgr& model = PlayerMgr::getInstance();
                       model.setHeroData(reply);
                       // Set before the broadcast, so that listeners read the reduced count.
                       model.setPackageItemNum(itemId, left - n);
                       broadcastPackage();
                     });
  });
}
