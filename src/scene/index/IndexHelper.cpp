// The hub's companion operations that draw on the hub itself: the falling peach, the timed-VIP
// badge, the drop menu, the round avatar, the stamina tooltip and the notice ticker.
#include "scene/index/IndexHelper.h"

#include <memory>

#include "common/DelayCall.h"
#include "common/Tools.h"
#include "common/ToolFuncs/UIHelper.h"
#include "conf/Constant.h"
#include "conf/VIP.h"
#include "engine/actions/Actions.h"
#include "engine/director/Director.h"
#include "engine/layout/LayoutCache.h"
#include "engine/skeleton/SkeletonNode.h"
#include "engine/sprite/ClippingNode.h"
#include "engine/sprite/ClippingRectangleNode.h"
#include "engine/sprite/Sprite.h"
#include "engine/text/Label.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "lib/Data.h"
#include "lib/SendHelper.h"
#include "lib/UiHelper.h"
#include "scene/index/IndexState.h"

namespace IndexHelper {

namespace {

constexpr const char* kPowerWindow = "res/resource/index_power_window.json";
constexpr const char* kTickerBar = "res/resource/images/ui/index/index_scroll_notice.png";
constexpr const char* kHeadCut = "res/resource/images/ui/common/head_cut_bg.png";
constexpr int kTickerFontSize = 18;
// Seconds one point of power takes to come back; the tooltip multiplies it by the points still
// missing.
constexpr int kRegenSeconds = 360;

eng::Size winSize() {
  auto* d = eng::Director::getInstance();
  // Without a director, a fixed 1136 by 640 stands in so that layout sums still work.
  return d ? d->getWinSize() : eng::Size{1136, 640};
}

std::string hms(std::int64_t seconds) {
  // A countdown that has run below zero is shown as zero.
  return UiHelper::getTime(static_cast<double>(std::max<std::int64_t>(seconds, 0))).value_or("00:00:00");
}

void setText(eng::ui::Widget* root, const char* name, const std::string& text) {
  if (auto* t = root ? root->findOptional<eng::ui::Text>(name) : nullptr) t->setString(text);
}

}  // namespace

void ctreateMovie(eng::Node* hubLayer) {
  if (!hubLayer) return;
  auto peach = eng::SkeletonNode::createFromFolder("res/index/peach_falling");
  if (!peach) return;
  peach->setAnimation(0, "animation", true);
  peach->setPosition(winSize().width / 2, winSize().height / 2);
  peach->setName("peach_falling");
  hubLayer->addChild(peach, kPanelZ);
}

void createVipDownTime(eng::ui::Widget* root) {
  if (!root) return;
  eng::ui::Widget* bg = root->findOptional("Image_VipDownBg");
  if (!bg) return;
  // At zero the badge is hidden and no further call is scheduled, so the refresh stops here; it
  // takes a new call to start it once VipT is positive again.
  if (Data::userInt("VipT") <= 0) {
    bg->setVisible(false);
    return;
  }
  // The picture number follows VipA: 1 gives s_299951.png, 3 gives s_299953.png.
  if (auto* image = root->findOptional<eng::ui::ImageView>("Image_Jvip"))
    image->loadTexture("s_" + std::to_string(299950 + Data::userInt("VipA", 1)) + ".png");
  setText(root, "Label_vip_time", hms(Data::userInt("VipT")));
  bg->setVisible(true);
  // The repeat lives on the badge, so it goes with the layout.
  DelayCall::after(bg, 1, [root] { createVipDownTime(root); });
}

// Mode 2 folds the menu and any other mode opens it. The menu's visibility is the state: a call
// that asks for what is already shown returns before any action starts.
void setDropAction(eng::ui::Widget* dropPanel, int mode) {
  if (!dropPanel) return;
  eng::ui::Widget* menu = dropPanel->findOptional("Panel_down2");
  eng::ui::Widget* toggle = dropPanel->findOptional("Button_drop_down");
  if (!menu || !toggle) return;
  if (mode == 2) {
    if (!menu->isVisible()) return;
    toggle->runAction(eng::RotateTo::create(0.2, 0));
    menu->setVisible(false);
    const Data::StateFlags& s = Data::State;
    if (s.DTaskState == 1 || s.GTaskState == 1 || s.EquipState == 1) {
      eng::ui::Widget* keep = toggle;
      // The wait equals the 0.2 seconds of the turn, so the dot is added when the button is back
      // upright. The state is looked at again then, as it may have changed during the wait.
      DelayCall::after(toggle, 0.2, [keep] {
        // Folding, opening and folding again quickly can leave two of these calls waiting; the
        // later one finds the dot and adds no second.
        for (const auto& c : keep->getChildren())
          if (c->getName() == IndexState::kDotName) return;
        // Expanded again meanwhile: no dot on an open menu.
        if (auto* p = keep->getParent())
          if (auto* m = dynamic_cast<eng::ui::Widget*>(p)->findOptional("Panel_down2"); m && m->isVisible()) return;
        auto dot = IndexState::createSprite();
        eng::Size size = keep->getContentSize();
        dot->setPosition(size.width - 10, size.height - 10);
        keep->addChild(dot, IndexState::kDotZ);
      });
    } else {
      // None of the three flags is 1, so a dot left from an earlier fold is taken off. This
      // removes all children of the button, not just the dot.
      toggle->removeAllChildren();
    }
    return;
  }
  if (menu->isVisible()) return;
  toggle->runAction(eng::RotateTo::create(0.2, 50));
  toggle->removeAllChildren();
  menu->setVisible(true);
}

eng::Ptr<eng::Node> createHeroHead(std::optional<int> headId, bool grey) {
  // Without an id the player's own HeadId is used.
  int id = headId ? *headId : static_cast<int>(Data::userInt("HeadId"));
  int type = Tools::getCardTypeById(static_cast<int64_t>(id));
  // Only hero and monster cards are accepted as heads; another kind of id falls back to
  // kFallbackHead.
  if (type != Constant::CardType::Hero && type != Constant::CardType::Monster) id = kFallbackHead;
  auto head = UiHelper::getHeadPath(id).sprite;
  // An empty sprite takes the place of a missing picture, so the steps below need no null checks.
  if (!head) head = eng::Sprite::create();
  head->setScale(0.8);
  head->setPosition(0, -4);
  if (grey) UIHelper::setGreyEffect(head.get());
  // The head only inside its own picture and outside the opaque part of the cut mask.
  auto inner = eng::ClippingNode::create(eng::Sprite::create(kHeadCut));
  inner->setAlphaThreshold(0);
  inner->setInverted(true);
  inner->addChild(head);
  // A second sprite of the same picture serves as the outer stencil. It needs the same scale and
  // offset as the head, or the outline would cut the head off-centre.
  auto stencil = UiHelper::getHeadPath(id).sprite;
  if (stencil) {
    stencil->setScale(0.8);
    stencil->setPosition(0, -4);
  }
  auto outer = eng::ClippingNode::create(stencil);
  outer->addChild(inner);
  outer->setName("HeroHead");
  // The tag carries the id really shown, after any fallback.
  outer->setTag(id);
  return outer;
}

eng::Ptr<eng::Node> createPowerTooltip() {
  auto window = eng::layout::LayoutCache::getInstance().widgetFromFile(kPowerWindow);
  if (!window) return nullptr;
  window->setName("index_power_window");
  int limit = conf::VIP::dailyLimit(static_cast<int>(Data::userInt("Vip")), "Power");
  setText(window.get(), "Label_buy_times", std::to_string(Data::userInt("PowerNum")) + "/" + std::to_string(limit));
  eng::ui::Widget* start = window->findOptional("Panel_start");
  eng::ui::Widget* full = window->findOptional("Label_man");
  // The window is captured as a plain pointer: its own timer keeps this closure, so a counted
  // reference would make the window hold itself alive. The timer belongs to the window, which owns
  // the widgets used here.
  auto draw = [w = window.get(), start, full] {
    std::int64_t power = Data::userInt("Power"), max = Data::userInt("MaxPower"), next = Data::userInt("PowerTime");
    bool filling = max > power;
    if (start) start->setVisible(filling);
    if (full) full->setVisible(!filling);
    if (!filling) return;
    setText(w, "Label_next_time", hms(next));
    // The point under way needs next seconds and the others a full period each. With 57 of 60 and
    // next at 100, that is 360 * 2 + 100 = 820 seconds.
    setText(w, "Label_all_time", hms(kRegenSeconds * (max - power - 1) + next));
  };
  // Drawn once now, as the timer first fires a second later.
  draw();
  window->schedule([draw](double) { draw(); }, 1);
  return window;
}

// ---- notice ticker ----

std::vector<NoticeSegment> noticeSegments(const std::string& content) {
  // Only these exact tags are recognised; other text, a lone "<" included, is kept.
  // "a<red>b</red>c" gives plain a, red b, plain c. Red is a flag, not a depth, so tags do not
  // nest, and an unclosed one colours the rest.
  static const std::string open = "<red>", close = "</red>";
  std::vector<NoticeSegment> out;
  bool red = false;
  std::string run;
  auto flush = [&] {
    // Empty runs are dropped, so a notice made only of tags gives no segments, and layOutNext
    // passes over it.
    if (!run.empty()) out.push_back({red, run});
    run.clear();
  };
  for (size_t i = 0; i < content.size();) {
    if (content.compare(i, open.size(), open) == 0) {
      flush();
      red = true;
      i += open.size();
    } else if (content.compare(i, close.size(), close) == 0) {
      flush();
      red = false;
      i += close.size();
    } else {
      run += content[i++];
    }
  }
  // The text after the last tag has not been stored yet.
  flush();
  return out;
}

namespace {

// One ticker on a hub layer: the bar, its clipping strip and the notice scrolling through it.
struct Ticker {
  // Owned by the hub layer; the ticker's timer lives on the bar and goes with it.
  eng::Node* layer = nullptr;
  eng::Sprite* bar = nullptr;
  eng::Node* clip = nullptr;
  // The first label of the notice on show. The other segments are its children, so moving this one
  // moves the whole line.
  eng::Node* first = nullptr;
  // Index of the next notice in DataPro::NewNotices. The size is read afresh each time, so notices
  // appended while the ticker runs are shown too.
  size_t next = 0;
  // x is the left edge of the line inside the clip, total the width of all its segments.
  double x = 0, total = 0;

