#pragma once
// One table per component type: its name, how to make one, its settings (bound from content by
// name) and its parameterless operations (reachable by name from delayed calls, clip events,
// button wiring and messages). A type registers once, next to its class:
//
//   class Coin : public bv::Component {
//     BV_COMPONENT(Coin)
//    public:
//     int value = 10;
//     void Collect();
//   };
//   // Coin.cpp
//   BV_DEFINE_COMPONENT(Coin)
//   void Coin::Describe(bv::TypeBuilder<Coin>& t) {
//     t.Field("value", &Coin::value);
//     t.Operation("Collect", &Coin::Collect);
//   }
#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace bv {

class Component;
class ContentMemo;
class SceneObject;
class World;

// What a setting's reader may ask of the content being loaded.
class BindContext {
 public:
  virtual ~BindContext() = default;
  // Resolves an object reference of the same file ({"ref": "id"} or a path); reports an error and
  // returns nullptr when it does not resolve. A JSON null is an empty reference, no error.
  virtual SceneObject* ResolveObject(const nlohmann::json& value) = 0;
  // A content error at the current place (the loader adds the file and the object).
  virtual void Error(const std::string& message) = 0;
  virtual World& world() = 0;
  // Folder of the content tree, for asset paths in settings.
  virtual const std::string& contentRoot() const = 0;
  // Where readers may keep what they found about files of contentRoot() for later loads (see
  // ContentMemo), or null when nothing outlives this read.
  virtual ContentMemo* memo() { return nullptr; }
};

struct FieldInfo {
  std::string name;
  // Returns false after reporting through the context when the value does not fit.
  std::function<bool(Component&, const nlohmann::json&, BindContext&)> read;
  std::function<nlohmann::json(const Component&)> write;
};

struct OperationInfo {
  std::string name;
  std::function<void(Component&)> call;
};

// Per-frame hooks a type may leave as the Component defaults; the World skips calling those.
inline constexpr uint8_t kHookUpdate = 1;
inline constexpr uint8_t kHookLateUpdate = 2;
inline constexpr uint8_t kHookFixedUpdate = 4;
inline constexpr uint8_t kAllHooks = kHookUpdate | kHookLateUpdate | kHookFixedUpdate;

struct TypeInfo {
  std::string name;
  // The class the table was built for, and which of the per-frame hooks it (or a class between it
  // and Component) overrides. A class derived from it without its own table counts as overriding all.
  const std::type_info* cppType = nullptr;
  uint8_t hooks = kAllHooks;
  std::function<std::unique_ptr<Component>()> create;  // empty for abstract types
  int executionOrder = 0;                              // lower runs first within every phase
  const TypeInfo* base = nullptr;
  std::vector<FieldInfo> fields;
  std::vector<OperationInfo> operations;

  const FieldInfo* FindField(std::string_view n) const;
  const OperationInfo* FindOperation(std::string_view n) const;
  bool IsA(const TypeInfo& other) const;
};

class TypeRegistry {
 public:
  using Getter = const TypeInfo& (*)();
  static void Register(std::string_view name, Getter getter);
  static const TypeInfo* Find(std::string_view name);
  static std::vector<std::string> Names();
};

template <typename M>
struct FieldCodec;  // specialised per value type in Fields.h and by the modules that own a type

template <typename T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  template <typename M>
  TypeBuilder& Field(std::string name, M T::*member);
  TypeBuilder& Operation(std::string name, void (T::*fn)()) {
    info_.operations.push_back({std::move(name), [fn](Component& c) { (static_cast<T&>(c).*fn)(); }});
    return *this;
  }
  TypeBuilder& Order(int executionOrder) {
    info_.executionOrder = executionOrder;
    return *this;
  }
  // Takes the settings, operations and order of a registered base type.
  template <typename Base>
  TypeBuilder& Inherit() {
    const TypeInfo& b = Base::StaticType();
    info_.base = &b;
    info_.executionOrder = b.executionOrder;
    info_.fields.insert(info_.fields.begin(), b.fields.begin(), b.fields.end());
    info_.operations.insert(info_.operations.begin(), b.operations.begin(), b.operations.end());
    return *this;
  }

 private:
  TypeInfo& info_;
};

namespace core_detail {
// Whether T may override the hook: true unless &T::Hook names Component's own (an override T
// keeps private cannot be named here, so it counts as one).
#define BV_HOOK_OVERRIDDEN(Hook)                                         \
  template <typename T>                                                  \
  constexpr bool Overrides##Hook() {                                     \
    if constexpr (requires { &T::Hook; })                                \
      return !std::is_same_v<decltype(&T::Hook), void (Component::*)()>; \
    else                                                                 \
      return true;                                                       \
  }
BV_HOOK_OVERRIDDEN(Update)
BV_HOOK_OVERRIDDEN(LateUpdate)
BV_HOOK_OVERRIDDEN(FixedUpdate)
#undef BV_HOOK_OVERRIDDEN
}  // namespace core_detail

template <typename T>
TypeInfo BuildTypeInfo(const char* name) {
  TypeInfo info;
  info.name = name;
  info.cppType = &typeid(T);
  info.hooks = static_cast<uint8_t>((core_detail::OverridesUpdate<T>() ? kHookUpdate : 0) |
                                    (core_detail::OverridesLateUpdate<T>() ? kHookLateUpdate : 0) |
                                    (core_detail::OverridesFixedUpdate<T>() ? kHookFixedUpdate : 0));
  if constexpr (!std::is_abstract_v<T>) info.create = [] { return std::unique_ptr<Component>(new T()); };
  TypeBuilder<T> builder(info);
  T::Describe(builder);
  return info;
}

}  // namespace bv

#define BV_COMPONENT(Type)                                             \
 public:                                                               \
  static const ::bv::TypeInfo& StaticType();                           \
  const ::bv::TypeInfo& type() const override { return StaticType(); } \
  static void Describe(::bv::TypeBuilder<Type>& t);                    \
                                                                       \
 private:

#define BV_DEFINE_COMPONENT(Type)                                        \
  const ::bv::TypeInfo& Type::StaticType() {                             \
    static const ::bv::TypeInfo info = ::bv::BuildTypeInfo<Type>(#Type); \
    return info;                                                         \
  }                                                                      \
  namespace {                                                            \
  [[maybe_unused]] const bool registered_##Type = [] {                   \
    ::bv::TypeRegistry::Register(#Type, &Type::StaticType);              \
    return true;                                                         \
  }();                                                                   \
  }
