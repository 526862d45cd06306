// The hero sort of the hero list and the pre-battle screen: stars, then level, quality and id,
// each highest first.
#pragma once

#include <algorithm>
#include <memory>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

namespace DataHelper {

namespace detail {
template <class T>
const auto& record(const T& h) {
  if constexpr (std::is_pointer_v<T> || requires { h.get(); })
    return *h;
  else
    return h;
}
}  // namespace detail

// Records (or pointers to records) with HStar, Lv, Quality and Id; sorted in place.
template <class Hero>
std::vector<Hero>& sortHero(std::vector<Hero>& list) {
  std::stable_sort(list.begin(), list.end(), [](const Hero& x, const Hero& y) {
    const auto& a = detail::record(x);
    const auto& b = detail::record(y);
    if (a.HStar != b.HStar) return a.HStar > b.HStar;
    if (a.Lv != b.Lv) return a.Lv > b.Lv;
    if (a.Quality != b.Quality) return a.Quality > b.Quality;
    return a.Id > b.Id;
  });
  return list;
}

// The same order on a list of JSON records (a missing field counts 0).
nlohmann::json& sortHero(nlohmann::json& list);

}  // namespace DataHelper
