// The announcement popup: the text wrapped at the list's width as the list's one item.
#include "Layer/NoticeLayer.h"

#include "conf/Constant.h"
#include "engine/layout/LayoutCache.h"
#include "engine/text/Label.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"

// Builds the popup in one pass: the layout, its close button, then the text as the list's single
// item, so that a long notice scrolls.
eng::Ptr<NoticeLayer> NoticeLayer::create(const std::string& text) {
  auto layer = eng::make<NoticeLayer>();
  layer->setName("NoticeLayer");
  layer->m_text = text;
  layer->m_widget = eng::layout::LayoutCache::getInstance().widgetFromFile(kLayout);
  if (!layer->m_widget) layer->m_widget = eng::ui::Widget::create();
  layer->addChild(layer->m_widget);
  // A raw pointer, because the callback lives in the layer's own widget tree and a counted
  // reference would keep the layer alive in a cycle.
  NoticeLayer* self = layer.get();
  layer->m_widget->find("Close_Btn")->addTouchEventListener([self](eng::ui::Widget*, eng::ui::TouchEventType type) {
    if (type == eng::ui::TouchEventType::Ended) self->removeFromParent();
  });
  auto* list = layer->m_widget->find<eng::ui::ListView>("Notice_List");
  list->removeAllItems();
  const std::string font(Constant::TEXT_CONFIG::FONT_NAME);
  double width = list->getContentSize().width;
  auto item = eng::ui::Text::create(text, font, kFontSize);
  item->setName("Notice_Text");
  // Measures the text wrapped at the list's width, so the item is as tall as its lines need.
  item->setTextAreaSize(eng::Label::measure(text, font, kFontSize, width));
  list->pushBackCustomItem(item);
  return layer;
}
