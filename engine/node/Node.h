// The scene-graph node: children ordered by z then arrival, tags and names, transform, opacity
// and tint, enter/exit/cleanup, user data, and the node's share of actions, timers and touch.
#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Clock.h"
#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/actions/Action.h"
#include "engine/input/TouchListener.h"
#include "engine/render/DrawProgram.h"

namespace eng {

class RenderContext;
class Scene;
struct Paint;
using TimerId = uint64_t;

class Node : public Ref {
 public:
  static constexpr int kInvalidTag = -1;

  static Ptr<Node> create() { return make<Node>(); }
  Node();
  ~Node() override;
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  // ---- tree ----
  // Without a z the child keeps its own local z order (a class may set its own default).
  void addChild(const Ptr<Node>& child);
  void addChild(const Ptr<Node>& child, int z);
  void addChild(const Ptr<Node>& child, int z, int tag);
  void addChild(const Ptr<Node>& child, int z, const std::string& name);
  void removeFromParent(bool cleanup = true);
  void removeChild(Node* child, bool cleanup = true);
  void removeChildByTag(int tag, bool cleanup = true);
  void removeChildByName(std::string_view name, bool cleanup = true);
  void removeAllChildren(bool cleanup = true);
  Node* getChildByTag(int tag) const;
  Node* getChildByName(std::string_view name) const;
  // Depth-first in child order; the first match.
  Node* findDescendant(std::string_view name) const;
  const std::vector<Ptr<Node>>& getChildren() const { return children_; }
  size_t getChildrenCount() const { return children_.size(); }
  Node* getParent() const { return parent_; }
  // Walks to the top of the tree; the scene when the node is in one.
  Node* root();
  Scene* getScene();

  // A z change counts as a new arrival among equal z.
  void setLocalZOrder(int z);
  int getLocalZOrder() const { return z_; }
  uint64_t getOrderOfArrival() const { return arrival_; }
  void setTag(int tag) { tag_ = tag; }
  int getTag() const { return tag_; }
  void setName(std::string name) { name_ = std::move(name); }
  const std::string& getName() const { return name_; }

  // ---- transform ----
  void setPosition(const Vec2& p) { position_ = p; }
  void setPosition(double x, double y) { position_ = {x, y}; }
  void setPositionX(double x) { position_.x = x; }
  void setPositionY(double y) { position_.y = y; }
  const Vec2& getPosition() const { return position_; }
  double getPositionX() const { return position_.x; }
  double getPositionY() const { return position_.y; }
  void setAnchorPoint(const Vec2& a) { anchor_ = a; }
  const Vec2& getAnchorPoint() const { return anchor_; }
  virtual void setContentSize(const Size& s) { contentSize_ = s; }
  const Size& getContentSize() const { return contentSize_; }
  void setScale(double s) { scaleX_ = scaleY_ = s; }
  void setScale(double sx, double sy) { scaleX_ = sx; scaleY_ = sy; }
  void setScaleX(double s) { scaleX_ = s; }
  void setScaleY(double s) { scaleY_ = s; }
  double getScale() const { return scaleX_; }
  double getScaleX() const { return scaleX_; }
  double getScaleY() const { return scaleY_; }
  // Degrees, clockwise.
  void setRotation(double degrees) { rotation_ = degrees; }
  double getRotation() const { return rotation_; }
  virtual void setVisible(bool v) { visible_ = v; }
  bool isVisible() const { return visible_; }

  virtual void setOpacity(uint8_t o) { opacity_ = o; }
  uint8_t getOpacity() const { return opacity_; }
  virtual void setColor(const Color3B& c) { color_ = c; }
  const Color3B& getColor() const { return color_; }
  void setCascadeOpacityEnabled(bool on) { cascadeOpacity_ = on; }
  bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
  void setCascadeColorEnabled(bool on) { cascadeColor_ = on; }
  bool isCascadeColorEnabled() const { return cascadeColor_; }
  // Opacity and colour after the cascading ancestors, multiplied from the top down as the
  // visit hands them on.
  uint8_t getDisplayedOpacity() const;
  Color3B getDisplayedColor() const;

