// The slot dialog: brief, wear, the side panel over the recipe tree with its breadcrumb, and the
// stage and adventure rows of an item that cannot be made.
#include "Layer/Hero/WearEquipAlert.h"

#include <map>
#include <string>

#include "Layer/Alert/AlertLayout.h"
#include "Layer/Index/BattleLayer.h"
#include "Layer/Index/GuideLayer.h"
#include "common/FuncType.h"
#include "common/NavigationMgr.h"
#include "common/PlayerMgr.h"
#include "common/ToolFuncs/Calculator.h"
#include "common/ToolFuncs/DocHelper.h"
#include "common/ToolFuncs/UIHelper.h"
#include "conf/Document.h"
#include "conf/StageRow.h"
#include "conf/TextFormat.h"
#include "engine/actions/Actions.h"
#include "engine/director/Director.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "lib/Data.h"
#include "socket/Command.h"
#include "socket/socketInit.h"

namespace {
// Runs the dialog for one equipment slot: it shows the item, requests wearing it, and opens a side
// panel to make it or find its sources. m_equipQueue is the path from the slot's item down into
// materials; material taps lengthen it, breadcrumb taps or a finished synthesis shorten it, and
// reloadSubLayer() redraws the panel. m_curSubLayer is null while the panel is closed, and
// m_sliding holds back both action buttons during slides. init() must follow create(). Replies
// update PlayerMgr first, then the dialog, or the hero detail by event if the dialog has left.
constexpr int kNormal = 1, kElite = 3;
constexpr int kGuideDone = 36, kGuideStep = 39, kGuideNextStep = 40;
constexpr const char* kTitleWear = "res/resource/images/PicText/text_equip_1.png";
// Found through the "res" search path.
constexpr const char* kTitleSynth = "resource/images/PicText/text_synthesis.png";
constexpr const char* kTitleChannel = "res/resource/images/PicText/text_acquire_channel.png";
constexpr const char* kSideTitleSynth = "res/resource/images/PicText/text_synthesis.png";
constexpr const char* kSideTitleReturn = "res/resource/images/PicText/text_return.png";

// Gives null for a missing item as well as for a card that has no equipment record; hasRecipe()
// and hasPieces() accept that null.
const conf::EquipRecord* equipOf(const PackageItem* item) { return item ? item->card.view().equip() : nullptr; }
bool hasRecipe(const conf::EquipRecord* e) { return e && e->Synthesis && !e->Synthesis->empty(); }
bool hasPieces(const conf::EquipRecord* e) { return e && e->Esp.has_value(); }
int countOf(int id) { return PlayerMgr::getInstance().getPackageItem(id).count(); }

eng::Ptr<eng::ui::Text> label(const std::string& text, const Constant::Rgb& colour) {
  auto t = eng::ui::Text::create(text, std::string(Constant::TEXT_CONFIG::FONT_NAME), Constant::TEXT_CONFIG::FONT_SIZE);
  t->setTextColor(UIHelper::textColor(colour));
  return t;
}

// A button without a title picture is left as it is.
void loadTitle(eng::ui::Widget* button, const char* picture) {
  if (auto* title = button->findOptional<eng::ui::ImageView>("Btn_Title")) title->loadTexture(picture);
}
}  // namespace

eng::Ptr<WearEquipAlert> WearEquipAlert::create() { return eng::make<WearEquipAlert>(); }

