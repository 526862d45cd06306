// The item detail popup.
#include "Layer/PlayerPackage/ItemDetailLayer.h"

#include <tuple>

#include "Layer/Alert/AlertLayout.h"
#include "Layer/Hero/WearEquipAlert.h"
#include "common/ToolFuncs/CardInfo.h"
#include "common/ToolFuncs/UIHelper.h"
#include "conf/Document.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"

// Shows what is known about one item as a list of titled sections. The constructor loads the
// layout and takes five template widgets out of it; init then clones these templates, so the
// constructor has to run first, as create ensures. Each non-empty group of the item's detail
// record goes through rowsOf, which builds rows and lets a callback fill each used cell, and then
// through pushSection, which sizes a body around them. The order of the pushSection calls is the
// order on screen.
eng::Ptr<ItemDetailLayer> ItemDetailLayer::create(int itemId) {
  auto layer = eng::make<ItemDetailLayer>();
  layer->init(itemId);
  return layer;
}

ItemDetailLayer::ItemDetailLayer() {
  setName("ItemDetailLayer");
  m_widget = AlertLayout::load(kLayoutFile);
  addChild(m_widget);
  m_list = m_widget->find<eng::ui::ListView>("Info_ListView");
  // The pointer takes hold of the template before it leaves its parent, so the removal does not
  // free it. The members keep it afterwards purely as a source for clones.
  auto model = [this](const char* name) {
    eng::Ptr<eng::ui::Widget> w(m_widget->find(name));
    w->removeFromParent(false);
    return w;
  };
  m_titleModel = model("Title_Layout");
  m_bodyModel = model("Info_Bg");
  m_synthModel = model("Can_Synth_Model");
  m_acquireModel = model("Acquire_Model");
  m_equipModel = model("Can_Equip_Model");
  AlertLayout::closeOn(m_widget.get(), [this] { close(); }, {"Close_Btn"}, false);
}

bool ItemDetailLayer::init(int itemId) {
  auto* frame = m_widget->find<eng::ui::ImageView>("Item_Frame");
  frame->loadTexture(CardInfo::getItemIconFrame(itemId));
  UIHelper::loadItemIcon(frame, frame->findOptional<eng::ui::ImageView>("Item_Icon"), itemId);
  frame->find<eng::ui::Text>("Item_Name_Label")->setString(CardInfo::getCardName(itemId));

  m_list->removeAllItems();
  // With no record for the item, the three groups below are skipped and only the fallback at the
  // end is shown.
  std::optional<ConfigReader::ItemDetailInfo> info = CardInfo::getItemDetailInfo(itemId);
  bool any = false;
  if (info && !info->Mi.empty()) {
    // The fill callbacks capture locals by reference. That holds because rowsOf calls them before
    // it returns and keeps none of them.
    const std::vector<int>& targets = info->Mi;
    pushSection(std::string(Document::ItemInfoTitle::CanSynth),
                rowsOf(m_synthModel.get(), "Item_Frame_%d", targets.size(), [&](eng::ui::Widget* cell, std::size_t k) {
                  const int id = targets[k];
                  auto* image = dynamic_cast<eng::ui::ImageView*>(cell);
                  UIHelper::loadItemIcon(image, cell->findOptional<eng::ui::ImageView>("Item_Icon"), id);
                  cell->find<eng::ui::Text>("Name_Label")->setString(CardInfo::getCardName(id));
                }));
    any = true;
  }
  // Both maps are flattened into one list so that a single index k finds an entry, normal stages
  // before elite ones. Normal chapter 1 with stages 2 and 3 and elite chapter 1 with stage 4 give
  // (1, 2, false), (1, 3, false), (1, 4, true).
  std::vector<std::tuple<int, int, bool>> stages;
  if (info) {
    for (const auto& [chapter, list] : info->normal)
      for (int stage : list) stages.emplace_back(chapter, stage, false);
    for (const auto& [chapter, list] : info->elite)
      for (int stage : list) stages.emplace_back(chapter, stage, true);
  }
  if (!stages.empty()) {
    // Not tappable and without availability: the detail only tells where the item drops.
    pushSection(std::string(Document::ItemInfoTitle::Acquire),
                rowsOf(m_acquireModel.get(), "Boss_Base_%d", stages.size(), [&](eng::ui::Widget* cell, std::size_t k) {
                  const auto& [chapter, stage, elite] = stages[k];
                  cell->find<eng::ui::ImageView>("Task_Boss_Img")
                      ->loadTexture(CardInfo::getCardWholePicName(WearEquipAlert::stageBoss(chapter, stage, elite)));
                  cell->find<eng::ui::Text>("Name_Label")->setString(WearEquipAlert::stageName(chapter, stage, elite));
                }));
    any = true;
  }
  if (info && !info->FitOut.empty()) {
    const std::vector<conf::DropWayFit>& heroes = info->FitOut;
    pushSection(std::string(Document::ItemInfoTitle::CanEquip),
                rowsOf(m_equipModel.get(), "Hero_Bg_%d", heroes.size(), [&](eng::ui::Widget* cell, std::size_t k) {
                  const conf::DropWayFit& hero = heroes[k];
                  cell->find<eng::ui::ImageView>("Hero_Icon")->loadTexture(CardInfo::getCardIconName(hero.Id));
                  UIHelper::loadHeroIconFrame(cell->find<eng::ui::ImageView>("Frame_Img"), hero.TotalClass);
                  auto* nameLayout = cell->find("Name_Layout");
                  nameLayout->removeAllChildren();
                  auto name = UIHelper::createHeroNameNode(24, 5, hero.Id, hero.TotalClass);
                  // A left-middle anchor placed at half the layout's height keeps the name flush
                  // left and vertically centred, whatever its length.
                  name->setAnchorPoint({0, 0.5});
                  name->setPosition(0, nameLayout->getContentSize().height / 2);
                  nameLayout->addChild(name);
                }));
    any = true;
  }
  // An item with none of the three groups still gets the acquire title over an empty body, so the
  // list is not left blank.
  if (!any) pushSection(std::string(Document::ItemInfoTitle::Acquire), {});
  return true;
}

