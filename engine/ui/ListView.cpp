// List views: item order, stacking and selection.
#include "engine/ui/ListView.h"

#include <algorithm>

namespace eng::ui {

// Keeps an ordered list of items beside the inner container's children and stacks them along the
// scroll direction. Adding, removing or changing the margin, gravity, direction or view size ends
// in refreshView(), which sizes the inner container and places the items again. Presses and taps
// arrive from ScrollView's touch handling, are matched to an item by itemOf(), set the selection
// and go to the listener through send().
ListView::ListView() { ScrollView::setDirection(Direction::Vertical); }

void ListView::setDirection(Direction d) {
  ScrollView::setDirection(d == Direction::Horizontal ? Direction::Horizontal
                                                      : Direction::Vertical);
  // A centred gravity is carried over to the other axis. Left or Right in a horizontal list, and
  // Top or Bottom in a vertical one, are kept but laid out as centred by refreshView().
  if (d == Direction::Horizontal && gravity_ == Gravity::CenterHorizontal)
    gravity_ = Gravity::CenterVertical;
  if (d != Direction::Horizontal && gravity_ == Gravity::CenterVertical)
    gravity_ = Gravity::CenterHorizontal;
  refreshView();
}

void ListView::pushBackCustomItem(const Ptr<Widget>& item) {
  insertCustomItem(item, items_.size());
}

void ListView::insertCustomItem(const Ptr<Widget>& item, size_t index) {
  if (!item) return;
  index = std::min(index, items_.size());
  items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(index), item);
  getInnerContainer()->addChild(item, item->getLocalZOrder());
  // Inserting at 1 into a list of three restacks the items now at 2 and 3, while an append starts
  // past the end and touches none.
  restack(index + 1);
  refreshView();
}

// Child order follows item order, so lookups inside the list meet the items in order.
void ListView::restack(size_t from) {
  for (size_t i = from; i < items_.size(); ++i)
    items_[i]->setLocalZOrder(items_[i]->getLocalZOrder());
}

void ListView::removeItem(size_t index) {
  if (index >= items_.size()) return;
  Ptr<Widget> item = items_[index];
  items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
  // The selection stays with its item: with 3 selected, removing 1 makes it 2, and removing 3
  // itself clears it to -1.
  if (selected_ == static_cast<long>(index))
    selected_ = -1;
  else if (selected_ > static_cast<long>(index))
    --selected_;
  item->removeFromParent(true);
  refreshView();
}

void ListView::removeLastItem() {
  if (!items_.empty()) removeItem(items_.size() - 1);
}

void ListView::removeAllItems() {
  // The list is emptied before the widgets leave their parent, so a lookup made meanwhile finds no
  // items; old keeps them alive until the loop is done.
  auto old = std::move(items_);
  items_.clear();
  selected_ = -1;
  for (auto& item : old) item->removeFromParent(true);
  refreshView();
}

void ListView::addChild(const Ptr<Node>& child) {
  // Widgets become items; other nodes go in as plain scroll content and take no part in stacking
  // or selection.
  if (auto w = dynamic_ptr_cast<Widget>(child))
    pushBackCustomItem(w);
  else
    ScrollView::addChild(child);
}

void ListView::addChild(const Ptr<Node>& child, int z) {
  // Insertion reads the z order from the child, so it has to be set before the child is passed on.
  if (child) child->setLocalZOrder(z);
  addChild(child);
}

void ListView::addChild(const Ptr<Node>& child, int z, int tag) {
  if (child) child->setTag(tag);
  addChild(child, z);
}

void ListView::addChild(const Ptr<Node>& child, int z, const std::string& name) {
  if (child) child->setName(name);
  addChild(child, z);
}

Widget* ListView::getItem(size_t index) const {
  return index < items_.size() ? items_[index].get() : nullptr;
}

long ListView::getIndex(const Widget* item) const {
  for (size_t i = 0; i < items_.size(); ++i)
    if (items_[i].get() == item) return static_cast<long>(i);
  return -1;
}

void ListView::setItemsMargin(double margin) {
  margin_ = margin;
  refreshView();
}

void ListView::setGravity(Gravity g) {
  gravity_ = g;
  refreshView();
}

