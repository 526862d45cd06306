// Page views: pages side by side, turns by drag or by call.
#include "engine/ui/PageView.h"

#include <algorithm>

namespace eng::ui {

// Lays pages side by side in the inner container and keeps the index of the current one, -1 when
// there are none. Changes to the pages or the view size go through layoutPages(), which puts the
// current page back in view at once. A released drag picks a target and calls scrollToPage(), and
// the landing reaches onAutoScrollEnded(), which tells the listener if the page changed.
PageView::PageView() { ScrollView::setDirection(Direction::Horizontal); }

void PageView::addPage(const Ptr<Widget>& page) { insertPage(page, pages_.size()); }

void PageView::insertPage(const Ptr<Widget>& page, size_t index) {
  if (!page) return;
  index = std::min(index, pages_.size());
  pages_.insert(pages_.begin() + static_cast<std::ptrdiff_t>(index), page);
  getInnerContainer()->addChild(page, page->getLocalZOrder());
  for (size_t i = index + 1; i < pages_.size(); ++i)
    pages_[i]->setLocalZOrder(pages_[i]->getLocalZOrder());
  // The same page stays current: with 2 current, an insert at 1 or 2 makes it 3 and an insert at 3
  // leaves it. The first page added becomes current.
  if (current_ < 0)
    current_ = 0;
  else if (static_cast<long>(index) <= current_ && pages_.size() > 1)
    ++current_;
  layoutPages();
}

void PageView::removePage(Widget* page) {
  for (size_t i = 0; i < pages_.size(); ++i)
    if (pages_[i].get() == page) {
      removePageAtIndex(i);
      return;
    }
}

void PageView::removePageAtIndex(size_t index) {
  if (index >= pages_.size()) return;
  Ptr<Widget> page = pages_[index];
  pages_.erase(pages_.begin() + static_cast<std::ptrdiff_t>(index));
  page->removeFromParent(true);
  // With 2 current out of three, removing 0 or the last page steps back to 1. Removing a current
  // page that is not the last keeps the index, so the page after it takes its place.
  if (pages_.empty())
    current_ = -1;
  else if (static_cast<long>(index) < current_ || current_ >= static_cast<long>(pages_.size()))
    --current_;
  layoutPages();
}

void PageView::removeAllPages() {
  auto old = std::move(pages_);
  pages_.clear();
  current_ = -1;
  for (auto& p : old) p->removeFromParent(true);
  layoutPages();
}

Widget* PageView::getPage(size_t index) const {
  return index < pages_.size() ? pages_[index].get() : nullptr;
}

void PageView::onSizeChanged() {
  ScrollView::onSizeChanged();
  layoutPages();
}

void PageView::layoutPages() {
  const Size view = getContentSize();
  for (size_t i = 0; i < pages_.size(); ++i) {
    auto& p = pages_[i];
    p->setContentSize(view);
    const Vec2& a = p->getAnchorPoint();
    // In a view 300 wide, page 2 with its anchor at 0.5 goes to x = 600 + 150 = 750.
    p->setPosition(static_cast<double>(i) * view.width + a.x * view.width, a.y * view.height);
  }
  // The container has to be resized before it is moved, since its position is clamped to the size
  // it has at that moment. A running turn is stopped as its target may no longer fit the new
  // layout.
  setInnerContainerSize({view.width * static_cast<double>(pages_.size()), view.height});
  stopAutoScroll();
  if (current_ >= 0) setInnerContainerPosition(pagePosition(static_cast<size_t>(current_)));
}

void PageView::setCurrentPageIndex(size_t index) {
  if (pages_.empty()) return;
  stopAutoScroll();
  current_ = static_cast<long>(std::min(index, pages_.size() - 1));
  setInnerContainerPosition(pagePosition(static_cast<size_t>(current_)));
}

void PageView::scrollToPage(size_t index, double seconds) {
  if (pages_.empty()) return;
  index = std::min(index, pages_.size() - 1);
  // Must be read before scrollTo(), which stops a running turn. A turn redirected on its way keeps
  // its first starting page, so going from 0 to 1 and then on to 2 sends one event, and going back
  // to 0 sends none.
  if (!isAutoScrolling()) shownBeforeTurn_ = current_;
  current_ = static_cast<long>(index);
  scrollTo(pagePosition(index), seconds, true);
  if (!isAutoScrolling()) onAutoScrollEnded();  // no time given: it landed at once
}

void PageView::onDragEnded() {
  if (pages_.empty() || current_ < 0) return;
  // Page positions run to the left, so a negative distance means towards the next page. In a view
  // 500 wide the limit is 100: from page 1 at -500, a release at -620 turns to page 2, and one at
  // -590 slides back.
  double moved = getInnerContainerPosition().x - pagePosition(static_cast<size_t>(current_)).x;
  double limit = getContentSize().width * kTurnShare;
  long target = current_;
  if (moved < -limit && current_ + 1 < static_cast<long>(pages_.size())) ++target;
  if (moved > limit && current_ > 0) --target;
  scrollToPage(static_cast<size_t>(target));
}

void PageView::onAutoScrollEnded() {
  // Taken and reset before the handler runs, so that a turn started inside the handler records its
  // own starting page.
  long before = shownBeforeTurn_;
  shownBeforeTurn_ = -1;
  if (before == current_ || !onEvent_) return;
  Ptr<Node> keep(this);
  auto h = onEvent_;
  h(this, EventType::Turning);
}

void PageView::copySpecialProperties(const Widget& source) {
  ScrollView::copySpecialProperties(source);
  onEvent_ = static_cast<const PageView&>(source).onEvent_;
}

void PageView::copyClonedWidgetChildren(const Widget& source) {
  const auto& s = static_cast<const PageView&>(source);
  for (const auto& p : s.pages_) addPage(p->clone());
  // Set after all pages are in, because the index is clamped to the pages present.
  if (s.current_ >= 0) setCurrentPageIndex(static_cast<size_t>(s.current_));
}

}  // namespace eng::ui