// Works in steps of kCellsPerRow, with k running on across the rows. For n = 3 the first row fills
// k = 0 and 1, the second fills k = 2 and has k = 3 left over. For n = 0 the result is empty,
// which pushSection accepts.
ItemDetailLayer::Rows ItemDetailLayer::rowsOf(eng::ui::Widget* model, const char* cellFormat, std::size_t n,
                                              const std::function<void(eng::ui::Widget*, std::size_t)>& fill) {
  Rows rows;
  for (std::size_t first = 0; first < n; first += kCellsPerRow) {
    eng::Ptr<eng::ui::Widget> row = model->clone();
    for (int c = 1; c <= kCellsPerRow; ++c) {
      std::string name = cellFormat;
      // Cell numbers restart from 1 in each clone, since they name widgets inside one row. The
      // format must contain "%d": without it find returns npos and replace throws.
      name.replace(name.find("%d"), 2, std::to_string(c));
      auto* cell = row->find(name);
      const std::size_t k = first + static_cast<std::size_t>(c - 1);
      if (k >= n) {
        cell->setVisible(false);
        continue;
      }
      fill(cell, k);
    }
    rows.push_back(row);
  }
  return rows;
}

// Title and body go in as two separate list items, title first. With no rows the body keeps the
// size of its template.
void ItemDetailLayer::pushSection(const std::string& title, const Rows& rows) {
  eng::Ptr<eng::ui::Widget> head = m_titleModel->clone();
  head->find<eng::ui::Text>("Title_Label")->setString(title);
  m_list->pushBackCustomItem(head);
  eng::Ptr<eng::ui::Widget> body = m_bodyModel->clone();
  // The width is read before the resize, so only the height follows the content.
  const double width = body->getContentSize().width;
  if (rows.empty()) {
    m_list->pushBackCustomItem(body);
    return;
  }
  UIHelper::Nodes nodes(rows.begin(), rows.end());
  eng::Ptr<eng::Node> stack = UIHelper::wrapLinerVerticalNodes(0, UIHelper::NODES_ALIGNMENT_LEFT, nodes);
  // The padding is the total for both edges: a stack 150 high gives a body of 170, and centring
  // the stack leaves 10 above and 10 below.
  const double height = stack->getContentSize().height + kBodyPadding;
  body->setContentSize({width, height});
  stack->setAnchorPoint({0.5, 0.5});
  stack->setPosition(width / 2, height / 2);
  body->addChild(stack);
  m_list->pushBackCustomItem(body);
}

void ItemDetailLayer::onEnter() {
  eng::Layer::onEnter();
  UIHelper::playAlertEnterAct(m_widget->find("Bg"));
}

void ItemDetailLayer::close() { UIHelper::playAlertExitAct(this, m_widget->find("Bg")); }
