// The scene-graph node.
#include "engine/node/Node.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/actions/Action.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/input/TouchListener.h"
#include "engine/node/Scene.h"
#include "engine/render/RenderContext.h"

namespace eng {

namespace {
// Keeps a tree in which a parent holds its children through Ptr and a child points back with a
// bare parent_. children_ stays sorted by z, then by arrival_, which comes from this shared
// counter, and visit draws in that order. Adding to a running node enters the child; detaching
// exits it and, if asked, cleans it up. Actions, timers and updates go to the director's
// scheduler, and registered_ remembers this so that cleanup and the destructor can withdraw them.
uint64_t g_nextArrival = 1;

Scheduler* scheduler() {
  auto* d = Director::getInstance();
  return d ? &d->scheduler() : nullptr;
}
}  // namespace

Node::Node() = default;

// Children held elsewhere may outlive this node, so their parent_ is cleared. Their exit and
// cleanup handlers are not run from here.
Node::~Node() {
  for (auto& c : children_) c->parent_ = nullptr;
  removeAllTouchListeners();
  dropRegistrations();
}

void Node::dropRegistrations() {
  if (!registered_) return;
  if (auto* d = Director::getInstance()) {
    d->scheduler().removeAllFor(this);
    d->eventDispatcher().removeCustomListenersFor(this);
  }
}

// ---- tree ----

void Node::addChild(const Ptr<Node>& child) { addChild(child, child ? child->z_ : 0); }

// Leaving an old parent passes cleanup false, so the child's actions, timers and listeners survive
// the move. z_ and arrival_ must be set before insertSorted compares them, and parent_ before
// onEnter, whose handlers may ask for it.
void Node::addChild(const Ptr<Node>& child, int z) {
  if (!child) return;
  if (child->parent_) {
    log::warn("addChild: node already has a parent; taken from it first");
    child->removeFromParent(false);
  }
  child->z_ = z;
  child->arrival_ = g_nextArrival++;
  child->parent_ = this;
  insertSorted(child);
  onChildrenChanged();
  if (running_) child->onEnter();
}

void Node::addChild(const Ptr<Node>& child, int z, int tag) {
  if (child) child->tag_ = tag;
  addChild(child, z);
}

void Node::addChild(const Ptr<Node>& child, int z, const std::string& name) {
  if (child) child->name_ = name;
  addChild(child, z);
}

// Finds the first sibling that sorts after the child. Among z values -1, 0, 0, 5 a new 0 lands at
// index 3, since its arrival_ is the highest so far.
void Node::insertSorted(const Ptr<Node>& child) {
  auto it = std::upper_bound(children_.begin(), children_.end(), child,
                             [](const Ptr<Node>& a, const Ptr<Node>& b) {
                               if (a->z_ != b->z_) return a->z_ < b->z_;
                               return a->arrival_ < b->arrival_;
                             });
  children_.insert(it, child);
}

void Node::setLocalZOrder(int z) {
  if (!parent_) {
    z_ = z;
    return;
  }
  Node* p = parent_;
  auto it = std::find_if(p->children_.begin(), p->children_.end(),
                         [this](const Ptr<Node>& c) { return c.get() == this; });
  // Keeps the node alive while it is out of the list. It is taken out before its keys change,
  // because the search in insertSorted needs a sorted list. Setting the same z again still moves
  // it after its equals.
  Ptr<Node> self = *it;
  p->children_.erase(it);
  z_ = z;
  arrival_ = g_nextArrival++;
  p->insertSorted(self);
}

// The local Ptr keeps the child alive through its handlers. They run with it already out of
// children_ but with parent_ still set, so a removeFromParent from one of them finds nothing and
// returns.
void Node::detachChild(size_t index, bool cleanup) {
  Ptr<Node> child = children_[index];
  children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(index));
  if (child->running_) child->onExit();
  if (cleanup) child->cleanup();
  child->parent_ = nullptr;
  onChildrenChanged();
}

void Node::removeFromParent(bool cleanup) {
  if (parent_) parent_->removeChild(this, cleanup);
}

void Node::removeChild(Node* child, bool cleanup) {
  for (size_t i = 0; i < children_.size(); ++i) {
    if (children_[i].get() == child) {
      detachChild(i, cleanup);
      return;
    }
  }
}

void Node::removeChildByTag(int tag, bool cleanup) {
  if (Node* c = getChildByTag(tag)) removeChild(c, cleanup);
}

void Node::removeChildByName(std::string_view name, bool cleanup) {
  if (Node* c = getChildByName(name)) removeChild(c, cleanup);
}

// Loops until the list is empty, so a child added by an exit or cleanup handler goes too.
void Node::removeAllChildren(bool cleanup) {
  while (!children_.empty()) detachChild(children_.size() - 1, cleanup);
}

Node* Node::getChildByTag(int tag) const {
  for (auto& c : children_)
    if (c->tag_ == tag) return c.get();
  return nullptr;
}

