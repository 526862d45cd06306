// The talisman package's lists, selection, grid, panel and buttons.
#include "Layer/Talisman/TalismanPackage.h"

#include "Layer/Alert/AlertLayout.h"
#include "Layer/PlayerPackage/ItemGridLayer.h"
#include "Layer/Refine/CellFocus.h"
#include "Layer/Refine/RefineMgr.h"
#include "Layer/Refine/TalismanAttrLines.h"
#include "Layer/Talisman/TalismanMgr.h"
#include "common/FuncType.h"
#include "common/NavigationMgr.h"
#include "common/PlayerMgr.h"
#include "common/ToolFuncs/CardInfo.h"
#include "common/ToolFuncs/DocHelper.h"
#include "common/ToolFuncs/UIHelper.h"
#include "conf/Constant.h"
#include "conf/Document.h"
#include "conf/FaBao.h"
#include "engine/director/Director.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"

namespace {

// Shows the player's talismans and talisman pieces in a grid beside an info panel for the selected
// one. Opening, a tab change and the Global_Refresh event all run reload, which fills
// m_itemsToDisplay for the tab, settles the selection, fills the panel and starts building the
// grid rows. The selection is remembered by key as well as by position, so it can be found again
// after a reload; m_itemKeyField tells whether that key is a talisman's UK or a piece's Id.
constexpr int kAll = Constant::CardSubType::All, kTalisman = Constant::CardSubType::Talisman,
              kPiece = Constant::CardSubType::TalismanPiece;
constexpr const char* kTitleRefine = "res/resource/images/PicText/text_refine_yellow.png";
constexpr const char* kTitleMerge = "res/resource/images/PicText/text_merge.png";
constexpr const char* kTitleRob = "res/resource/images/PicText/text_rob.png";
constexpr const char* kTitleSynth = "res/resource/images/PicText/text_synth_yellow.png";
constexpr Constant::Rgb kExtraTitleColour{237, 180, 127};
constexpr int kAttrFontSize = 18;

eng::ui::Text* textOf(eng::ui::Widget* root, const std::string& name) { return root->find<eng::ui::Text>(name); }

void setTitle(eng::ui::Widget* button, const char* picture) {
  if (auto* title = button->findOptional<eng::ui::ImageView>("Btn_Title")) title->loadTexture(picture);
}

}  // namespace

// loadLists sets exactly one of the two pointers in an entry. A missing id gives 0.
int TalismanPackage::Entry::cardId() const {
  if (talisman) return talisman->Id.value_or(0);
  return piece ? piece->Id().value_or(0) : 0;
}

// A talisman is identified by its UK, a piece by its card id as text. Callers compare the kind of
// entry as well, since the text alone does not tell the two apart.
std::string TalismanPackage::Entry::key() const {
  if (talisman) return talisman->UK.value_or(std::string());
  return std::to_string(cardId());
}

eng::Ptr<TalismanPackage> TalismanPackage::create() {
  auto layer = eng::make<TalismanPackage>();
  layer->init();
  return layer;
}

TalismanPackage::TalismanPackage() {
  setName("TalismanPackage");
  m_widget = AlertLayout::load(kLayoutFile);
  addChild(m_widget);
  m_listView = m_widget->find<eng::ui::ListView>("Item_ListView");
  m_rowModel = eng::Ptr<eng::ui::Widget>(m_widget->find<eng::ui::Widget>("Item_Cell_Model"));
  // The counted reference in m_rowModel keeps the template once it has left the layout, and false
  // skips the cleanup because rows are still to be made from it.
  m_rowModel->removeFromParent(false);
  const std::pair<const char*, int> tabs[] = {{"All_Btn", kAll}, {"Talisman_Btn", kTalisman}, {"Piece_Btn", kPiece}};
  for (const auto& [name, typeOfTab] : tabs) {
    const int type = typeOfTab;
    auto* tab = m_widget->find<eng::ui::Widget>(name);
    tab->setTag(type);
    tab->addTouchEventListener(CellFocus::tabTouch([this, type](eng::ui::Widget* t) { switchTab(t, type); }));
  }
  // Raised to match the type that init sets; switchTab lowers it when another tab is chosen.
  m_curSelBtn = m_widget->find<eng::ui::Widget>("All_Btn");
  m_curSelBtn->setLocalZOrder(Constant::ACTIVE_TAG_ZORDER);
  m_widget->find<eng::ui::Widget>("Close_Btn")->addTouchEventListener(AlertLayout::onEnded([this] { close(); }));
  m_widget->find<eng::ui::Widget>("Synth_Btn")->addTouchEventListener(AlertLayout::onEnded([this] { synthBtnTouched(); }));
  m_widget->find<eng::ui::Widget>("Refine_Btn")->addTouchEventListener(AlertLayout::onEnded([this] { refineBtnTouched(); }));
}