// Prepares what does not depend on the hero: row models, home positions and button handlers. The
// item itself is filled in by init().
WearEquipAlert::WearEquipAlert() {
  setName("WearEquipAlert");
  m_widget = AlertLayout::load(kLayoutFile);
  addChild(m_widget);
  auto model = [this](const char* name) {
    eng::Ptr<eng::ui::Widget> w(m_widget->find(name));
    // Taken out without cleanup and held by the members, so the samples vanish from the dialog but
    // can still be cloned for rows and breadcrumb cells.
    w->removeFromParent(false);
    return w;
  };
  m_titelCellModel = model("Title_Cell");
  m_synthArrow = model("Synth_Arrow");
  m_channelCell = model("Channel_Cell");
  m_adventureCell = model("Special_Channel_Cell");
  m_infoLayer = m_widget->find("Item_Brief_Bg");
  m_synthLayer = m_widget->find("Item_Synthesis_Bg");
  // Recorded before any slide. Both slides move to targets counted from these points, so opening
  // and closing repeatedly does not make the panels drift.
  m_infoHome = m_infoLayer->getPosition();
  m_synthHome = m_synthLayer->getPosition();
  m_synthLayer->setVisible(false);

  AlertLayout::closeOn(m_widget.get(), [this] { close(); }, {"Close_Btn"}, true);
  m_infoLayer->find("Equip_Btn")->addTouchEventListener(AlertLayout::onEnded([this] { equipBtnOnTouched(); }));
  m_synthLayer->find("Synth_Close_Btn")->addTouchEventListener(AlertLayout::onEnded([this] { synthCloseBtnOnTouched(); }));
  m_synthLayer->find("Synthesis_Btn")->addTouchEventListener(AlertLayout::onEnded([this] { synthBtnOnTouched(); }));
}

// The slot counts from 1, so slot 1 reads EquipList[0]. With no list or a slot outside it, the
// item id stays 0 and the package is asked for item 0.
void WearEquipAlert::init(const HeroData& hero, int slot) {
  m_heroInfo = hero;
  m_equipIdx = slot;
  int itemId = 0;
  if (hero.EquipList && slot >= 1 && slot <= static_cast<int>(hero.EquipList->size()))
    itemId = (*hero.EquipList)[static_cast<std::size_t>(slot - 1)].Id;
  // Held by address, so later reads of count() see the package's own record; that record has to
  // stay in place while the dialog lives.
  m_equipInfo = &PlayerMgr::getInstance().getPackageItem(itemId);
  // The path starts with the slot's item. Later steps never remove this first entry, which the
  // breadcrumb arithmetic depends on.
  m_equipQueue = {m_equipInfo};

  UIHelper::loadItemIcon(m_infoLayer->find<eng::ui::ImageView>("Item_Frame_Img"),
                         m_infoLayer->find<eng::ui::ImageView>("Icon_Img"), itemId);
  m_infoLayer->find<eng::ui::Text>("Item_Name_Label")->setString(m_equipInfo->card.Name().value_or(""));
  m_infoLayer->find<eng::ui::Text>("Item_Desc_Label")->setString(m_equipInfo->card.Des().value_or(""));
  // Filled just once, since the attributes belong to the item; reload() covers what can change,
  // such as count, level and button title.
  reloadAttrDesc();
  reload();

  if (Data::guideDone() == kGuideDone) {
    // The step's callback does the same as a tap on the wear button and then puts up the next
    // guide step.
    GuideSprite = GuideLayer::new_(kGuideStep, [this] {
      equipBtnOnTouched();
      GuideSprite = GuideLayer::new_(kGuideNextStep);
    });
  }
}

void WearEquipAlert::onEnter() {
  eng::Layer::onEnter();
  UIHelper::playAlertEnterAct(m_widget->find("Bg_Layout"));
  // Registered with this as the owner, which lets onExit() drop the listener again before the
  // dialog goes.
  if (auto* d = eng::Director::getInstance())
    d->eventDispatcher().addCustomListener(std::string(Constant::EventName::Global_Refresh), this,
                                           [this](const eng::CustomEvent&) { reload(); });
}

void WearEquipAlert::onExit() {
  if (GuideSprite) GuideSprite->removeFromParent();
  GuideSprite = nullptr;
  if (auto* d = eng::Director::getInstance()) {
    d->eventDispatcher().removeCustomListenersFor(this);
    // The hero detail is told once, on leaving, and only if something was worn or made. The flag
    // is cleared below so that a later exit does not repeat the event.
    if (m_refreshHeroInfo) d->eventDispatcher().dispatchCustomEvent(std::string(Constant::EventName::RefreshHeroInfo));
  }
  m_refreshHeroInfo = false;
  eng::Layer::onExit();
}

// A missing hero or a missing level counts as level 1.
int WearEquipAlert::heroLevel() const { return m_heroInfo ? m_heroInfo->Lv.value_or(1) : 1; }

eng::ui::Button* WearEquipAlert::equipButton() { return m_infoLayer->find<eng::ui::Button>("Equip_Btn"); }

