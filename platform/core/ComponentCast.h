#pragma once
// ComponentCast<T>(component): the same answer as dynamic_cast<T*>, without walking the class
// hierarchy on every call. Component lookups ask the same few questions ("is this a UiRect?")
// thousands of times a frame, so each target type remembers, per concrete class it has seen,
// whether that class is a T and where its T part sits. The first question about a class goes
// through dynamic_cast; after that it is a hashed pointer compare and an add. The memory is a
// fixed table per target type and per thread (nothing is allocated); once a table is three
// quarters full, classes new to it fall back to dynamic_cast.
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>
#include <utility>

namespace bv {
namespace core_detail {

struct CastEntry {
  const std::type_info* type;  // nullptr: free slot
  std::ptrdiff_t offset;       // from the argument's address to its T part
  bool isA;
};

// Open addressing on the class's type_info address; a lookup is usually one probe.
template <typename Key>
struct CastTable {
  static constexpr unsigned kSize = 32;  // a power of two
  static constexpr unsigned kMaxUsed = kSize * 3 / 4;
  static thread_local CastEntry entries[kSize];
  static thread_local unsigned used;
  static unsigned Slot(const std::type_info* type) {
    auto bits = reinterpret_cast<std::uintptr_t>(type);
    return static_cast<unsigned>((bits >> 3) * 0x9E3779B97F4A7C15ull >> 59) & (kSize - 1);
  }
};
template <typename Key>
thread_local CastEntry CastTable<Key>::entries[CastTable<Key>::kSize] = {};
template <typename Key>
thread_local unsigned CastTable<Key>::used = 0;

}  // namespace core_detail

// From is a polymorphic class (Component, usually); nullptr in, nullptr out.
template <typename T, typename From>
T* ComponentCast(From* from) {
  using Target = std::remove_cv_t<T>;
  using Source = std::remove_cv_t<From>;
  using Table = core_detail::CastTable<std::pair<Target, Source>>;
  if (!from) return nullptr;
  Source* p = const_cast<Source*>(from);
  const std::type_info* type = &typeid(*p);
  core_detail::CastEntry* entries = Table::entries;
  unsigned slot = Table::Slot(type);
  for (;; slot = (slot + 1) & (Table::kSize - 1)) {
    const core_detail::CastEntry& e = entries[slot];
    if (e.type == type) {
      if (!e.isA) return nullptr;
      return reinterpret_cast<Target*>(reinterpret_cast<char*>(p) + e.offset);
    }
    if (!e.type) break;  // never asked about this class
  }
  Target* t = dynamic_cast<Target*>(p);
  if (Table::used < Table::kMaxUsed) {  // slot is the free one the probe ended on
    std::ptrdiff_t offset = t ? reinterpret_cast<char*>(t) - reinterpret_cast<char*>(p) : 0;
    entries[slot] = {type, offset, t != nullptr};
    ++Table::used;
  }
  return t;
}

}  // namespace bv