  void end() {
    bar->unscheduleAllTimers();
    clip->removeFromParent();
    bar->removeFromParent();
  }

  // The next notice with something to show; false when the list has run out.
  bool layOutNext() {
    const eng::Size barSize = bar->getContentSize();
    // Each notice starts at the bar's right edge and travels left.
    x = barSize.width;
    if (first) first->removeFromParent();
    first = nullptr;
    while (next < DataPro::NewNotices.size()) {
      auto segments = noticeSegments(DataPro::NewNotices[next++].content);
      if (segments.empty()) continue;  // nothing left to show: the next one
      total = 0;
      for (const NoticeSegment& s : segments) {
        auto label = eng::Label::createWithTTF(s.text, std::string(Constant::TEXT_CONFIG::FONT_NAME), kTickerFontSize);
        label->setColor(s.red ? eng::Color3B{236, 5, 181} : eng::Color3B{251, 246, 165});
        label->setAnchorPoint({0, 0.5});
        if (!first) {
          label->setPosition(x, barSize.height / 2);
          // Otherwise the first label's colour would tint the segments hung under it, and a red
          // start would discolour the plain text after it.
          label->setCascadeColorEnabled(false);
          first = label.get();
          clip->addChild(label);
        } else {
          // Placed relative to the first label, after the widths so far: behind segments 50 and 30
          // wide, the third starts at 80.
          label->setPosition(total, label->getContentSize().height / 2);
          first->addChild(label);
        }
        total += label->getContentSize().width;
      }
      return true;
    }
    return false;
  }

