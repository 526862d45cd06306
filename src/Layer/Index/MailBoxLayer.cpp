// The mailbox screen: rows drawn one by one, the reading view, reading and claiming.
#include "Layer/Index/MailBoxLayer.h"

#include <cstdio>
#include <ctime>
#include <vector>

#include "Layer/Alert/AlertLayout.h"
#include "Layer/Index/MailRewards.h"
#include "common/DataParser.h"
#include "common/DelayCall.h"
#include "common/GameMgr.h"
#include "common/PlayerMgr.h"
#include "common/ToolFuncs/UIHelper.h"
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

using nlohmann::json;

constexpr const char* kFirstRow = "Button_List_bg1";
constexpr const char* kRowPrefix = "Button_List_bg";

std::string textOf(const json& letter, const char* key) { return DataParser::textField(letter, key).value_or(""); }
std::int64_t numberOf(const json& letter, const char* key) { return DataParser::int64Field(letter, key).value_or(0); }

void setText(eng::ui::Widget* root, const char* name, const std::string& text) {
  root->find<eng::ui::Text>(name)->setString(text);
}

}  // namespace

void MailBoxLayer::new_() {
  auto* director = eng::Director::getInstance();
  eng::Scene* scene = director ? director->getRunningScene() : nullptr;
  if (!scene) return;
  if (eng::Node* old = scene->getChildByName(kName)) old->removeFromParent();
  auto layer = eng::make<MailBoxLayer>();
  scene->addChild(layer, kZ);
  GameMgr::getInstance().showPlayerInfo(true);
}

std::string MailBoxLayer::dateText(std::int64_t ctime) {
  std::time_t t = static_cast<std::time_t>(ctime);
  std::tm local{};
  localtime_r(&t, &local);
  char text[32];
  std::snprintf(text, sizeof text, "%d-%d-%2d", local.tm_mon + 1, local.tm_mday, local.tm_year + 1900);
  return text;
}

MailBoxLayer::MailBoxLayer() {
  setName(kName);
  m_widget = AlertLayout::load(kLayoutFile);
  addChild(m_widget);
  m_mails = Data::mailboxList.is_array() ? Data::mailboxList : json::array();

  AlertLayout::closeOn(m_widget.get(), [this] { close(); }, {"Button_close", "Panel_screen"}, false);
  AlertLayout::closeOn(m_widget.get(), [this] { hideContent(); }, {"Button_back_content", "Panel_screen_content"}, false);
  m_widget->find<eng::ui::Button>("Button_draw")->addTouchEventListener(AlertLayout::onEnded([this] {
    const json* letter = letterAt(m_openIndex);
    if (!letter) return;
    if (numberOf(*letter, "type") == 0)
      hideContent();
    else
      claim();
  }));

  m_widget->find("Panel_screen_content")->setVisible(false);
  auto* first = m_widget->find(kFirstRow);
  first->setVisible(false);
  for (int n = 1; n <= static_cast<int>(m_mails.size()); ++n)
    DelayCall::after(this, kRowDelaySeconds * n, [this, n] { addRow(n); });
}

const json* MailBoxLayer::letterAt(int index) const {
  if (index < 1 || index > static_cast<int>(m_mails.size())) return nullptr;
  const json& letter = m_mails[static_cast<std::size_t>(index - 1)];
  return letter.is_object() ? &letter : nullptr;
}

eng::ui::Widget* MailBoxLayer::rowOf(int index) {
  return m_widget->findOptional(index == 1 ? std::string(kFirstRow) : kRowPrefix + std::to_string(index));
}

void MailBoxLayer::addRow(int index) {
  const json* letter = letterAt(index);
  if (!letter) return;
  auto* first = m_widget->find(kFirstRow);
  eng::ui::Widget* row = first;
  if (index > 1) {
    eng::Ptr<eng::ui::Widget> copy = first->clone();
    copy->setName(kRowPrefix + std::to_string(index));
    m_widget->find<eng::ui::ListView>("ListView")->pushBackCustomItem(copy);
    row = copy.get();
  }
  row->setVisible(true);
  row->setTag(index);
  setText(row, "Label_title", textOf(*letter, "title"));
  setText(row, "Label_time", dateText(numberOf(*letter, "ctime")));
  setText(row, "Label_sender", textOf(*letter, "from"));
  bool read = numberOf(*letter, "stat") != 0;
  row->find("Image_di_bg")->setVisible(!read);
  row->find<eng::ui::ImageView>("Image_head")->loadTexture(read ? kHeadRead : kHeadUnread);
  row->addTouchEventListener(AlertLayout::onEnded([this, index] { rowTouched(index); }));
}

