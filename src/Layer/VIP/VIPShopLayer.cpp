// The VIP screen's header, recharge requests, goods placeholders and privilege pages.
#include "Layer/VIP/VIPShopLayer.h"

#include <algorithm>
#include <string>

#include "Layer/Alert/AlertLayout.h"
#include "common/DataParser.h"
#include "common/DelayCall.h"
#include "common/GameMgr.h"
#include "common/PlayerMgr.h"
#include "common/ToolFuncs/Calculator.h"
#include "common/ToolFuncs/CardInfo.h"
#include "common/ToolFuncs/DocHelper.h"
#include "common/ToolFuncs/UIHelper.h"
#include "conf/Constant.h"
#include "conf/TextFormat.h"
#include "engine/sprite/Sprite.h"
#include "engine/text/Label.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/PageView.h"
#include "engine/ui/Text.h"
#include "scene/IndexScene.h"
#include "socket/Command.h"
#include "socket/socketInit.h"

namespace {

using nlohmann::json;

// Shows the VIP progress and switches one area between goods and privilege pages. The constructor
// takes two templates out of the layout, and init fills the header and goods and wires the
// buttons. The privilege pages are built on the first switch, one per level in rising order,
// because the page index gives the level shown. linesOf words each privilege both for the pages
// and for privilegeLines.
constexpr const char* kOpen = "open";

void setLevelLabel(eng::ui::Widget* image, int level) {
  image->find<eng::ui::Text>("VIP_Lv_Label")->setString(std::to_string(level));
}

// The filled segments of one privilege line: "open" once per unlocked key, any other key with
// its value; none for a key without a text.
std::vector<std::vector<Document::TextSegment>> linesOf(const conf::VipPrivilege& p) {
  const auto& doc = DocHelper::getVIPPrivilegeDoc();
  auto found = doc.find(p.Func);
  if (found == doc.end()) return {};
  // The span only views the segments held in the privilege texts; formatSegments makes the filled
  // lines that are returned.
  std::span<const Document::TextSegment> segments(found->second);
  std::vector<std::vector<Document::TextSegment>> out;
  if (p.Func == kOpen) {
    const auto& names = conf::VIPInfo::PrivilegeDesc();
    for (const std::string& key : p.open) {
      auto name = names.find(key);
      // A key without a name is shown as the key itself, so an unlocked privilege is not lost.
      out.push_back(Document::formatSegments(segments, name != names.end() ? name->second : key));
    }
  } else {
    out.push_back(Document::formatSegments(segments, p.value));
  }
  return out;
}

}  // namespace

eng::Ptr<VIPShopLayer> VIPShopLayer::create() {
  auto layer = eng::make<VIPShopLayer>();
  layer->init();
  return layer;
}

VIPShopLayer::VIPShopLayer() {
  setName("VIPShopLayer");
  m_widget = AlertLayout::load(kLayoutFile);
  addChild(m_widget);
  // The member holds the template before it leaves its parent, which may have the only other
  // reference. From then on a search of m_widget no longer finds the template, only clones added
  // to it.
  m_goodsTemplate = m_widget->find("Goods_Bg");
  m_goodsTemplate->removeFromParent();
  m_goodsTemplate->setPosition(0, 0);
  m_pageTemplate = m_widget->find("Privilege_Model_Layout");
  m_pageTemplate->removeFromParent();
  m_pageTemplate->setPosition(0, 0);
}

bool VIPShopLayer::init() {
  fillHeader();
  reloadGoodsList();
  for (int i = 1; i <= kRechargeButtons; ++i) {
    auto* button = m_widget->find("Btn_" + std::to_string(i));
    // The button itself is passed on, because recharge reads the amount from its title.
    button->addTouchEventListener(AlertLayout::onEnded([this, button] { recharge(button); }));
  }
  m_widget->find("Privilege_Btn")->addTouchEventListener(AlertLayout::onEnded([this] { switchView(); }));
  for (const char* name : {"Next_Lv_Btn", "Last_Lv_Btn"}) {
    auto* arrow = m_widget->find(name);
    // The arrow's tag is the step in pages, read at the touch; it comes with the layout and is not
    // set here.
    arrow->addTouchEventListener(AlertLayout::onEnded([this, arrow] { stepPage(arrow->getTag()); }));
  }
  // Turning the page by hand reaches updateLvInfo through this event, without stepPage.
  m_widget->find<eng::ui::PageView>("Privilege_Page_View")->addEventListener([this](eng::ui::PageView*, auto) {
    updateLvInfo();
  });
  m_widget->find("Close_Btn")->addTouchEventListener(AlertLayout::onEnded([this] {
    eng::Ptr<VIPShopLayer> keep(this);
    removeFromParent();
  }));
  return true;
}