  void tick() {
    // The line has left once its right end is 20 points past the left edge. At width 100 on a 600
    // point bar, x runs from 600 to -120, which takes 720 ticks.
    if (x <= -(total + 20)) {
      if (!layOutNext()) end();
      return;
    }
    x -= 1;
    if (first) first->setPosition(x, bar->getContentSize().height / 2);
  }
};

}  // namespace

void createScrollNotice(eng::Node* hubLayer) {
  // The tag on the bar marks a running ticker, so a second call changes nothing; end removes the
  // bar, and a later call can then start afresh from the first notice in the list.
  if (!hubLayer || hubLayer->getChildByTag(kTickerTag)) return;
  auto ticker = std::make_shared<Ticker>();
  ticker->layer = hubLayer;
  auto bar = eng::Sprite::create(kTickerBar);
  bar->setTag(kTickerTag);
  bar->setName("index_scroll_notice");
  eng::Size win = winSize(), size = bar->getContentSize();
  bar->setPosition(win.width / 2, win.height / 1.2);
  hubLayer->addChild(bar, 1);
  // The strip is 20 points narrower than the bar, while the text starts at the full bar width, so
  // a notice stays hidden for its first 20 points of travel.
  auto clip = eng::ClippingRectangleNode::create(eng::Rect{0, 0, size.width - 20, size.height});
  clip->setName("index_scroll_clip");
  // The bar is placed by its centre and the strip by its lower left corner, hence the half sizes
  // taken off.
  clip->setPosition(win.width / 2 - size.width / 2, win.height / 1.2 - size.height / 2);
  hubLayer->addChild(clip, 1);
  ticker->bar = bar.get();
  ticker->clip = clip.get();
  // With nothing to show, the bar and strip just added are removed again in the same call.
  if (!ticker->layOutNext()) {
    ticker->end();
    return;
  }
  // Once a frame: the text moves one point a frame.
  ticker->bar->schedule([ticker](double) { ticker->tick(); }, 0);
}

}  // namespace IndexHelper
