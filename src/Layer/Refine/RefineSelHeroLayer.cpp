// The hero picker's rows, highlight and confirmation.
#include "Layer/Refine/RefineSelHeroLayer.h"

#include "Layer/Alert/AlertLayout.h"
#include "Layer/Refine/CellFocus.h"
#include "common/PlayerMgr.h"
#include "common/ToolFuncs/CardInfo.h"
#include "common/ToolFuncs/UIHelper.h"
#include "conf/Constant.h"
#include "engine/director/Director.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"

// Builds a modal picker in one pass: the template cell row is taken out of the layout, cloned for
// each group of five heroes and filled at once, without a timer. A tap runs select(), which moves
// the highlight, stores the id and enables the confirm button. Confirming sends that id out as an
// event and then closes the layer. The result leaves only through the event, so a listener must be
// in place before the confirm.
eng::Ptr<RefineSelHeroLayer> RefineSelHeroLayer::create() {
  auto layer = eng::make<RefineSelHeroLayer>();
  layer->build();
  return layer;
}

RefineSelHeroLayer::RefineSelHeroLayer() {
  setName("RefineSelHeroLayer");
  m_widget = AlertLayout::load(kLayoutFile);
  addChild(m_widget);
}

void RefineSelHeroLayer::close() {
  // The parent may hold the last reference, so this one keeps the layer alive until the function
  // returns.
  eng::Ptr<RefineSelHeroLayer> keep(this);
  removeFromParent();
}

void RefineSelHeroLayer::build() {
  m_heroList = PlayerMgr::getInstance().getOwnHeroArray();
  m_listView = m_widget->find<eng::ui::ListView>("Targets_List_View");
  // The smart pointer must take the template before it leaves the layout, or nothing would hold it
  // for the clones below.
  m_model = eng::Ptr<eng::ui::Widget>(m_widget->find<eng::ui::Widget>("Model_Cell"));
  m_model->removeFromParent(false);
  m_confirmBtn = m_widget->find<eng::ui::Button>("Confirm_Btn");
  UIHelper::setUIBtnEnabled(m_confirmBtn, false);
  m_widget->find<eng::ui::Widget>("Close_Btn")->addTouchEventListener(AlertLayout::onEnded([this] { close(); }));
  m_confirmBtn->addTouchEventListener(AlertLayout::onEnded([this] {
    if (!m_curHeroId) return;
    // The id is an int here, while the talisman picker sends a std::string; listeners tell the two
    // apart by that type.
    const int chosen = *m_curHeroId;
    eng::Ptr<RefineSelHeroLayer> keep(this);
    if (auto* d = eng::Director::getInstance())
      d->eventDispatcher().dispatchCustomEvent(std::string(Constant::EventName::RefreshEnchant), chosen);
    close();
  }));

  const int n = static_cast<int>(m_heroList.size());
  // Seven heroes give rows for r = 0 and 1, since 2 * 5 is no longer below 7; no heroes give no
  // rows.
  for (int r = 0; r * kCellsPerRow < n; ++r) {
    eng::Ptr<eng::ui::Widget> row = m_model->clone();
    for (int i = 1; i <= kCellsPerRow; ++i) {
      auto* cell = row->find<eng::ui::Widget>("Hero_Icon_" + std::to_string(i));
      CellFocus::setFocus(cell, false);
      // Row 1, cell 3 gives 1 * 5 + 3 - 1 = 7, which is past the end for seven heroes, so that
      // cell is hidden.
      const int index = r * kCellsPerRow + i - 1;
      if (index >= n) {
        cell->setVisible(false);
        continue;
      }
      HeroData* hero = m_heroList[static_cast<std::size_t>(index)];
      auto* icon = cell->find<eng::ui::ImageView>("Icon_Img");
      icon->loadTexture(CardInfo::getCardIconName(hero->Id));
      auto* frame = cell->find<eng::ui::ImageView>("Icon_Frame");
      UIHelper::loadHeroIconFrame(frame, hero->TotalClass);
      cell->find<eng::ui::Text>("Lv_Label")->setString(std::to_string(hero->lvOr1()));
      auto stars = UIHelper::createStarNode(hero->starOr1(), eng::Size{20, 20});
      stars->setPosition(frame->getContentSize().width / 2, 0);
      icon->addChild(stars, 10);
      const int heroId = hero->Id;
      cell->setTouchEnabled(true);
      cell->addTouchEventListener(AlertLayout::onEnded([this, cell, heroId] { select(cell, heroId); }));
    }
    m_listView->pushBackCustomItem(row);
  }
}

// The old highlight goes off before the new one comes on, so tapping the chosen cell again leaves
// it lit.
void RefineSelHeroLayer::select(eng::ui::Widget* cell, int heroId) {
  if (m_curSelNode) CellFocus::setFocus(m_curSelNode, false);
  CellFocus::setFocus(cell, true);
  m_curSelNode = cell;
  m_curHeroId = heroId;
  UIHelper::setUIBtnEnabled(m_confirmBtn, true);
}