// Label and bar count within the current level, not from zero. If level 1 needs 100 and level 2
// needs 500, a total of 300 shows 200/400, a bar of 50 percent and a tip of 200 more for level 2.
void VIPShopLayer::fillHeader() {
  const PlayerMgr& player = PlayerMgr::getInstance();
  const int level = player.m_VIPLv;
  const long long total = player.m_totalRecharge;
  setLevelLabel(m_widget->find("VIP_Img"), level);
  const long long current = Calculator::getTotalNeedRecharge(level);
  auto* label = m_widget->find<eng::ui::Text>("VIP_Exp_Pgr_Label");
  auto* bar = m_widget->find<eng::ui::LoadingBar>("VIP_Exp_Pgr_Bar");
  if (level >= CardInfo::getMaxVIPLv()) {
    // No level above: a full bar and no tip.
    label->setString(std::to_string(total) + "/" + std::to_string(current));
    bar->setPercent(100);
    reloadNextLvTip(0, level);
    return;
  }
  const long long next = Calculator::getTotalNeedRecharge(level + 1);
  const long long progress = total - current, span = next - current;
  label->setString(std::to_string(progress) + "/" + std::to_string(span));
  // An empty span would divide by zero and counts as full. The casts keep the fraction, as 200 /
  // 400 in integers is 0, and the clamp holds the bar in range when the total lies outside the
  // level's bounds.
  bar->setPercent(span == 0 ? 100.0 : std::clamp(static_cast<double>(progress) / static_cast<double>(span) * 100, 0.0, 100.0));
  reloadNextLvTip(next - total, level + 1);
}

// An amount of 0 or less hides the tip. fillHeader passes 0 at the top level, and the amount also
// drops to 0 or below when the total already reaches the next level's need.
void VIPShopLayer::reloadNextLvTip(long long amount, int level) {
  auto* more = m_widget->find("More_Recharge_Label");
  auto* next = m_widget->find("Next_VIP_Lv_Img");
  more->setVisible(amount > 0);
  next->setVisible(amount > 0);
  if (amount <= 0) return;
  m_widget->find<eng::ui::Text>("Need_Gold_Num_Label")->setString(std::to_string(amount));
  setLevelLabel(next, level);
}

void VIPShopLayer::reloadGoodsList() {
  auto* list = m_widget->find<eng::ui::ListView>("Goods_List");
  list->removeAllItems();
  const eng::Size cell = m_goodsTemplate->getContentSize();
  for (int r = 0; r < kGoodsRows; ++r) {
    auto row = eng::ui::Layout::create();
    row->setContentSize({list->getContentSize().width, cell.height});
    const double centre = row->getContentSize().width / 2;
    // The pair stands on both sides of the row's middle: in a row 600 wide with cells 200 wide the
    // centres are 300 - 110 = 190 and 300 + 110 = 410. kGoodsGap is thus half the space between
    // them, which is 20.
    for (double side : {-1.0, 1.0}) {
      auto goods = createGoodsNode();
      goods->setAnchorPoint(UIHelper::ANCHOR_MIDDLE);
      goods->setPosition(centre + side * (cell.width / 2 + kGoodsGap), cell.height / 2);
      row->addChild(goods);
    }
    list->pushBackCustomItem(row);
  }
}

eng::Ptr<eng::ui::Widget> VIPShopLayer::createGoodsNode() {
  auto goods = m_goodsTemplate->clone();
  goods->find<eng::ui::ImageView>("Goods_Icon")->loadTexture(std::string(Constant::ResName::Icon_Gold));
  goods->find<eng::ui::Text>("Goods_Name_Label")->setString(kGoodsName);
  goods->find<eng::ui::Text>("Goods_Desc_Label")->setString(kGoodsDesc);
  goods->find<eng::ui::Text>("Price_Label")->setString(kGoodsPrice);
  goods->setTouchEnabled(true);
  // Touching goods only shows a message; no request is sent.
  goods->addTouchEventListener(AlertLayout::onEnded([] { UIHelper::showAlertBar(kGoodsTouched); }));
  return goods;
}

void VIPShopLayer::recharge(eng::ui::Widget* button) {
  auto* b = dynamic_cast<eng::ui::Button*>(button);
  const auto amount = DataParser::parseInt(b ? b->getTitleText() : "");
  // Without a number in the title, or with a widget that is not a Button, no request goes out.
  if (!amount) return;
  // The local server refuses it with its text (shown by the request client); a record it
  // answered with would become the player's and redraw the hub, not this header.
  socketInit::new_({{"c", Command::Recharge}, {"p", {{"num", *amount}}}}, [](const json& reply) {
    GameMgr::getInstance().setPlayerInfo(reply);
    IndexScene::updateUserData();
  });
}

void VIPShopLayer::switchView() {
  // Done before the goods are hidden, and only once, since reloadPrivilegePageView sets the flag.
  if (!m_privilegeInit) reloadPrivilegePageView();
  auto* goods = m_widget->find("Goods_List");
  auto* recharge = m_widget->findOptional("Recharge_Layout");
  // The goods list's visibility is the only record of which view is open; the other parts are set
  // from it.
  const bool showGoods = !goods->isVisible();
  goods->setVisible(showGoods);
  if (recharge) recharge->setVisible(showGoods);
  m_widget->find("Privilege_Layout")->setVisible(!showGoods);
  // The button names the view the next press leads to, so the goods view carries the privilege
  // title.
  m_widget->find("Privilege_Btn")->find<eng::ui::ImageView>("Btn_Title")->loadTexture(showGoods ? kPrivilegeTitle : kRechargeTitle);
}

