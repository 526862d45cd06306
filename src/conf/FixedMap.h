// A small read-only map fixed at compile time: the enumeration-keyed and id-keyed members of
// Constant and Document, looked up by a linear scan.
#pragma once

#include <array>
#include <cstddef>
#include <stdexcept>
#include <utility>

namespace conf {

template <class K, class V, std::size_t N>
struct FixedMap {
  std::array<std::pair<K, V>, N> entries;

  // Position of the key, or N when it is absent.
  constexpr std::size_t indexOf(const K& key) const {
    for (std::size_t i = 0; i < N; ++i)
      if (entries[i].first == key) return i;
    return N;
  }
  constexpr const V* find(const K& key) const {
    std::size_t i = indexOf(key);
    return i == N ? nullptr : &entries[i].second;
  }
  constexpr bool contains(const K& key) const { return indexOf(key) != N; }
  constexpr const V& at(const K& key) const {
    std::size_t i = indexOf(key);
    if (i == N) throw std::out_of_range("no such key in a fixed map");
    return entries[i].second;
  }
  // The value under a key, or the fallback when the key is absent.
  constexpr V get(const K& key, V fallback) const {
    std::size_t i = indexOf(key);
    return i == N ? fallback : entries[i].second;
  }
  static constexpr std::size_t size() { return N; }
  constexpr auto begin() const { return entries.begin(); }
  constexpr auto end() const { return entries.end(); }
};

// fixedMap<int, std::string_view>({{1, "a"}, {2, "b"}}): the entry count is deduced.
template <class K, class V, std::size_t N>
constexpr FixedMap<K, V, N> fixedMap(const std::pair<K, V> (&items)[N]) {
  FixedMap<K, V, N> m{};
  for (std::size_t i = 0; i < N; ++i) m.entries[i] = items[i];
  return m;
}

}  // namespace conf