void TalismanPackage::init() {
  m_curType = kAll;
  reload();
}

void TalismanPackage::onEnter() {
  eng::Layer::onEnter();
  // Registered with this as the owner, which lets onExit remove the listener in one call. The
  // entries point into the player's data, so a refresh has to rebuild them.
  if (auto* d = eng::Director::getInstance())
    d->eventDispatcher().addCustomListener(std::string(Constant::EventName::Global_Refresh), this,
                                           [this](const eng::CustomEvent&) { reload(); });
}

void TalismanPackage::onExit() {
  if (auto* d = eng::Director::getInstance()) d->eventDispatcher().removeCustomListenersFor(this);
  // The row callback captures this, so the building must not go on after the screen has left.
  stopRows();
  TalismanMgr::getInstance().forgetPackage(this);
  eng::Layer::onExit();
}

void TalismanPackage::close() {
  // forgetPackage can drop the manager's reference and removeFromParent the parent's, so a local
  // one holds the screen through both. When onExit calls forgetPackage again, the manager no
  // longer holds this screen and nothing happens.
  eng::Ptr<TalismanPackage> keep(this);
  TalismanMgr::getInstance().forgetPackage(this);
  removeFromParent();
}

// The order matters: the selection is settled against the new lists, and the panel and the grid
// both read the settled selection.
void TalismanPackage::reload() {
  loadLists();
  settleSelection();
  showInfo();
  startGrid();
}

void TalismanPackage::loadLists() {
  PlayerMgr& model = PlayerMgr::getInstance();
  m_itemTab = model.getTalismanArr();
  m_pieceTab = model.getTalismanPieces();
  m_itemsToDisplay.clear();
  // The two conditions overlap on purpose: the All tab passes both and lists talismans before
  // pieces, while the other two tabs pass one each.
  if (m_curType != kPiece)
    for (TalismanData* t : m_itemTab) m_itemsToDisplay.push_back({t, nullptr});
  if (m_curType != kTalisman)
    for (const PackageItem* p : m_pieceTab) m_itemsToDisplay.push_back({nullptr, p});
}

// Checks whether the old selection still fits the tab and otherwise takes the first entry, then
// looks the position up again by key. With nothing to display and the selection dropped, the key
// stays empty and showInfo hides the panel.
void TalismanPackage::settleSelection() {
  const bool talismanKey = m_itemKeyField == "UK";
  bool drop = !m_curItemKey;
  // On a tab of one kind the key must be of that kind: going from All to the piece tab with a
  // talisman selected drops the selection.
  if (!drop && m_curType != kAll && (talismanKey != (m_curType == kTalisman))) drop = true;
  if (!drop && m_curType == kTalisman &&
      (!m_curSelIdx || *m_curSelIdx >= static_cast<int>(m_itemsToDisplay.size()) ||
       !m_itemsToDisplay[static_cast<std::size_t>(*m_curSelIdx)].talisman))
    drop = true;
  // On the piece tab a piece stays selected only while the player still owns at least one.
  if (!drop && m_curType == kPiece && PlayerMgr::getInstance().getTalismanPieceNum(m_curSelItemId.value_or(0)) <= 0)
    drop = true;
  if (drop) {
    m_curItemKey.reset();
    m_curSelItemId.reset();
    m_curSelIdx.reset();
    m_itemKeyField = "Id";
    if (!m_itemsToDisplay.empty()) {
      const Entry& first = m_itemsToDisplay.front();
      m_itemKeyField = first.talisman ? "UK" : "Id";
      m_curItemKey = first.key();
      m_curSelItemId = first.cardId();
      m_curSelIdx = 0;
    }
  }
  if (!m_curItemKey) return;
  for (std::size_t i = 0; i < m_itemsToDisplay.size(); ++i) {
    const Entry& e = m_itemsToDisplay[i];
    // Kind and key must both match. If two entries before the one at position 5 are gone, it is
    // found at 3 and m_curSelIdx follows.
    if ((e.talisman != nullptr) == (m_itemKeyField == "UK") && e.key() == *m_curItemKey) {
      m_curSelIdx = static_cast<int>(i);
      break;
    }
  }
}

// The pointer leads into m_itemsToDisplay, so it must not be kept across a reload, which refills
// that list.
const TalismanPackage::Entry* TalismanPackage::selected() const {
  if (!m_curItemKey || !m_curSelIdx || *m_curSelIdx < 0 || *m_curSelIdx >= static_cast<int>(m_itemsToDisplay.size()))
    return nullptr;
  return &m_itemsToDisplay[static_cast<std::size_t>(*m_curSelIdx)];
}