void WearEquipAlert::close() { UIHelper::playAlertExitAct(this, m_widget->find("Bg_Layout")); }

// ---- the brief ----

void WearEquipAlert::reload() {
  // Before init() there is no item, and a refresh event has nothing to draw.
  if (!m_equipInfo) return;
  // The dialog works on its own copy of the hero, so a refresh takes the stored record again by
  // id. If none is found, the old copy stays.
  if (m_heroInfo)
    if (const HeroData* fresh = PlayerMgr::getInstance().getHeroData(m_heroInfo->Id)) m_heroInfo = *fresh;
  reloadEquipBtnTitle();
  m_infoLayer->find<eng::ui::Text>("Own_Num_Label")->setString(std::to_string(m_equipInfo->count()));
  const conf::EquipRecord* equip = equipOf(m_equipInfo);
  if (equip && equip->NeedLevel > heroLevel()) {
    auto* require = m_infoLayer->find<eng::ui::Text>("Require_Lv_Label");
    require->setString(Document::format(Document::RequireHeroLv, equip->NeedLevel));
    require->setTextColor(UIHelper::textColor(Constant::COLOR::RED));
  }
  // A closed panel is skipped; this also covers both slides, because m_curSubLayer is set only
  // after opening ends and cleared before closing starts.
  if (m_curSubLayer) reloadSubLayer();
}

void WearEquipAlert::reloadEquipBtnTitle() {
  if (!m_equipInfo) return;
  eng::ui::Button* button = equipButton();
  const conf::EquipRecord* equip = equipOf(m_equipInfo);
  const int count = m_equipInfo->count();
  // With the panel open the title stays on wear even at count 0, since making the item is then the
  // job of the panel's own button.
  if (count > 0 || m_curSubLayer) {
    loadTitle(button, kTitleWear);
  } else if (hasRecipe(equip) || hasPieces(equip)) {
    loadTitle(button, kTitleSynth);
  } else {
    loadTitle(button, kTitleChannel);
  }
  const bool levelOk = !equip || equip->NeedLevel <= heroLevel();
  // With the panel closed the button is always enabled, as a tap can open the panel or explain the
  // level. With it open, the button works only for an item that is owned and within the hero's
  // level: count 1, need 20 and level 18 leaves it disabled.
  UIHelper::setUIBtnEnabled(button, !m_curSubLayer || (count > 0 && levelOk));
}

void WearEquipAlert::reloadAttrDesc() {
  Calculator::AttrMap attrs;
  // Record values are whole numbers and are converted to the fixed-point type that the sorting
  // helper takes.
  if (const conf::EquipRecord* equip = equipOf(m_equipInfo))
    for (const auto& [field, value] : equip->Attribute) attrs[field] = conf::Milli::whole(value);
  std::vector<CardInfo::AttrValue> lines = CardInfo::getSortedAttrList(attrs);
  // The layout has kAttrRows fixed rows. Surplus attributes are not shown, and unused rows are
  // blanked: with two attributes, row 1 shows lines[0], row 2 lines[1], and the rest stay empty.
  for (int i = 1; i <= kAttrRows; ++i) {
    auto* row = m_infoLayer->find("Attr_Desc_Bg_" + std::to_string(i));
    auto* name = row->find<eng::ui::Text>("Attr_Name_Label");
    auto* value = row->find<eng::ui::Text>("Attr_Val_Label");
    if (i > static_cast<int>(lines.size())) {
      name->setVisible(false);
      value->setString("");
      continue;
    }
    const CardInfo::AttrValue& line = lines[static_cast<std::size_t>(i - 1)];
    name->setVisible(true);
    name->setString(DocHelper::getAttrDesc(line.AttrField));
    value->setString(Document::format(" +%d", line.Value.floor()));
  }
}

// A tap has three outcomes: an item not owned opens the panel if it is closed, a level too low
// shows a notice, and otherwise the wear request is sent.
void WearEquipAlert::equipBtnOnTouched() {
  if (!m_equipInfo || m_sliding) return;
  const conf::EquipRecord* equip = equipOf(m_equipInfo);
  if (m_equipInfo->count() <= 0) {
    if (!m_curSubLayer) showSynthLayer();
    return;
  }
  if (equip && equip->NeedLevel > heroLevel()) {
    UIHelper::showAlertBar(Document::format(Document::RequireHeroLv, equip->NeedLevel));
    return;
  }
  requestWear();
}

