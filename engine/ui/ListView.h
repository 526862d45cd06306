// A scroll view whose children are items stacked in order, top to bottom (or left to right),
// with a margin between them and a gravity across. A tap on an item (no drag) selects it and
// sends item-selected; pressing on one sends selected-start first.
#pragma once

#include <functional>
#include <vector>

#include "engine/ui/ScrollView.h"

namespace eng::ui {

class ListView : public ScrollView {
 public:
  enum class Gravity { Left, Right, CenterHorizontal, Top, Bottom, CenterVertical };
  enum class EventType { SelectedItemStart, SelectedItemEnd };
  using Handler = std::function<void(ListView* sender, EventType type)>;

  static Ptr<ListView> create() { return make<ListView>(); }
  ListView();

  // Vertical or horizontal; both or none are taken as vertical.
  void setDirection(Direction d) override;

  void pushBackCustomItem(const Ptr<Widget>& item);
  // At index (0 first); past the end it goes last.
  void insertCustomItem(const Ptr<Widget>& item, size_t index);
  void removeItem(size_t index);
  void removeLastItem();
  void removeAllItems();
  // Items join the list (these hide the scroll view's addChild).
  void addChild(const Ptr<Node>& child);
  void addChild(const Ptr<Node>& child, int z);
  void addChild(const Ptr<Node>& child, int z, int tag);
  void addChild(const Ptr<Node>& child, int z, const std::string& name);

  size_t getItemCount() const { return items_.size(); }
  const std::vector<Ptr<Widget>>& getItems() const { return items_; }
  // Null past the end.
  Widget* getItem(size_t index) const;
  // -1 when the widget is not an item of this list.
  long getIndex(const Widget* item) const;
  // -1 before any selection.
  long getCurSelectedIndex() const { return selected_; }

  void setItemsMargin(double margin);
  double getItemsMargin() const { return margin_; }
  void setGravity(Gravity g);
  Gravity getGravity() const { return gravity_; }
  void addEventListener(Handler h) { onEvent_ = std::move(h); }

  // Lays the items out again (after an item changed its size).
  void refreshView();

 protected:
  void onTap(Widget* sender, const Vec2& world) override;
  void onPress(Widget* sender, const Vec2& world) override;
  void onSizeChanged() override;
  Ptr<Widget> createCloneInstance() const override { return make<ListView>(); }
  void copySpecialProperties(const Widget& source) override;
  void copyClonedWidgetChildren(const Widget& source) override;

 private:
  // The item a widget belongs to (itself or an ancestor), or the item under a world point.
  long itemOf(Widget* w, const Vec2& world) const;
  void send(EventType type);
  void restack(size_t from);

  std::vector<Ptr<Widget>> items_;
  double margin_ = 0;
  Gravity gravity_ = Gravity::CenterHorizontal;
  long selected_ = -1;
  Handler onEvent_;
};

}  // namespace eng::ui
