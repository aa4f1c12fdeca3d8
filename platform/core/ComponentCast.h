#pragma once
// ComponentCast<T>(component): the same answer as dynamic_cast<T*>, without walking the class
// hierarchy on every call. Component lookups ask the same few questions ("is this a UiRect?")
// thousands of times a frame, so each target type remembers, per concrete class it has seen,
// whether that class is a T and where its T part sits. The first question about a class goes
// through dynamic_cast; after that it is a pointer compare and an add. The memory is a fixed
// table per target type and per thread (nothing is allocated); a class that does not fit falls
// back to dynamic_cast.
#include <cstddef>
#include <type_traits>
#include <utility>
#include <typeinfo>

namespace bv {
namespace core_detail {

struct CastEntry {
  const std::type_info* type;
  std::ptrdiff_t offset;  // from the argument's address to its T part
  bool isA;
};

template <typename T>
struct CastTable {
  static constexpr int kSize = 24;
  static thread_local CastEntry entries[kSize];
  static thread_local int used;
};
template <typename T>
thread_local CastEntry CastTable<T>::entries[CastTable<T>::kSize] = {};
template <typename T>
thread_local int CastTable<T>::used = 0;

}  // namespace core_detail

// From is a polymorphic class (Component, usually); nullptr in, nullptr out.
template <typename T, typename From>
T* ComponentCast(From* from) {
  using Target = std::remove_cv_t<T>;
  using Source = std::remove_cv_t<From>;
  if (!from) return nullptr;
  Source* p = const_cast<Source*>(from);
  const std::type_info* type = &typeid(*p);
  using Table = core_detail::CastTable<std::pair<Target, Source>>;
  core_detail::CastEntry* entries = Table::entries;
  const int used = Table::used;
  for (int i = 0; i < used; ++i)
    if (entries[i].type == type) {
      if (!entries[i].isA) return nullptr;
      return reinterpret_cast<Target*>(reinterpret_cast<char*>(p) + entries[i].offset);
    }
  Target* t = dynamic_cast<Target*>(p);
  if (used < Table::kSize) {
    std::ptrdiff_t offset = t ? reinterpret_cast<char*>(t) - reinterpret_cast<char*>(p) : 0;
    entries[used] = {type, offset, t != nullptr};
    Table::used = used + 1;
  }
  return t;
}

}  // namespace bv