void WearEquipAlert::requestWear() {
  if (!m_heroInfo) return;
  const int heroId = m_heroInfo->Id;
  const int itemId = m_equipInfo->Id().value_or(0);
  // Captured by the reply handler, this keeps the dialog alive until the answer comes, even if the
  // player closes it meanwhile.
  eng::Ptr<WearEquipAlert> self(this);
  socketInit::new_({{"c", Command::EquipWear}, {"p", {{"Id", heroId}, {"Position", m_equipIdx}}}},
                   [self, itemId](const nlohmann::json& reply) {
                     PlayerMgr& model = PlayerMgr::getInstance();
                     model.setHeroData(reply);
                     // The count is read when the reply arrives, not when the request was sent, so
                     // changes made in between are kept: 3 becomes 2.
                     model.setPackageItemNum(itemId, model.getPackageItem(itemId).count() - 1);
                     if (!self->isRunning()) {
                       // The dialog has gone: the detail still learns of the change.
                       if (auto* d = eng::Director::getInstance())
                         d->eventDispatcher().dispatchCustomEvent(std::string(Constant::EventName::RefreshHeroInfo));
                       return;
                     }
                     // Must be set before the dialog leaves, because onExit() reads it to decide
                     // whether to send the refresh event.
                     self->m_refreshHeroInfo = true;
                     UIHelper::playAlertExitAct(self.get(), self->m_infoLayer);
                   });
}

// ---- the side panel ----

void WearEquipAlert::showSynthLayer() {
  // Each panel moves away from its home by half the brief's width plus 10; a brief 400 wide gives
  // a shift of 210 to each side.
  const double shift = m_infoLayer->getContentSize().width / 2 + 10;
  m_sliding = true;
  m_synthLayer->setVisible(true);
  // Stops a slide still under way, so that two moves do not pull on one panel and the older one's
  // closing callback does not run.
  m_infoLayer->stopAllActions();
  m_synthLayer->stopAllActions();
  m_infoLayer->runAction(eng::MoveTo::create(kSlideSeconds, {m_infoHome.x - shift, m_infoHome.y}));
  m_synthLayer->runAction(eng::Sequence::create({eng::MoveTo::create(kSlideSeconds, {m_synthHome.x + shift, m_synthHome.y}),
                                                 eng::CallFunc::create([this] {
                                                   m_sliding = false;
                                                   // The order matters: reloadSubLayer() sets
                                                   // m_curSubLayer, and reloadEquipBtnTitle() reads it
                                                   // to choose the title and the enabled state for an
                                                   // open panel.
                                                   reloadSubLayer();
                                                   reloadEquipBtnTitle();
                                                 })}));
}

void WearEquipAlert::hideSynthLayer() {
  // Cleared at the start of the slide, so a refresh arriving meanwhile does not refill a panel
  // that is leaving. m_shownLayout is kept, which lets the next opening hide the old layout.
  m_curSubLayer = nullptr;
  m_sliding = true;
  m_infoLayer->stopAllActions();
  m_synthLayer->stopAllActions();
  m_infoLayer->runAction(eng::MoveTo::create(kSlideSeconds, m_infoHome));
  m_synthLayer->runAction(eng::Sequence::create({eng::MoveTo::create(kSlideSeconds, m_synthHome),
                                                 eng::CallFunc::create([this] {
                                                   m_sliding = false;
                                                   // Hidden only after the slide, so the panel remains
                                                   // visible while it moves back.
                                                   m_synthLayer->setVisible(false);
                                                   UIHelper::setUIBtnEnabled(equipButton(), true);
                                                   reloadEquipBtnTitle();
                                                 })}));
}

