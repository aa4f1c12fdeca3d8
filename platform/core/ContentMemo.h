#pragma once
// What the readers of settings found out about content files, kept as long as the content
// library's caches (its ClearCache forgets this too): an audio clip that was checked, an outfit
// catalogue that was read. Each reader keys its own values by a name of its choosing, separately
// for each value type. Main thread only, as binding is.
//
// A kept value is the answer of the first look: a reader keeps only what it would find again while
// the files stay as they are, and checks what may change (a document's text) before it reuses one.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>

namespace bv {

class ContentMemo {
 public:
  template <class T>
  std::shared_ptr<const T> Find(std::string_view name) const {
    auto it = entries_.find(KeyView{std::type_index(typeid(T)), name});
    return it == entries_.end() ? nullptr : std::static_pointer_cast<const T>(it->second);
  }
  template <class T>
  void Keep(std::string name, std::shared_ptr<const T> value) {
    entries_.insert_or_assign(Key{std::type_index(typeid(T)), std::move(name)}, std::move(value));
  }
  void Clear() { entries_.clear(); }

 private:
  struct Key {
    std::type_index type;
    std::string name;
  };
  struct KeyView {
    std::type_index type;
    std::string_view name;
  };
  struct Less {
    using is_transparent = void;
    template <class A, class B>
    bool operator()(const A& a, const B& b) const {
      if (a.type != b.type) return a.type < b.type;
      return std::string_view(a.name) < std::string_view(b.name);
    }
  };
  std::map<Key, std::shared_ptr<const void>, Less> entries_;
};

}  // namespace bv
