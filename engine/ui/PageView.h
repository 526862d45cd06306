// A horizontal run of pages, each the size of the view. A drag moves the pages; released past a
// fifth of the width it turns to the next or previous page, otherwise it goes back. A turn that
// changes the current page sends page-turned when it lands.
#pragma once

#include <functional>
#include <vector>

#include "engine/ui/ScrollView.h"

namespace eng::ui {

class PageView : public ScrollView {
 public:
  enum class EventType { Turning };
  using Handler = std::function<void(PageView* sender, EventType type)>;
  static constexpr double kTurnSeconds = 0.3;
  static constexpr double kTurnShare = 0.2;

  static Ptr<PageView> create() { return make<PageView>(); }
  PageView();

  // Always horizontal.
  void setDirection(Direction) override {}

  void addPage(const Ptr<Widget>& page);
  void insertPage(const Ptr<Widget>& page, size_t index);
  void removePage(Widget* page);
  void removePageAtIndex(size_t index);
  void removeAllPages();
  size_t getPageCount() const { return pages_.size(); }
  const std::vector<Ptr<Widget>>& getPages() const { return pages_; }
  Widget* getPage(size_t index) const;

  // -1 while there are no pages.
  long getCurrentPageIndex() const { return current_; }
  // At once, without an event.
  void setCurrentPageIndex(size_t index);
  // A timed turn; sends page-turned on landing when the page changed.
  void scrollToPage(size_t index, double seconds = kTurnSeconds);
  void addEventListener(Handler h) { onEvent_ = std::move(h); }

 protected:
  void onDragEnded() override;
  void onAutoScrollEnded() override;
  void onSizeChanged() override;
  Ptr<Widget> createCloneInstance() const override { return make<PageView>(); }
  void copySpecialProperties(const Widget& source) override;
  void copyClonedWidgetChildren(const Widget& source) override;

 private:
  void layoutPages();
  Vec2 pagePosition(size_t index) const {
    return {-static_cast<double>(index) * getContentSize().width, 0};
  }

  std::vector<Ptr<Widget>> pages_;
  long current_ = -1;
  long shownBeforeTurn_ = -1;
  Handler onEvent_;
};

}  // namespace eng::ui