// Redraws the panel for the current item: breadcrumb, name, and one of three bodies, chosen in the
// order recipe, pieces, sources.
void WearEquipAlert::reloadSubLayer() {
  PackageItem* cur = curEquipInfo();
  if (!cur) return;
  const int id = cur->Id().value_or(0);
  reloadTitleListView();
  m_synthLayer->find<eng::ui::Text>("Cur_Item_Name_Label")->setString(cur->card.Name().value_or(""));
  // The bodies share the same panel, so the previous one is hidden before another is chosen.
  if (m_shownLayout) m_shownLayout->setVisible(false);

  const conf::EquipRecord* equip = equipOf(cur);
  eng::ui::Widget* layout = nullptr;
  if (hasRecipe(equip)) {
    // The layout is picked by the number of materials: a recipe of three uses
    // Item_Synthesis_Layout_3.
    layout = m_synthLayer->findOptional<eng::ui::Widget>("Item_Synthesis_Layout_" + std::to_string(equip->Synthesis->size()));
    if (layout) {
      // Set before the fill call, because the fill methods look their widgets up inside
      // m_curSubLayer.
      m_curSubLayer = m_shownLayout = layout;
      reloadSynthesisLayer(*equip);
    }
  } else if (hasPieces(equip)) {
    // Pieces are a single kind of material, so they reuse the layout with one material button.
    layout = m_synthLayer->find("Item_Synthesis_Layout_1");
    m_curSubLayer = m_shownLayout = layout;
    reloadPieceSynthLayer(*equip);
  }
  const bool channels = !layout;
  if (channels) {
    layout = m_synthLayer->find("Acquire_Channel_Layout");
    m_curSubLayer = m_shownLayout = layout;
    reloadAcquireLayer(id);
  }
  reloadEquipIcon(layout->find("Cur_Item_Bg"), id);
  layout->setVisible(true);
  // On the sources view the button leads back, so its title says return instead of synthesis.
  loadTitle(m_synthLayer->find("Synthesis_Btn"), channels ? kSideTitleReturn : kSideTitleSynth);
}

void WearEquipAlert::reloadTitleListView() {
  auto* list = m_synthLayer->find<eng::ui::ListView>("Items_Title_LiveView");
  // The breadcrumb alternates cells and arrows: three items need 2 * 3 - 1 = 5 entries. The queue
  // must not be empty, as the unsigned result would wrap round.
  const std::size_t want = 2 * m_equipQueue.size() - 1;
  const std::size_t have = list->getItemCount();
  auto focus = [list](std::size_t index, bool on) {
    if (index >= list->getItemCount()) return;
    if (auto* img = list->getItem(index)->findOptional<eng::ui::Widget>("Focus_Img")) img->setVisible(on);
  };
  // Equal lengths mean the same path, since the list is brought up to date after each step that
  // changes the queue.
  if (have == want) return;
  if (have > want) {
    while (list->getItemCount() > want) list->removeLastItem();
    // The last entry is always a cell, never an arrow, and it is the one lit.
    focus(want - 1, true);
    return;
  }
  if (have > 0) focus(have - 1, false);
  // c counts from 1: odd places are cells and even ones arrows. Place 3 gives k = 2, which shows
  // m_equipQueue[1].
  for (std::size_t c = have + 1; c <= want; ++c) {
    if (c % 2 == 1) {
      const int k = static_cast<int>((c + 1) / 2);
      list->pushBackCustomItem(createTitleCell(k, *m_equipQueue[static_cast<std::size_t>(k - 1)]));
    } else {
      list->pushBackCustomItem(m_synthArrow->clone());
    }
  }
  focus(want - 1, true);
}

eng::Ptr<eng::ui::Widget> WearEquipAlert::createTitleCell(int index, const PackageItem& item) {
  eng::Ptr<eng::ui::Widget> cell = m_titelCellModel->clone();
  cell->setTag(index);
  reloadEquipIcon(cell.get(), item.Id().value_or(0));
  // Starts unlit; reloadTitleListView() lights the last cell once the list is complete.
  if (auto* focus = cell->findOptional<eng::ui::Widget>("Focus_Img")) focus->setVisible(false);
  cell->setTouchEnabled(true);
  cell->addTouchEventListener(AlertLayout::onEnded([this, index] { titleCellOnTouched(index); }));
  return cell;
}

void WearEquipAlert::titleCellOnTouched(int k) {
  // k counts from 1. The last cell is the item already on view, so tapping it does nothing.
  if (k < 1 || k >= static_cast<int>(m_equipQueue.size())) return;
  // Keeps the first k items: with three in the path, a tap on cell 1 leaves only the slot's item.
  m_equipQueue.resize(static_cast<std::size_t>(k));
  reloadSubLayer();
}