void TalismanPackage::showInfo() {
  auto* info = m_widget->find<eng::ui::Widget>("Item_Info_Layout");
  const Entry* e = selected();
  info->setVisible(e != nullptr);
  if (!e) return;
  const int id = e->cardId();
  textOf(info, "Item_Name_Label")->setString(CardInfo::getCardName(id));
  auto* talismanInfo = info->find<eng::ui::Widget>("Talisman_Info_Layout");
  auto* pieceInfo = info->find<eng::ui::Widget>("Piece_Info_Layout");
  talismanInfo->setVisible(e->talisman != nullptr);
  pieceInfo->setVisible(e->piece != nullptr);
  auto* refineBtn = m_widget->find<eng::ui::Widget>("Refine_Btn");
  auto* synthBtn = m_widget->find<eng::ui::Widget>("Synth_Btn");
  auto* frame = info->find<eng::ui::ImageView>("Item_Frame_Img");
  auto* icon = info->find<eng::ui::ImageView>("Item_Icon_Img");
  if (e->talisman) {
    const TalismanData& t = *e->talisman;
    setTitle(refineBtn, kTitleRefine);
    setTitle(synthBtn, kTitleMerge);
    UIHelper::loadItemIcon(frame, icon, id, t.Color);
    textOf(talismanInfo, "Lv_Label")->setString(std::to_string(t.Lv.value_or(1)));
    // The row is chosen by id and colour, a missing colour counting as 1; without a row the
    // description is left empty.
    const conf::FaBaoRow* row = conf::FaBao::row(id, t.Color.value_or(1));
    textOf(talismanInfo, "Desc_Label")->setString(row ? row->Des : std::string());
    buildAttrPanel(t);
    auto* state = textOf(talismanInfo, "State_Label");
    state->setVisible(t.HId.has_value());
    if (t.HId) state->setString(Document::format(Document::TalismanEquipedDesc, CardInfo::getCardName(*t.HId)));
  } else {
    setTitle(refineBtn, kTitleRob);
    setTitle(synthBtn, kTitleSynth);
    UIHelper::loadItemIcon(frame, icon, id);
    textOf(pieceInfo, "Own_Num_Label")->setString(std::to_string(e->piece->count()));
    textOf(pieceInfo, "Desc_Label")->setString(CardInfo::getCardDesc(id));
  }
}

void TalismanPackage::buildAttrPanel(const TalismanData& t) {
  auto* panel = m_widget->find<eng::ui::Widget>("Attr_Bg");
  // The block carries a fixed name so that the next call can find it here; without the removal,
  // the attributes of each selection would pile up.
  if (auto* old = panel->getChildByName("Attr_Node")) old->removeFromParent();
  auto block = eng::Node::create();
  block->setName("Attr_Node");
  const double width = panel->getContentSize().width;
  const double lineHeight = kAttrFontSize * 1.3;
  double y = 0;
  auto attrs = CardInfo::getTalismanBasicAttr(t, t.Lv.value_or(1));
  for (std::size_t i = 0; i < attrs.size(); ++i) {
    auto label = eng::ui::Text::create(
        Document::format("%s+%d", DocHelper::getAttrDesc(attrs[i].AttrField), attrs[i].Value),
        std::string(Constant::TEXT_CONFIG::FONT_NAME), kAttrFontSize);
    label->setAnchorPoint({0, 1});
    label->setPosition(i % 2 == 0 ? 0 : width * 0.45, y);
    block->addChild(label);
    // Two attributes share a line, the second starting at 45% of the width. y moves down after an
    // odd index or the last one, so three attributes take two lines and leave y at -46.8 with a
    // line height of 23.4.
    if (i % 2 == 1 || i + 1 == attrs.size()) y -= lineHeight;
  }
  auto title = eng::ui::Text::create(std::string(Document::ExtraAttrDesc), std::string(Constant::TEXT_CONFIG::FONT_NAME),
                                     kAttrFontSize);
  title->setTextColor(UIHelper::textColor(kExtraTitleColour));
  title->setAnchorPoint({0, 1});
  title->setPosition(0, y);
  block->addChild(title);
  y -= lineHeight;
  auto lines = TalismanAttrLines::create(t, t.Lv.value_or(1), {240, 5, kAttrFontSize});
  lines->setPosition(0, y);
  block->addChild(lines);
  // The block's content hangs down from its origin at y 0, so the origin goes near the panel's top
  // edge, 15 in and 5 down.
  block->setPosition(15, panel->getContentSize().height - 5);
  panel->addChild(block);
}

void TalismanPackage::stopRows() { m_entryID.stop(); }

void TalismanPackage::startGrid() {
  // The focused cell belongs to the previous grid, so the pointer is cleared before rows are built
  // again; fillRow sets the focus anew when it reaches the selected entry.
  m_curSelItemNode = nullptr;
  const int rows = CellFocus::rowsFor(static_cast<int>(m_itemsToDisplay.size()), kCellsPerRow, kMinRows);
  m_entryID.start(this, m_listView, m_rowModel, rows, kRowSeconds, [this](eng::ui::Widget* row, int r) { fillRow(row, r); });
}