void MailBoxLayer::rowTouched(int index) {
  const json* letter = letterAt(index);
  if (!letter) return;
  if (numberOf(*letter, "stat") == 0) {
    eng::Ptr<MailBoxLayer> self(this);
    socketInit::new_({{"c", Command::MailRead}, {"p", {{"Ct", numberOf(*letter, "ctime")}}}}, [self, index](const json&) {
      if (!self->isRunning()) return;
      if (eng::ui::Widget* row = self->rowOf(index)) {
        row->find("Image_di_bg")->setVisible(false);
        row->find<eng::ui::ImageView>("Image_head")->loadTexture(kHeadRead);
      }
    });
  }
  createContentList(index);
}

void MailBoxLayer::createContentList(int index) {
  const json* letter = letterAt(index);
  if (!letter) return;
  m_openIndex = index;
  m_widget->find("Panel_screen_content")->setVisible(true);
  auto* panel = m_widget->find("Button_content");
  panel->stopAllActions();
  panel->setScale(0.5);
  panel->runAction(eng::ScaleTo::create(kOpenSeconds, 1.0));

  setText(panel, "Label_content_title", textOf(*letter, "title"));
  setText(panel, "Label_content", textOf(*letter, "content"));
  setText(panel, "Label_content_sender", textOf(*letter, "from"));
  auto* sender = panel->find("Label_content_sender");
  auto* body = panel->find("ListView_content");
  bool plain = numberOf(*letter, "type") == 0;
  panel->find("Button_draw")->setVisible(!plain);
  panel->find("Image_attach")->setVisible(!plain);
  if (plain) {
    sender->setPositionY(150);
    body->setContentSize({500, 300});
    body->setPositionY(140);
  } else {
    sender->setPositionY(310);
    body->setContentSize({500, 100});
    body->setPositionY(330);
  }

  std::vector<MailRewards::Entry> entries = plain ? std::vector<MailRewards::Entry>{}
                                                  : MailRewards::parse(textOf(*letter, "rewards"));
  for (int k = 1; k <= kAttachSlots; ++k) {
    auto* slot = panel->find("Button_attach_goods" + std::to_string(k));
    bool shown = k <= static_cast<int>(entries.size());
    slot->setVisible(shown);
    if (!shown) continue;
    const MailRewards::Entry& e = entries[static_cast<std::size_t>(k - 1)];
    slot->find<eng::ui::Text>("Label_content_goods_num")->setString(std::to_string(e.count));
    UIHelper::loadItemIcon(slot->find<eng::ui::ImageView>("Image_IconFrame"),
                           slot->find<eng::ui::ImageView>("Image_attach_goods"), e.id);
  }
}

void MailBoxLayer::hideContent() { m_widget->find("Panel_screen_content")->setVisible(false); }

void MailBoxLayer::claim() {
  const json* letter = letterAt(m_openIndex);
  if (!letter) return;
  std::int64_t ct = numberOf(*letter, "ctime");
  std::vector<MailRewards::Entry> entries = MailRewards::parse(textOf(*letter, "rewards"));
  json checked = MailRewards::stackCheckList(entries);
  UIHelper::itemsRequireSafety(
      [ct, entries] {
        socketInit::new_({{"c", Command::MailClaim}, {"p", {{"Ct", ct}}}}, [entries](const json& reply) {
          const json given = reply.is_array() ? reply : json::array();
          PlayerMgr& player = PlayerMgr::getInstance();
          json others = json::array();
          for (const json& item : given) {
            std::optional<int> id = DataParser::intField(item, "Id");
            const MailRewards::Entry* hero = nullptr;
            for (const MailRewards::Entry& e : entries)
              if (e.isHero() && id && e.id == *id) hero = &e;
            if (hero) {
              json record = {{"i", 1}, {"Id", hero->id}};
              if (hero->star) record["b"] = *hero->star;
              player.addHero(record);
            } else {
              others.push_back(item);
            }
          }
          if (!others.empty()) player.addReward(others);
          if (auto* d = eng::Director::getInstance())
            if (eng::Scene* scene = d->getRunningScene())
              scene->addChild(UIHelper::createRewardAlert(given, std::string(kRewardTitle)), kRewardZ);
          socketInit::new_({{"c", Command::MailList}, {"p", json::object()}}, [](const json& list) {
            Data::mailboxList = list;
            MailBoxLayer::new_();
          });
        });
      },
      checked);
}

void MailBoxLayer::close() {
  eng::Ptr<MailBoxLayer> keep(this);
  removeFromParent();
}