void WearEquipAlert::materialBtnOnTouched(int materialId) {
  // The material becomes the new end of the path, so its own recipe, pieces or sources are shown
  // next.
  m_equipQueue.push_back(&PlayerMgr::getInstance().getPackageItem(materialId));
  reloadSubLayer();
}

// Fills one button per recipe entry; the caller has made sure the recipe exists and that the
// chosen layout matches its length.
void WearEquipAlert::reloadSynthesisLayer(const conf::EquipRecord& item) {
  std::map<int, int> earlier;
  int i = 0;
  for (int m : *item.Synthesis) {
    ++i;
    auto* button = m_curSubLayer->find<eng::ui::Button>("Material_Btn_" + std::to_string(i));
    button->setTag(m);
    button->addTouchEventListener(AlertLayout::onEnded([this, m] { materialBtnOnTouched(m); }));
    reloadEquipIcon(button, m);
    // A material listed twice is shared out between its buttons. With 1 owned, the first shows 1/1
    // and the second 0/1; with 3 owned they show 3/1 and 2/1.
    const int available = std::max(0, countOf(m) - earlier[m]);
    ++earlier[m];
    createProgressLabel(button, i, available, 1);
  }
  reloadSynPrice(item.Id);
}

void WearEquipAlert::reloadPieceSynthLayer(const conf::EquipRecord& item) {
  const int pieceId = CardInfo::getPieceId(item.Id);
  auto* button = m_curSubLayer->find<eng::ui::Button>("Material_Btn_1");
  button->setTag(pieceId);
  button->addTouchEventListener(AlertLayout::onEnded([this, pieceId] { materialBtnOnTouched(pieceId); }));
  reloadEquipIcon(button, pieceId);
  // Unlike recipe entries, which need one each, this compares the pieces held with the full number
  // required, such as 12/30.
  createProgressLabel(button, 1, countOf(pieceId), item.Esp.value_or(0));
  reloadSynPrice(item.Id);
}

void WearEquipAlert::createProgressLabel(eng::ui::Widget* button, int number, int available, int need) {
  eng::Node* parent = button->getParent();
  if (!parent) return;
  const std::string name = "Progress_Label_" + std::to_string(number);
  // Removes the label of an earlier fill, which would otherwise lie under the new one. The number
  // in the name keeps the labels of neighbouring buttons apart.
  parent->removeChildByName(name);
  eng::Ptr<eng::Node> node;
  if (available >= need) {
    node = label(Document::format("%d/%d", available, need), Constant::COLOR::YELLOW);
  } else {
    // When short, only the amount held turns red, which takes two texts joined in one node.
    node = UIHelper::wrapLinearHorizonNodes(0, {label(std::to_string(available), Constant::COLOR::RED),
                                                label(Document::format("/%d", need), Constant::COLOR::YELLOW)});
  }
  node->setName(name);
  // Anchored at its top centre, so the label hangs below the button by the gap whatever its
  // height.
  node->setAnchorPoint({0.5, 1});
  const eng::Rect box = button->getBoundingBox();
  node->setPosition(box.origin.x + box.size.width / 2, box.origin.y - kProgressLabelGap);
  parent->addChild(node);
}

void WearEquipAlert::reloadSynPrice(int itemId) {
  auto* cost = m_curSubLayer->findOptional<eng::ui::Text>("Cost_Label");
  // A layout without a cost label simply shows no price.
  if (!cost) return;
  const std::int64_t price = Calculator::getSynthPrice(itemId);
  cost->setString(std::to_string(price));
  // Silver equal to the price is enough: 500 held against 500 stays white, 499 turns red.
  const bool short_ = PlayerMgr::getInstance().m_silver < price;
  cost->setTextColor(UIHelper::textColor(short_ ? Constant::COLOR::RED : Constant::COLOR::WHITE));
}

void WearEquipAlert::reloadEquipIcon(eng::ui::Widget* holder, int itemId) {
  if (!holder) return;
  auto* frame = holder->find<eng::ui::ImageView>("Icon_Frame");
  UIHelper::loadItemIcon(frame, frame->findOptional<eng::ui::ImageView>("Icon_Img"), itemId);
}