void TalismanPackage::setItemFocus(eng::ui::Widget* cell, bool on) {
  // A plain int stands in for the optional index, with -1 for no selection. It is written back
  // only when focus is switched on, so clearing a cell leaves the selected position alone.
  int position = m_curSelIdx.value_or(-1);
  ItemGridLayer::setItemFocus(cell, on, position, m_curSelItemNode);
  if (on) m_curSelIdx = position;
}

void TalismanPackage::fillRow(eng::ui::Widget* row, int rowIndex) {
  const int n = static_cast<int>(m_itemsToDisplay.size());
  for (int k = 1; k <= kCellsPerRow; ++k) {
    auto* cell = row->find<eng::ui::Widget>("Item_Node_" + std::to_string(k));
    auto* frame = cell->find<eng::ui::ImageView>("Item_Frame");
    CellFocus::setFocus(cell, false);
    // Rows count from 0 and cells from 1: with 4 cells a row, cell 3 of row 2 would be position 2
    // * 4 + 3 - 1 = 10.
    const int position = rowIndex * kCellsPerRow + k - 1;
    // Cells past the last entry only hide their frame; they get no tag and no touch handler here.
    if (position >= n) {
      frame->setVisible(false);
      continue;
    }
    const Entry& e = m_itemsToDisplay[static_cast<std::size_t>(position)];
    cell->setTag(position);
    UIHelper::loadItemIcon(frame, cell->find<eng::ui::ImageView>("Item_Icon_Img"), e.cardId(),
                           e.talisman ? e.talisman->Color : std::nullopt);
    auto* numBg = cell->find<eng::ui::Widget>("Num_Bg");
    numBg->setVisible(e.piece != nullptr);
    if (e.piece) textOf(numBg, "Num_Label")->setString(std::to_string(e.piece->count()));
    cell->find<eng::ui::Widget>("Equiped_Tip")->setVisible(e.talisman && e.talisman->HId.has_value());
    // Compared by kind and key, the same test as in settleSelection, so the marked cell and the
    // panel agree.
    const bool isSelected = m_curItemKey && (e.talisman != nullptr) == (m_itemKeyField == "UK") && e.key() == *m_curItemKey;
    if (isSelected) setItemFocus(cell, true);
    cell->setTouchEnabled(true);
    cell->addTouchEventListener(AlertLayout::onEnded([this, cell, position] { selectCell(cell, position); }));
  }
}

void TalismanPackage::selectCell(eng::ui::Widget* cell, int position) {
  if (position < 0 || position >= static_cast<int>(m_itemsToDisplay.size())) return;
  const Entry& e = m_itemsToDisplay[static_cast<std::size_t>(position)];
  m_itemKeyField = e.talisman ? "UK" : "Id";
  m_curItemKey = e.key();
  m_curSelItemId = e.cardId();
  // The old cell is cleared before the new one is marked. There is none while the row with the
  // selected entry has yet to be built.
  if (m_curSelItemNode) setItemFocus(m_curSelItemNode, false);
  setItemFocus(cell, true);
  // Set after setItemFocus, which starts from the old index and writes its own position back.
  m_curSelIdx = position;
  showInfo();
}

void TalismanPackage::switchTab(eng::ui::Widget* tab, int type) {
  if (m_curSelBtn && m_curSelBtn != tab) m_curSelBtn->setLocalZOrder(Constant::INACTIVE_TAG_ZORDER);
  tab->setLocalZOrder(Constant::ACTIVE_TAG_ZORDER);
  m_curSelBtn = tab;
  // Touching the current tab again keeps the list, but its order has already been raised above.
  if (type == m_curType) return;
  m_curType = type;
  reload();
}

// A piece leads to synthesis by its card id and a talisman to merging by its UK, matching the
// titles set in showInfo. A talisman without a UK does nothing.
void TalismanPackage::synthBtnTouched() {
  const Entry* e = selected();
  if (!e) return;
  if (e->piece) {
    TalismanMgr::getInstance().openSynthLayer(this, e->cardId());
  } else if (e->talisman && e->talisman->UK) {
    RefineMgr::openRefineLayer(this, RefineMgr::RefineType::TalismanMerge, *e->talisman->UK);
  }
}

void TalismanPackage::refineBtnTouched() {
  const Entry* e = selected();
  if (!e) return;
  if (e->talisman && e->talisman->UK) {
    NavigationMgr::getInstance().jumpToLayer(FuncType::RefineTalisman, *e->talisman->UK);
    // Closed last, because the UK is read through an entry owned by this screen.
    close();
  } else if (e->piece) {
    // No close here: openRobLayer removes this screen itself once the robbing screen has been
    // added.
    TalismanMgr::openRobLayer(this, e->cardId());
  }
}