Node* Node::getChildByName(std::string_view name) const {
  for (auto& c : children_)
    if (c->name_ == name) return c.get();
  return nullptr;
}

Node* Node::findDescendant(std::string_view name) const {
  for (auto& c : children_) {
    if (c->name_ == name) return c.get();
    if (Node* d = c->findDescendant(name)) return d;
  }
  return nullptr;
}

Node* Node::root() {
  Node* n = this;
  while (n->parent_) n = n->parent_;
  return n;
}

Scene* Node::getScene() { return dynamic_cast<Scene*>(root()); }

// ---- transform ----

namespace {
// The product is an int, so it cannot overflow, and the division rounds down: 128 by 128 gives 64,
// while 255 leaves the other value unchanged.
uint8_t times(uint8_t a, uint8_t b) { return static_cast<uint8_t>(a * b / 255); }
Color3B times(const Color3B& a, const Color3B& b) {
  return {times(a.r, b.r), times(a.g, b.g), times(a.b, b.b)};
}
}  // namespace

// Recurses towards the root. A parent with cascading off ends the walk, so neither its opacity nor
// that of its ancestors counts. Because times rounds, the order of multiplication matters and must
// match visit.
uint8_t Node::getDisplayedOpacity() const {
  const Node* p = parent_;
  return p && p->cascadeOpacity_ ? times(opacity_, p->getDisplayedOpacity()) : opacity_;
}

Color3B Node::getDisplayedColor() const {
  const Node* p = parent_;
  return p && p->cascadeColor_ ? times(color_, p->getDisplayedColor()) : color_;
}

Color3B Node::shownColor(const RenderContext& ctx) const {
  return ctx.drawing.node == this ? ctx.drawing.color : getDisplayedColor();
}

uint8_t Node::shownOpacity(const RenderContext& ctx) const {
  return ctx.drawing.node == this ? ctx.drawing.opacity : getDisplayedOpacity();
}

Paint Node::shownPaint(const RenderContext& ctx) const {
  if (ctx.drawing.node == this) return {ctx.drawing.color, ctx.drawing.opacity, program_};
  return {getDisplayedColor(), getDisplayedOpacity(), program_};
}

Affine Node::nodeToParentTransform() const {
  // Most nodes never turn; cos 0 and sin 0 are exact, so skipping them changes nothing.
  double cs = 1, sn = 0;
  if (rotation_ != 0) {
    double rad = rotation_ * std::numbers::pi / 180.0;
    cs = std::cos(rad), sn = std::sin(rad);
  }
  // Clockwise rotation in a y-up space.
  Affine m{cs * scaleX_, -sn * scaleX_, sn * scaleY_, cs * scaleY_, 0, 0};
  // Shifts the result so that the anchor point lands on position_. Without rotation, size 100 by
  // 40, anchor (0.5, 0.5), scale 2 and position (200, 100) give tx = 200 - 100 = 100 and ty = 100
  // - 40 = 60.
  double ax = anchor_.x * contentSize_.width, ay = anchor_.y * contentSize_.height;
  m.tx = position_.x - (m.a * ax + m.c * ay);
  m.ty = position_.y - (m.b * ax + m.d * ay);
  return m;
}

Affine Node::nodeToWorldTransform() const {
  Affine m = nodeToParentTransform();
  for (const Node* p = parent_; p; p = p->parent_) m = p->nodeToParentTransform() * m;
  return m;
}

Vec2 Node::convertToNodeSpace(const Vec2& world) const { return worldToNodeTransform().apply(world); }
Vec2 Node::convertToWorldSpace(const Vec2& local) const { return nodeToWorldTransform().apply(local); }

Rect Node::getBoundingBox() const {
  return nodeToParentTransform().applyToRect({0, 0, contentSize_.width, contentSize_.height});
}

Rect Node::getWorldBoundingBox() const {
  return nodeToWorldTransform().applyToRect({0, 0, contentSize_.width, contentSize_.height});
}

bool Node::isVisibleInTree() const {
  for (const Node* n = this; n; n = n->parent_)
    if (!n->visible_) return false;
  return true;
}

// ---- lifetime ----

void Node::onEnter() {
  // Set first, so a child added by a handler is entered by addChild at once. The loop runs over a
  // copy and skips children that a handler has since moved away or entered.
  running_ = true;
  Ptr<Node> keep(this);
  auto kids = children_;
  for (auto& c : kids)
    if (c->parent_ == this && !c->running_) c->onEnter();
  if (onEnter_) {
    if (auto* d = Director::getInstance()) d->errors().run("enter handler", onEnter_);
  }
}

void Node::onExit() {
  Ptr<Node> keep(this);
  // Cleared first, so a child added by an exit handler is not entered. Children exit before the
  // node's own handler runs.
  running_ = false;
  auto kids = children_;
  for (auto& c : kids)
    if (c->running_) c->onExit();
  if (onExit_) {
    if (auto* d = Director::getInstance()) d->errors().run("exit handler", onExit_);
  }
}