void WearEquipAlert::reloadAcquireLayer(int itemId) {
  auto* list = m_curSubLayer->find<eng::ui::ListView>("Channel_ListView");
  // The layout is reused for different items, so rows of the previous one must go first.
  list->removeAllItems();
  CardInfo::AcquireChannel channels = CardInfo::getEquipAcquireChannel(itemId);
  // Rows the player can use come first: with the adventure unlocked they lead the list, otherwise
  // they follow the stages in grey.
  if (CardInfo::isFuncAvailable(Constant::Func::Adventure)) {
    pushBackAdventureChannel(list, channels, false);
    pushBackChannelCell(list, m_channelCell.get(), channels);
  } else {
    pushBackChannelCell(list, m_channelCell.get(), channels);
    pushBackAdventureChannel(list, channels, true);
  }
}

void WearEquipAlert::pushBackAdventureChannel(eng::ui::ListView* list, const CardInfo::AcquireChannel& channels,
                                              bool grey) {
  for (const conf::DropWayAdventure& entry : channels.Adventure) {
    eng::Ptr<eng::ui::Widget> row = m_adventureCell->clone();
    auto* boss = row->find<eng::ui::ImageView>("Boss_Img");
    auto* name = row->find<eng::ui::Text>("Boss_Name_Label");
    auto* channel = row->find<eng::ui::Text>("Channel_Name_Label");
    boss->loadTexture(CardInfo::getCardWholePicName(entry.Id));
    name->setString(CardInfo::getCardName(entry.Id));
    auto stars = UIHelper::createStarNode(entry.Star);
    stars->setName("Boss_Star_Node");
    stars->setAnchorPoint({0, 0.5});
    const eng::Rect box = name->getBoundingBox();
    // The stars start 5 to the right of the name, so this has to follow setString(), which changes
    // the name's width: a box at x 100 and 80 wide puts them at 185.
    stars->setPosition(box.origin.x + box.size.width + 5, box.origin.y + box.size.height / 2);
    name->getParent()->addChild(stars);
    if (grey) {
      UIHelper::setGreyEffect(boss);
      name->setTextColor(UIHelper::textColor(Constant::COLOR::UNABLE_ACQUIRE));
      channel->setTextColor(UIHelper::textColor(Constant::COLOR::UNABLE_ACQUIRE));
    }
    row->setTouchEnabled(true);
    row->addTouchEventListener(AlertLayout::onEnded([] {
      NavigationMgr::getInstance().jumpToLayer(FuncType::FourBeast, 2);
    }));
    list->pushBackCustomItem(row);
  }
}

void WearEquipAlert::synthBtnOnTouched() {
  PackageItem* cur = curEquipInfo();
  // Taps during a slide are ignored, because the panel's body is then not settled.
  if (!cur || m_sliding) return;
  const conf::EquipRecord* equip = equipOf(cur);
  // An item that cannot be made shows its sources, and the button goes back: one step up the path,
  // or closing the panel when the slot's item is the only one left.
  if (!hasRecipe(equip) && !hasPieces(equip)) {
    if (m_equipQueue.size() > 1) {
      m_equipQueue.pop_back();
      reloadSubLayer();
    } else {
      hideSynthLayer();
    }
    return;
  }
  if (hasRecipe(equip)) {
    std::map<int, int> counted;
    for (int m : *equip->Synthesis) {
      // Repeated materials are added up as the loop runs: with 1 owned of a material listed twice,
      // the first pass checks 1 < 1 and goes on, the second checks 1 < 2 and stops.
      if (countOf(m) < ++counted[m]) {
        UIHelper::showAlertBar(Document::SynthMaterialShortage);
        return;
      }
    }
  } else if (countOf(CardInfo::getPieceId(equip->Id)) < equip->Esp.value_or(0)) {
    UIHelper::showAlertBar(Document::SynthMaterialShortage);
    return;
  }
  requestSynth(equip->Id);
}

