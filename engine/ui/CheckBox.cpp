// Check boxes.
#include "engine/ui/CheckBox.h"

namespace eng::ui {

namespace {
// Draws a background and, when selected, a cross over it, choosing among five pictures. Loading
// fills the slots, where an empty name clears one, and the plain background alone gives the
// content size. A tap flips selected_ and then tells the handler, while setSelected changes the
// state silently; draw reads the state each time.
void loadOrClear(Picture& p, const std::string& name, TextureResType type) {
  name.empty() ? p.clear() : p.load(name, type);
}
}  // namespace

CheckBox::CheckBox() {
  setAnchorPoint({0.5, 0.5});
  ignoreContentAdaptWithSize(true);
  setTouchEnabled(true);
}

Ptr<CheckBox> CheckBox::create(const std::string& background, const std::string& cross,
                               TextureResType type) {
  auto c = make<CheckBox>();
  // The selected and disabled variants stay empty, so draw falls back to these two pictures in
  // each state.
  c->loadTextures(background, "", cross, "", "", type);
  return c;
}

void CheckBox::loadTextures(const std::string& background, const std::string& backgroundSelected,
                            const std::string& cross, const std::string& backgroundDisabled,
                            const std::string& crossDisabled, TextureResType type) {
  loadOrClear(bg_, background, type);
  loadOrClear(bgSelected_, backgroundSelected, type);
  loadOrClear(cross_, cross, type);
  loadOrClear(bgDisabled_, backgroundDisabled, type);
  loadOrClear(crossDisabled_, crossDisabled, type);
  updateContentSize();
}

void CheckBox::onTouchEnded(const Touch& touch) {
  // Worked out before the base class handles the end of the touch, so it reflects the touch as it
  // was still held.
  bool tap = hasTouch() && hitTest(touch.location) && isClippingParentContainsPoint(touch.location);
  // Holds a reference to the end of the method, since a handler may release the last other one.
  Ptr<Node> keep(this);
  Widget::onTouchEnded(touch);
  if (!tap) return;
  // Flipped before the event, so a handler that calls isSelected sees the new value.
  selected_ = !selected_;
  if (onEvent_) {
    // Calling a copy lets the handler replace onEvent_ without destroying the function that is
    // running.
    auto h = onEvent_;
    h(this, selected_ ? EventType::Selected : EventType::Unselected);
  }
}

void CheckBox::draw(RenderContext& ctx, const Affine& nodeToWorld) {
  const Size& s = getContentSize();
  Rect box{0, 0, s.width, s.height};
  Paint paint = shownPaint(ctx);
  bool off = !isEnabled() || !isBright();
  const Picture* bg = &bg_;
  // Off wins over selected, but without a disabled background a selected box still shows its
  // selected one.
  if (off && !bgDisabled_.empty())
    bg = &bgDisabled_;
  else if (selected_ && !bgSelected_.empty())
    bg = &bgSelected_;
  bg->draw(ctx, nodeToWorld, box, paint);
  // Without a disabled cross the normal cross is drawn, so the selection stays visible when the
  // box is off.
  if (selected_)
    (off && !crossDisabled_.empty() ? crossDisabled_ : cross_).draw(ctx, nodeToWorld, box, paint);
}

void CheckBox::copySpecialProperties(const Widget& source) {
  const auto& s = static_cast<const CheckBox&>(source);
  bg_ = s.bg_;
  bgSelected_ = s.bgSelected_;
  cross_ = s.cross_;
  bgDisabled_ = s.bgDisabled_;
  crossDisabled_ = s.crossDisabled_;
  selected_ = s.selected_;
  // The copy shares the handler's behaviour, but its events carry its own pointer as the sender.
  onEvent_ = s.onEvent_;
  updateContentSize();
}

}  // namespace eng::ui