void Node::cleanup() {
  Ptr<Node> keep(this);
  dropRegistrations();
  removeAllTouchListeners();
  if (onCleanup_) {
    // Moved out so that it runs once and may install a new handler. The enter and exit handlers
    // stay, for a node that is added again.
    auto f = std::move(onCleanup_);
    onCleanup_ = nullptr;
    if (auto* d = Director::getInstance()) d->errors().run("cleanup handler", f);
  }
  auto kids = children_;
  for (auto& c : kids) c->cleanup();
}

// ---- scheduling ----

bool Node::isSchedulingBlocked() const {
  // Only the node's own flag and its scene count; a paused ancestor does not block it.
  if (paused_) return true;
  const Node* n = this;
  while (n->parent_) n = n->parent_;
  return n->isScene_ && static_cast<const Scene*>(n)->isSuspended();
}

Action* Node::runAction(const Ptr<Action>& action) {
  auto* s = scheduler();
  if (!s || !action) return nullptr;
  registered_ = true;
  s->addAction(action, this);
  return action.get();
}

void Node::stopAllActions() {
  if (auto* s = scheduler()) s->removeAllActionsFor(this);
}
void Node::stopAction(Action* a) {
  if (auto* s = scheduler()) s->removeAction(a);
}
void Node::stopActionByTag(int tag) {
  if (auto* s = scheduler()) s->removeActionByTag(this, tag);
}
Action* Node::getActionByTag(int tag) {
  auto* s = scheduler();
  return s ? s->getActionByTag(this, tag) : nullptr;
}
size_t Node::getNumberOfRunningActions() {
  auto* s = scheduler();
  return s ? s->runningActionCount(this) : 0;
}

void Node::scheduleUpdate(std::function<void(double)> fn, int priority) {
  if (auto* s = scheduler()) {
    registered_ = true;
    s->scheduleUpdate(this, priority, std::move(fn));
  }
}
void Node::unscheduleUpdate() {
  if (auto* s = scheduler()) s->unscheduleUpdate(this);
}
TimerId Node::schedule(std::function<void(double)> fn, double interval) {
  auto* s = scheduler();
  if (!s) return 0;
  registered_ = true;
  return s->schedule(this, std::move(fn), toMicros(interval));
}
void Node::unschedule(TimerId id) {
  if (auto* s = scheduler()) s->unschedule(id);
}
void Node::unscheduleAllTimers() {
  if (auto* s = scheduler()) s->unscheduleTimersFor(this);
}

// ---- touch ----

void Node::addTouchListener(const Ptr<TouchListener>& l) {
  if (!l) return;
  l->setOwner(this);
  touchListeners_.push_back(l);
}

void Node::removeTouchListener(TouchListener* l) {
  // The owner is cleared inside the test, while the Ptr still holds the listener. A listener added
  // twice loses both entries.
  std::erase_if(touchListeners_, [l](const Ptr<TouchListener>& p) {
    if (p.get() != l) return false;
    p->setOwner(nullptr);
    return true;
  });
}

// A listener still held by a live touch must not point at a node that is gone.
void Node::removeAllTouchListeners() {
  for (auto& l : touchListeners_) l->setOwner(nullptr);
  touchListeners_.clear();
}

// ---- drawing ----

void Node::visit(RenderContext& ctx, const Affine& parentToWorld) {
  if (!visible_) return;
  Affine world = parentToWorld * nodeToParentTransform();
  // What the parent hands down; a node visited from elsewhere (a stencil, a detached helper)
  // takes it from its own ancestors.
  const RenderContext::Shown outer = ctx.inherited;
  RenderContext::Shown shown{this, color_, opacity_};
  // The usual case: the parent has just handed down its values, so one multiplication replaces the
  // walk up. A parent shown at opacity 128 and an own opacity of 128 give 64.
  if (parent_ && outer.node == parent_) {
    shown.color = times(color_, outer.color);
    shown.opacity = times(opacity_, outer.opacity);
  } else if (parent_) {
    shown.color = getDisplayedColor();
    shown.opacity = getDisplayedOpacity();
  }
  // With cascading off, white and 255 are handed down, which leave the children's own values
  // unchanged.
  ctx.inherited = {this, cascadeColor_ ? shown.color : Color3B::white(),
                   cascadeOpacity_ ? shown.opacity : uint8_t{255}};
  // The index carries over: the first loop stops at the first z of 0 or more, and the second goes
  // on from there.
  size_t i = 0;
  for (; i < children_.size() && children_[i]->z_ < 0; ++i) children_[i]->visit(ctx, world);
  ++ctx.drawnNodes;
  // Set right before draw, because the children visited above have overwritten it.
  ctx.drawing = shown;
  draw(ctx, world);
  for (; i < children_.size(); ++i) children_[i]->visit(ctx, world);
  // Restored for the next sibling, which would otherwise find this node in inherited and have to
  // walk its ancestors.
  ctx.inherited = outer;
}

void Node::draw(RenderContext&, const Affine&) {}

}  // namespace eng
