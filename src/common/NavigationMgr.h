// Opens a feature by its function id: the unlock-level gate, the request the screen needs
// first, what becomes of the reply, and which screen opens where.
#pragma once

#include <functional>
#include <map>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

class NavigationMgr {
 public:
  // Z orders of the screens it opens.
  static constexpr int kScreenZ = 5;
  static constexpr int kHeroInfoZ = 12;

  // One argument after the function id: a value, or an action (run after each purchase).
  class Arg {
   public:
    Arg() = default;
    Arg(std::function<void()> action) : action_(std::move(action)) {}
    template <class T>
      requires(std::is_constructible_v<nlohmann::json, T> &&
               !std::is_convertible_v<T, std::function<void()>>)
    Arg(T&& value) : value_(std::forward<T>(value)) {}

    const nlohmann::json& value() const { return value_; }
    const std::function<void()>& action() const { return action_; }

   private:
    nlohmann::json value_;
    std::function<void()> action_;
  };
  using Args = std::vector<Arg>;
  using Handler = std::function<void(const Args&)>;

  static NavigationMgr& getInstance();
  static void destroyInstance();

  // Runs the handler of funcType with the further arguments in order; an id without one only
  // logs.
  template <class... A>
  void jumpToLayer(int funcType, A&&... args) {
    jump(funcType, Args{Arg(std::forward<A>(args))...});
  }
  void jump(int funcType, const Args& args);
  // The buy-silver window on Data::mScene; onDone runs after each purchase.
  void openExchangeGold(std::function<void()> onDone = nullptr);

  NavigationMgr();
  NavigationMgr(const NavigationMgr&) = delete;
  NavigationMgr& operator=(const NavigationMgr&) = delete;

 private:
  std::map<int, Handler> m_handlers;
};
