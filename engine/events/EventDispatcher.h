// Custom events by name with optional user data; a listener bound to a node goes with it.
#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace eng {

class Node;
class ErrorBoundary;

struct CustomEvent {
  std::string name;
  std::any userData;
};

using ListenerId = uint64_t;

class EventDispatcher {
 public:
  explicit EventDispatcher(ErrorBoundary& errors) : errors_(errors) {}

  // owner may be null for a listener that lives until removed by id.
  ListenerId addCustomListener(const std::string& name, Node* owner,
                               std::function<void(const CustomEvent&)> fn);
  void removeListener(ListenerId id);
  void removeCustomListeners(const std::string& name);
  void removeCustomListenersFor(Node* owner);
  // Listeners in the order they were added; those added meanwhile hear the next dispatch.
  void dispatchCustomEvent(const std::string& name, std::any userData = {});
  size_t listenerCount(const std::string& name) const;

 private:
  struct Entry {
    ListenerId id;
    std::string name;
    Node* owner;
    std::function<void(const CustomEvent&)> fn;
    bool alive = true;
  };
  ErrorBoundary& errors_;
  ListenerId next_ = 1;
  std::vector<Entry> entries_;
  int depth_ = 0;
};

}  // namespace eng