void WearEquipAlert::requestSynth(int itemId) {
  // Keeps the dialog alive until the reply, as in requestWear().
  eng::Ptr<WearEquipAlert> self(this);
  socketInit::new_({{"c", Command::EquipSynth}, {"p", {{"Id", itemId}}}}, [self, itemId](const nlohmann::json& reply) {
    UIHelper::showAlertBar(Document::format(Document::SynthSuccess, CardInfo::getCardName(itemId)));
    // A reply without a Pack entry passes a null value on to setPackage().
    PlayerMgr::getInstance().setPackage(reply.is_object() && reply.contains("Pack") ? reply["Pack"] : nlohmann::json());
    if (!self->isRunning()) {
      // onExit() has already run, so the event it would have sent is dispatched here.
      if (auto* d = eng::Director::getInstance())
        d->eventDispatcher().dispatchCustomEvent(std::string(Constant::EventName::RefreshHeroInfo));
      return;
    }
    self->afterSynth();
  });
}

void WearEquipAlert::afterSynth() {
  m_refreshHeroInfo = true;
  // A made material takes the panel back to the item that needs it.
  if (m_equipQueue.size() > 1) m_equipQueue.pop_back();
  // Comes after the path is shortened, so the panel is drawn for the item that needed the
  // material, with the new counts.
  reload();
}

// ---- stage rows, shared with the soul popup ----

int WearEquipAlert::stageBoss(int chapter, int stage, bool elite) {
  CardInfo::InstanceInfo info = CardInfo::getInstanceInfo(chapter, stage, elite);
  // The lookup can return another kind of record; anything but a campaign stage gives boss id 0,
  // and stageName() gives an empty name.
  if (const auto* row = std::get_if<conf::CampaignStage>(&info)) return row->SBoss;
  return 0;
}

std::string WearEquipAlert::stageName(int chapter, int stage, bool elite) {
  CardInfo::InstanceInfo info = CardInfo::getInstanceInfo(chapter, stage, elite);
  if (const auto* row = std::get_if<conf::CampaignStage>(&info)) return row->ClassName;
  return std::string();
}

// Works without a dialog instance, which is why the soul popup can call it too. The model is only
// cloned, so it stays with the caller and must contain the four named widgets.
void WearEquipAlert::pushBackChannelCell(eng::ui::ListView* list, eng::ui::Widget* rowModel,
                                         const CardInfo::AcquireChannel& channels) {
  if (!list || !rowModel) return;
  for (const CardInfo::AcquireEntry& entry : channels.Acquire) {
    eng::Ptr<eng::ui::Widget> row = rowModel->clone();
    // A plain copy of the entry, so the tap handler does not depend on the channel list, which
    // ends with the caller.
    ChannelInfo info{entry.Chapter, entry.Level, entry.isElite, entry.isAvailable};
    auto* boss = row->find<eng::ui::ImageView>("Task_Boss_Img");
    auto* base = row->find<eng::ui::ImageView>("Boss_Base_Img");
    auto* chapter = row->find<eng::ui::Text>("Chapter_Label");
    auto* name = row->find<eng::ui::Text>("Task_Name_Label");
    boss->loadTexture(CardInfo::getCardWholePicName(stageBoss(info.chapter, info.level, info.isElite)));
    chapter->setString("- " + DocHelper::getChapterName(info.chapter, info.isElite) + " -");
    name->setString(stageName(info.chapter, info.level, info.isElite));
    // A locked stage is greyed but remains touchable, so that a tap can explain why it does not
    // open.
    if (!info.available) {
      UIHelper::setGreyEffect(boss);
      UIHelper::setGreyEffect(base);
      chapter->setTextColor(UIHelper::textColor(Constant::COLOR::UNABLE_ACQUIRE));
      name->setTextColor(UIHelper::textColor(Constant::COLOR::UNABLE_ACQUIRE));
    }
    row->setUserData(info);
    row->setTouchEnabled(true);
    row->addTouchEventListener([info](eng::ui::Widget*, eng::ui::TouchEventType type) {
      if (type != eng::ui::TouchEventType::Ended) return;
      if (!info.available) {
        UIHelper::showAlertBar(Document::InstanceLockedDesc);
        return;
      }
      BattleLayer::new_(info.isElite ? kElite : kNormal, info.chapter, info.level);
    });
    list->pushBackCustomItem(row);
  }
}