std::vector<std::string> VIPShopLayer::privilegeLines(int level) {
  std::vector<std::string> out;
  for (const conf::VipPrivilege& p : CardInfo::getVIPPrivilege(level))
    for (const auto& segments : linesOf(p)) {
      std::string text;
      for (const auto& s : segments) text += s.Str;
      out.push_back(text);
    }
  return out;
}

// Pages are appended, so levels must be added from 1 upward without gaps: updateLvInfo takes index
// 0 as level 1.
void VIPShopLayer::addPage(int level) {
  auto page = m_pageTemplate->clone();
  auto* list = page->find<eng::ui::ListView>("Desc_List_View");
  list->setEnabled(true);
  for (const conf::VipPrivilege& p : CardInfo::getVIPPrivilege(level))
    for (const auto& segments : linesOf(p)) {
      UIHelper::Nodes texts;
      for (const auto& s : segments) {
        auto label = eng::Label::createWithTTF(s.Str, std::string(Constant::TEXT_CONFIG::FONT_NAME), kLineFontSize);
        // Segments without a colour are drawn in white.
        const Constant::Rgb c = s.Color.value_or(Constant::COLOR::WHITE);
        label->setColor({c.r, c.g, c.b});
        texts.push_back(label);
      }
      auto mark = eng::Sprite::create(std::string(Constant::ResName::AttrActiveMark));
      auto words = UIHelper::wrapLinearHorizonNodes(0, texts);
      auto line = UIHelper::wrapLinerHorizonNodes(kLineGap, UIHelper::VERTICAL_NODES_ALIGNMENT_CENTER, {mark, words});
      auto item = eng::ui::Layout::create();
      // The item takes the line's exact size, so the list stacks lines of different heights
      // without overlap.
      item->setContentSize(line->getContentSize());
      line->setAnchorPoint(UIHelper::ANCHOR_BOTTOM_LEFT);
      line->setPosition(0, 0);
      item->addChild(line);
      list->pushBackCustomItem(item);
    }
  m_widget->find<eng::ui::PageView>("Privilege_Page_View")->addPage(page);
  // Keeps the page's list alive until the delayed call, even if the page has been removed by then.
  eng::Ptr<eng::ui::ListView> keep(list);
  DelayCall::after(this, kPageTopSeconds, [keep] { keep->scrollToTop(kPageTopSeconds); });
}

void VIPShopLayer::reloadPrivilegePageView() {
  m_privilegeInit = true;
  m_widget->find<eng::ui::PageView>("Privilege_Page_View")->removeAllPages();
  // The first page is there at once, and the remaining levels follow after kLaterPagesSeconds.
  // Until then stepPage has only page 0 to go to.
  addPage(1);
  updateLvInfo();
  DelayCall::after(this, kLaterPagesSeconds, [this] {
    for (int level = 2; level <= CardInfo::getMaxVIPLv(); ++level) addPage(level);
  });
}

void VIPShopLayer::updateLvInfo() {
  auto* pages = m_widget->find<eng::ui::PageView>("Privilege_Page_View");
  // A negative index, as when no page is current, counts as page 0; index 2 means level 3.
  const int level = static_cast<int>(std::max(0L, pages->getCurrentPageIndex())) + 1;
  m_widget->find<eng::ui::Text>("Cur_Lv_Label")->setString(std::to_string(level));
  // The arrows follow the top level rather than the number of pages, so level 2 is offered even
  // before its page is added. At either end 0 hides the arrow.
  updateNexLvInfo(level < CardInfo::getMaxVIPLv() ? level + 1 : 0);
  updateLastLvInfo(level > 1 ? level - 1 : 0);
}

void VIPShopLayer::updateNexLvInfo(int level) {
  auto* image = m_widget->find("Next_VIP_Img");
  image->setVisible(level > 0);
  if (level > 0) setLevelLabel(image, level);
}

void VIPShopLayer::updateLastLvInfo(int level) {
  auto* image = m_widget->find("Last_VIP_Img");
  image->setVisible(level > 0);
  if (level > 0) setLevelLabel(image, level);
}

void VIPShopLayer::stepPage(int step) {
  auto* pages = m_widget->find<eng::ui::PageView>("Privilege_Page_View");
  // With no pages the upper bound below would be -1, and std::clamp needs its low bound not above
  // its high one.
  if (pages->getPageCount() == 0) return;
  const long last = static_cast<long>(pages->getPageCount()) - 1;
  // Steps past an end stay on it: with five pages, 4 + 1 gives 4 again, and 0 - 1 gives 0.
  const long target = std::clamp(pages->getCurrentPageIndex() + step, 0L, last);
  pages->scrollToPage(static_cast<size_t>(target));
  updateLvInfo();
}