void ListView::onSizeChanged() {
  ScrollView::onSizeChanged();
  refreshView();
}

void ListView::refreshView() {
  const Size view = getContentSize();
  bool vertical = getDirection() != Direction::Horizontal;
  double total = 0;
  for (size_t i = 0; i < items_.size(); ++i) {
    const Size& s = items_[i]->getContentSize();
    // The scaled size counts, and without its sign, so a mirrored item with a negative scale still
    // takes up room.
    total += vertical ? s.height * std::abs(items_[i]->getScaleY())
                      : s.width * std::abs(items_[i]->getScaleX());
    // The margin goes between items and not after the last: three items of 50 with a margin of 10
    // make 170.
    if (i + 1 < items_.size()) total += margin_;
  }
  setInnerContainerSize(vertical ? Size{view.width, total} : Size{total, view.height});
  // Read back because the container is never made smaller than the view; a short list then starts
  // at the top of the view rather than at its own total.
  const Size inner = getInnerContainerSize();
  // y grows upwards, so a vertical list starts at the inner height and works down: at 170, items
  // of 50 with a margin of 10 get their lower edges at 120, 60 and 0.
  double cursor = vertical ? inner.height : 0;
  for (auto& item : items_) {
    double w = item->getContentSize().width * std::abs(item->getScaleX());
    double h = item->getContentSize().height * std::abs(item->getScaleY());
    const Vec2& a = item->getAnchorPoint();
    if (vertical) {
      double left = gravity_ == Gravity::Left    ? 0
                    : gravity_ == Gravity::Right ? inner.width - w
                                                 : (inner.width - w) / 2;
      // A position places the anchor point, hence the anchor's share of the scaled size added to
      // the item's lower left corner.
      item->setPosition(left + a.x * w, cursor - h + a.y * h);
      cursor -= h + margin_;
    } else {
      double bottom = gravity_ == Gravity::Bottom ? 0
                      : gravity_ == Gravity::Top  ? inner.height - h
                                                  : (inner.height - h) / 2;
      item->setPosition(cursor + a.x * w, bottom + a.y * h);
      cursor += w + margin_;
    }
  }
}

long ListView::itemOf(Widget* w, const Vec2& world) const {
  // Climbs from the touched widget to the item that holds it. A parent that is not a Widget casts
  // to null, which matches no item because null is refused on insertion. When the list itself was
  // touched the loop ends at once and the point is tested below.
  for (Node* n = w; n && n != this; n = n->getParent()) {
    long i = getIndex(dynamic_cast<Widget*>(n));
    if (i >= 0) return i;
  }
  for (size_t i = 0; i < items_.size(); ++i)
    if (items_[i]->isVisible() && items_[i]->hitTest(world)) return static_cast<long>(i);
  return -1;
}

void ListView::send(EventType type) {
  if (!onEvent_) return;
  // The handler may drop the last outside reference to the list or replace the listener, so both
  // the list and a copy of the handler are held through the call.
  Ptr<Node> keep(this);
  auto h = onEvent_;
  h(this, type);
}

void ListView::onPress(Widget* sender, const Vec2& world) {
  long i = itemOf(sender, world);
  // A press that meets no item, such as one in a margin, leaves the selection as it was.
  if (i < 0) return;
  selected_ = i;
  send(EventType::SelectedItemStart);
}

void ListView::onTap(Widget* sender, const Vec2& world) {
  long i = itemOf(sender, world);
  if (i < 0) return;
  selected_ = i;
  send(EventType::SelectedItemEnd);
}

void ListView::copySpecialProperties(const Widget& source) {
  ScrollView::copySpecialProperties(source);
  const auto& s = static_cast<const ListView&>(source);
  margin_ = s.margin_;
  gravity_ = s.gravity_;
  onEvent_ = s.onEvent_;
}

void ListView::copyClonedWidgetChildren(const Widget& source) {
  const auto& s = static_cast<const ListView&>(source);
  // Clones go in through the item path so that items_ is filled as well as the container. The
  // selection is not copied.
  for (const auto& item : s.items_) pushBackCustomItem(item->clone());
}

}  // namespace eng::ui