  Affine nodeToParentTransform() const;
  Affine nodeToWorldTransform() const;
  Affine worldToNodeTransform() const { return nodeToWorldTransform().inverse(); }
  Vec2 convertToNodeSpace(const Vec2& world) const;
  Vec2 convertToWorldSpace(const Vec2& local) const;
  // The content rectangle in the parent's space.
  virtual Rect getBoundingBox() const;
  // The content rectangle in world space.
  Rect getWorldBoundingBox() const;
  // Visible itself and through every ancestor.
  bool isVisibleInTree() const;

  // ---- lifetime ----
  virtual void onEnter();
  virtual void onExit();
  // Stops the node's actions, timers, updates and listeners, then its children's.
  virtual void cleanup();
  bool isRunning() const { return running_; }
  void setOnEnter(std::function<void()> f) { onEnter_ = std::move(f); }
  void setOnExit(std::function<void()> f) { onExit_ = std::move(f); }
  void setOnCleanup(std::function<void()> f) { onCleanup_ = std::move(f); }

  void setUserData(std::any d) { userData_ = std::move(d); }
  const std::any& getUserData() const { return userData_; }
  std::any& getUserData() { return userData_; }

  // ---- actions, updates, timers (through the running director) ----
  Action* runAction(const Ptr<Action>& action);
  void stopAllActions();
  void stopAction(Action* action);
  void stopActionByTag(int tag);
  Action* getActionByTag(int tag);
  size_t getNumberOfRunningActions();
  void scheduleUpdate(std::function<void(double dt)> fn, int priority = 0);
  void unscheduleUpdate();
  // Repeating timer; fires once per elapsed interval. Dies with the node.
  TimerId schedule(std::function<void(double dt)> fn, double interval);
  void unschedule(TimerId id);
  void unscheduleAllTimers();
  // A flag, not a count. Children keep running; touch stays live.
  void pause() { paused_ = true; }
  void resume() { paused_ = false; }
  bool isPaused() const { return paused_; }
  // Paused itself, or inside a scene that lies under a pushed scene.
  bool isSchedulingBlocked() const;

  // ---- touch ----
  void addTouchListener(const Ptr<TouchListener>& listener);
  void removeTouchListener(TouchListener* listener);
  void removeAllTouchListeners();
  const std::vector<Ptr<TouchListener>>& getTouchListeners() const { return touchListeners_; }

  // ---- drawing ----
  // Visits the subtree in drawing order: children below zero, the node, the rest.
  virtual void visit(RenderContext& ctx, const Affine& parentToWorld);
  // Draws the node itself; a plain node draws nothing.
  virtual void draw(RenderContext& ctx, const Affine& nodeToWorld);
  // The program the node draws its own pictures with (children keep theirs).
  virtual void setProgram(const DrawProgram& program) { program_ = program; }
  const DrawProgram& getProgram() const { return program_; }

  // Set by the director's dispatchers so a destroyed node can take its entries with it.
  void markRegistered() { registered_ = true; }

 protected:
  virtual void onChildrenChanged() {}
  // Set by Scene, so the scheduler's frequent question needs no type lookup.
  bool isScene_ = false;
  // In draw: the displayed colour and opacity the visit handed down (the same values as the
  // getters), or the getters' own walk for a node drawn outside a visit.
  Color3B shownColor(const RenderContext& ctx) const;
  uint8_t shownOpacity(const RenderContext& ctx) const;
  // The shown colour and opacity with the node's program.
  Paint shownPaint(const RenderContext& ctx) const;

 private:
  void insertSorted(const Ptr<Node>& child);
  void detachChild(size_t index, bool cleanup);
  void dropRegistrations();

  Node* parent_ = nullptr;
  std::vector<Ptr<Node>> children_;
  int z_ = 0;
  uint64_t arrival_ = 0;
  int tag_ = kInvalidTag;
  std::string name_;

  Vec2 position_;
  Vec2 anchor_;
  Size contentSize_;
  double scaleX_ = 1, scaleY_ = 1, rotation_ = 0;
  bool visible_ = true;
  uint8_t opacity_ = 255;
  Color3B color_;
  bool cascadeOpacity_ = true;
  bool cascadeColor_ = true;
  DrawProgram program_;

  bool running_ = false;
  bool paused_ = false;
  bool registered_ = false;
  std::function<void()> onEnter_, onExit_, onCleanup_;
  std::any userData_;
  std::vector<Ptr<TouchListener>> touchListeners_;
};

}  // namespace eng
