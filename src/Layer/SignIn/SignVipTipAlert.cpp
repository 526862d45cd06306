// The VIP tip: its coloured text cut into lines where the description stood, and its buttons.
#include "Layer/SignIn/SignVipTipAlert.h"

#include <cmath>
#include <string>

#include "Layer/Alert/AlertLayout.h"
#include "common/FuncType.h"
#include "common/NavigationMgr.h"
#include "common/Tools.h"
#include "common/ToolFuncs/UIHelper.h"
#include "conf/Constant.h"
#include "conf/Document.h"
#include "engine/text/Label.h"

// Builds a popup from a layout file and puts separately coloured labels in place of its
// description label. create runs init after construction, and init stores the level before
// layoutText formats it into the tip. Cancel plays the closing animation, while confirm jumps to
// the charge screen and removes the popup at once.
eng::Ptr<SignVipTipAlert> SignVipTipAlert::create(int vipLv) {
  auto alert = eng::make<SignVipTipAlert>();
  alert->init(vipLv);
  return alert;
}

SignVipTipAlert::SignVipTipAlert() {
  setName("SignVipTipAlert");
  m_widget = AlertLayout::load(kLayoutFile);
  addChild(m_widget);
  m_bg = m_widget->find("Bg");
}

bool SignVipTipAlert::init(int vipLv) {
  m_vipLv = vipLv;
  layoutText();
  m_widget->find("Cancel_Btn")->addTouchEventListener(AlertLayout::onEnded([this] {
    UIHelper::playAlertExitAct(this, m_exited, m_bg);
  }));
  m_widget->find("Confirm_Btn")->addTouchEventListener(AlertLayout::onEnded([this] {
    // removeFromParent can drop the last other reference while this handler is still running.
    eng::Ptr<SignVipTipAlert> keep(this);
    NavigationMgr::getInstance().jumpToLayer(FuncType::Charge);
    removeFromParent();
  }));
  return true;
}

void SignVipTipAlert::onEnter() {
  eng::Layer::onEnter();
  UIHelper::playAlertEnterAct(m_bg);
}

void SignVipTipAlert::layoutText() {
  auto* desc = m_widget->find("Desc_Label");
  // Width is counted in whole units of one font size: a description 400 wide at size 30 gives 13
  // units a line.
  const double lineUnits = std::floor(desc->getContentSize().width / kFontSize);
  // Each segment continues the current line; every further piece starts a new one.
  std::vector<std::vector<eng::Ptr<eng::Label>>> lines(1);
  m_lines.assign(1, {});
  double left = lineUnits;
  for (const Document::TextSegment& segment : Document::formatSegments(std::span<const Document::Segment>(Document::TipsMsg::SignVIPDouble), m_vipLv)) {
    Tools::WordWrap wrap = Tools::splitStrByWordWrap(segment.Str, lineUnits, left);
    // The units left over carry into the next segment, so a change of colour alone does not break
    // the line.
    left = wrap.unitsLeft;
    const Constant::Rgb colour = segment.Color.value_or(Constant::COLOR::WHITE);
    for (size_t i = 0; i < wrap.pieces.size(); ++i) {
      if (i > 0) {
        lines.emplace_back();
        m_lines.emplace_back();
      }
      // An empty piece gets no label, but a line opened for it stays in both lines and m_lines.
      if (wrap.pieces[i].empty()) continue;
      auto label = eng::Label::createWithTTF(wrap.pieces[i], std::string(Constant::TEXT_CONFIG::FONT_NAME), kFontSize);
      label->setColor({colour.r, colour.g, colour.b});
      label->setAnchorPoint(UIHelper::ANCHOR_TOP_LEFT);
      lines.back().push_back(label);
      m_lines.back().push_back(wrap.pieces[i]);
    }
  }
  // Stacked top-down, left-aligned, where the description stood (its top-left corner).
  eng::Node* parent = desc->getParent();
  const eng::Vec2 anchor = desc->getAnchorPoint();
  const eng::Size size = desc->getContentSize();
  double x0 = desc->getPosition().x - anchor.x * size.width;
  double y = desc->getPosition().y + (1 - anchor.y) * size.height;
  for (auto& line : lines) {
    // Starting from the font size gives a line without labels a height of 30, so it still takes up
    // space.
    double x = x0, height = kFontSize;
    for (auto& label : line) {
      label->setPosition(x, y);
      x += label->getContentSize().width;
      height = std::max(height, label->getContentSize().height);
      parent->addChild(label);
    }
    y -= height;
  }
  desc->removeFromParent();
}
