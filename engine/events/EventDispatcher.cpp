// Custom event dispatch.
#include "engine/events/EventDispatcher.h"

#include <algorithm>

#include "engine/base/ErrorBoundary.h"
#include "engine/base/Ref.h"
#include "engine/node/Node.h"

namespace eng {

// Keeps listeners in one vector in order of registration and calls those whose name matches an
// event. Removal only clears an entry's alive flag, and the outermost dispatch erases the dead
// entries when it ends. Indexes therefore stay valid while a callback adds, removes or dispatches
// again.
ListenerId EventDispatcher::addCustomListener(const std::string& name, Node* owner,
                                              std::function<void(const CustomEvent&)> fn) {
  if (owner) owner->markRegistered();
  entries_.push_back({next_, name, owner, std::move(fn)});
  return next_++;
}

void EventDispatcher::removeListener(ListenerId id) {
  for (auto& e : entries_)
    if (e.id == id) e.alive = false;
}

void EventDispatcher::removeCustomListeners(const std::string& name) {
  for (auto& e : entries_)
    if (e.name == name) e.alive = false;
}

void EventDispatcher::removeCustomListenersFor(Node* owner) {
  for (auto& e : entries_)
    if (e.owner == owner) e.alive = false;
}

// Entries removed but not yet erased are left out.
size_t EventDispatcher::listenerCount(const std::string& name) const {
  return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(), [&](const Entry& e) {
    return e.alive && e.name == name;
  }));
}

void EventDispatcher::dispatchCustomEvent(const std::string& name, std::any userData) {
  CustomEvent ev{name, std::move(userData)};
  size_t n = entries_.size();
  ++depth_;
  for (size_t i = 0; i < n; ++i) {
    if (!entries_[i].alive || entries_[i].name != name) continue;
    Ptr<Node> keep(entries_[i].owner);
    // Run from a copy, since a callback that adds a listener can reallocate the vector and destroy
    // the stored function.
    auto fn = entries_[i].fn;
    errors_.run("event " + name, [&] { fn(ev); });
  }
  if (--depth_ == 0) std::erase_if(entries_, [](const Entry& e) { return !e.alive; });
}

}  // namespace eng
