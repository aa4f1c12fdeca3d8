/*
 * Turns JSON values into typed component members and back. TypeBuilder::Field, at the end, stores
 * a reading and a writing closure for a member, and both call the FieldCodec picked by the
 * member's type. The Read functions here check the JSON first and assign only once everything has
 * passed, so a refused value leaves the member as it was; the reason goes to the BindContext and
 * false to the caller. Codecs build on each other: a list uses its element's codec, and Vector3
 * borrows the number reader of Vector2.
 */
#pragma once
// How settings are read from content: one FieldCodec per value type. Modules that own a value
// type (sprites, clips, layer masks...) add their own specialisation next to the type.
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/JsonInput.h"
#include "platform/core/Layers.h"
#include "platform/core/Liveness.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/Vector.h"
#include "platform/core/World.h"
#include "platform/core/WorldLimits.h"

namespace bv {

namespace detail {
inline std::string TypeNameOf(const nlohmann::json& j) { return j.type_name(); }
// Hands ok back so that a caller can test, report and leave in one line. The found type is
// nlohmann's own name for it, which is "number" for whole and fractional values alike: 1.5 given
// to an int reads "expected an integer, found number".
inline bool Expect(bool ok, BindContext& ctx, const char* what, const nlohmann::json& j) {
  if (!ok) ctx.Error(std::string("expected ") + what + ", found " + TypeNameOf(j));
  return ok;
}
}  // namespace detail

template <>
struct FieldCodec<bool> {
  static bool Read(bool& out, const nlohmann::json& j, BindContext& ctx) {
    if (!detail::Expect(j.is_boolean(), ctx, "a boolean", j)) return false;
    out = j.get<bool>();
    return true;
  }
  static nlohmann::json Write(const bool& v) { return v; }
};

template <>
struct FieldCodec<int> {
  static bool Read(int& out, const nlohmann::json& j, BindContext& ctx) {
    // Goes by how the number was parsed, not by its value: 3 passes, while 3.0 is a floating-point
    // number to nlohmann and is refused.
    if (!detail::Expect(j.is_number_integer(), ctx, "an integer", j)) return false;
    // Read as 64 bits so that the range test sees the real value: 3000000000 is refused here,
    // where a direct read as int would have wrapped to a negative number.
    auto v = j.get<int64_t>();
    if (v < INT32_MIN || v > INT32_MAX) {
      ctx.Error("integer out of 32-bit range");
      return false;
    }
    out = static_cast<int>(v);
    return true;
  }
  static nlohmann::json Write(const int& v) { return v; }
};

template <>
struct FieldCodec<float> {
  static bool Read(float& out, const nlohmann::json& j, BindContext& ctx) {
    // Whole numbers are welcome too. The magnitude is then tested as a double, which still holds a
    // value such as 1e39 that is past float's largest, about 3.4e38.
    if (!detail::Expect(j.is_number(), ctx, "a number", j)) return false;
    // Beyond float's range the conversion would make infinity (or worse) out of content.
    if (!(std::abs(j.get<double>()) <= std::numeric_limits<float>::max())) {
      ctx.Error("expected a finite number, found " + JsonInput::Excerpt(j));
      return false;
    }
    out = j.get<float>();
    return true;
  }
  static nlohmann::json Write(const float& v) { return v; }
};

template <>
struct FieldCodec<std::string> {
  static bool Read(std::string& out, const nlohmann::json& j, BindContext& ctx) {
    if (!detail::Expect(j.is_string(), ctx, "a string", j)) return false;
    out = j.get<std::string>();
    return true;
  }
  static nlohmann::json Write(const std::string& v) { return v; }
};

// [x, y] or {"x":..,"y":..}
template <>
struct FieldCodec<Vector2> {
  static bool Read(Vector2& out, const nlohmann::json& j, BindContext& ctx) {
    // The zeros are what a coordinate gets when an object leaves it out: {"x": 5} reads as (5, 0).
    float v[2] = {0, 0};
    if (!ReadNumbers(j, v, 2, ctx)) return false;
    out = {v[0], v[1]};
    return true;
  }
  static nlohmann::json Write(const Vector2& v) { return {v.x, v.y}; }
  // Shared by both vector codecs: n is 2 or 3, and v must hold n floats already set to their
  // defaults, since only the coordinates present are written. On failure v may be half filled, so
  // callers copy it out only after true.
  static bool ReadNumbers(const nlohmann::json& j, float* v, int n, BindContext& ctx) {
    static const char* keys[] = {"x", "y", "z"};
    if (j.is_array()) {
      // With n = 3 a list of two is accepted and z keeps its default, so [1, 2] reads as (1, 2,
      // 0); with n = 2 the list must have exactly two.
      if (j.size() < 2 || static_cast<int>(j.size()) > n) {
        ctx.Error("expected " + std::to_string(n) + " numbers");
        return false;
      }
      for (size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) {
          ctx.Error("expected numbers in the list");
          return false;
        }
        // The limit is tested on the double, before narrowing to float can round the value or push
        // it out of range.
        if (!WithinWorld(j[i].get<double>())) {
          ctx.Error(OutsideWorldMessage(j[i].get<double>()));
          return false;
        }
        v[i] = j[i].get<float>();
      }
      return true;
    }
    if (j.is_object()) {
      // Looks only for the first n keys, so a "z" given to a Vector2 is ignored rather than
      // refused.
      for (int i = 0; i < n; ++i)
        if (auto it = j.find(keys[i]); it != j.end()) {
          if (!it->is_number()) {
            ctx.Error(std::string("expected a number for ") + keys[i]);
            return false;
          }
          if (!WithinWorld(it->get<double>())) {
            ctx.Error(std::string(keys[i]) + ": " + OutsideWorldMessage(it->get<double>()));
            return false;
          }
          v[i] = it->get<float>();
        }
      return true;
    }
    ctx.Error("expected a list of numbers, found " + std::string(j.type_name()));
    return false;
  }
};

template <>
struct FieldCodec<Vector3> {
  static bool Read(Vector3& out, const nlohmann::json& j, BindContext& ctx) {
    float v[3] = {0, 0, 0};
    if (!FieldCodec<Vector2>::ReadNumbers(j, v, 3, ctx)) return false;
    out = {v[0], v[1], v[2]};
    return true;
  }
  static nlohmann::json Write(const Vector3& v) { return {v.x, v.y, v.z}; }
};

// A layer mask: a list of layer names, or the raw bits as an integer.
template <>
struct FieldCodec<LayerMask> {
  static bool Read(LayerMask& out, const nlohmann::json& j, BindContext& ctx) {
    if (j.is_number_integer()) {
      // Keeps the low 32 bits, so -1 selects all layers, just as 4294967295 does, the form Write
      // gives a full mask.
      out.bits = static_cast<uint32_t>(j.get<int64_t>());
      return true;
    }
    if (!detail::Expect(j.is_array(), ctx, "a list of layer names", j)) return false;
    // Starts from no bits because a default LayerMask holds all of them; an empty list therefore
    // matches no layer. With the built-in names, ["Default", "UI"] sets bits 0 and 5, which is 33.
    LayerMask m{0};
    for (auto& n : j) {
      int layer = n.is_string() ? ctx.world().layers().NameToLayer(n.get<std::string>()) : -1;
      if (layer < 0) {
        ctx.Error("unknown layer " + JsonInput::Excerpt(n));
        return false;
      }
      m.bits |= 1u << layer;
    }
    out = m;
    return true;
  }
  static nlohmann::json Write(const LayerMask& v) { return v.bits; }
};

// Serves enumerations that have no full specialisation of their own. Content holds the bare
// number, so renumbering the enumerators changes what existing files mean.
template <typename E>
requires std::is_enum_v<E>
struct FieldCodec<E> {
  static bool Read(E& out, const nlohmann::json& j, BindContext& ctx) {
    if (!detail::Expect(j.is_number_integer(), ctx, "an integer (enumeration)", j)) return false;
    out = static_cast<E>(j.get<int>());
    return true;
  }
  static nlohmann::json Write(const E& v) { return static_cast<int>(v); }
};

template <typename T>
struct FieldCodec<std::vector<T>> {
  static bool Read(std::vector<T>& out, const nlohmann::json& j, BindContext& ctx) {
    if (!detail::Expect(j.is_array(), ctx, "a list", j)) return false;
    // Elements are read into a separate list, so one bad element refuses the whole value and the
    // old list survives: [1, 2, "x"] changes nothing in a list of int. T must be default
    // constructible.
    std::vector<T> items(j.size());
    for (size_t i = 0; i < j.size(); ++i)
      if (!FieldCodec<T>::Read(items[i], j[i], ctx)) return false;
    out = std::move(items);
    return true;
  }
  static nlohmann::json Write(const std::vector<T>& v) {
    // Made an array explicitly: a default json is null, which Read would refuse, whereas an empty
    // list has to come out as [].
    nlohmann::json a = nlohmann::json::array();
    for (auto& x : v) a.push_back(FieldCodec<T>::Write(x));
    return a;
  }
};

// A reference to an object of the same file.
template <>
struct FieldCodec<Ref<SceneObject>> {
  static bool Read(Ref<SceneObject>& out, const nlohmann::json& j, BindContext& ctx) {
    if (j.is_null()) {
      out.reset();
      return true;
    }
    SceneObject* o = ctx.ResolveObject(j);
    if (!o) return false;
    out = o;
    return true;
  }
  // Testing v asks for liveness, so a reference to a destroyed object is written as null, like an
  // empty one.
  static nlohmann::json Write(const Ref<SceneObject>& v) { return v ? nlohmann::json(v->name()) : nlohmann::json(); }
};

// A reference to a component: the first component of that type on the referenced object.
template <typename T>
requires std::is_base_of_v<Component, T>
struct FieldCodec<Ref<T>> {
  static bool Read(Ref<T>& out, const nlohmann::json& j, BindContext& ctx) {
    if (j.is_null()) {
      out.reset();
      return true;
    }
    SceneObject* o = ctx.ResolveObject(j);
    if (!o) return false;
    // The object alone is not enough: without a component of type T the reference is refused and
    // out keeps its earlier target.
    T* c = o->GetComponent<T>();
    if (!c) {
      ctx.Error("object '" + o->name() + "' has no " + T::StaticType().name);
      return false;
    }
    out = c;
    return true;
  }
  static nlohmann::json Write(const Ref<T>& v) { return v ? nlohmann::json(v->object().name()) : nlohmann::json(); }
};

// A named operation wired in content: {"target": <object ref>, "component": "Type", "operation": "Name"}.
struct OperationCall {
  // Held as a Ref, so once the component is destroyed the call does nothing instead of reaching
  // freed memory.
  Ref<Component> target;
  // Not owned: it points at the operation's entry in its type's TypeInfo, which has to outlive
  // this call.
  const OperationInfo* operation = nullptr;
  void operator()() const {
    if (Component* c = target.get(); c && operation) operation->call(*c);
  }
};

template <>
struct FieldCodec<OperationCall> {
  static bool Read(OperationCall& out, const nlohmann::json& j, BindContext& ctx) {
    if (!detail::Expect(j.is_object(), ctx, "an operation call object", j)) return false;
    auto target = j.find("target");
    auto comp = j.find("component");
    auto op = j.find("operation");
    if (target == j.end() || comp == j.end() || op == j.end() || !comp->is_string() || !op->is_string()) {
      ctx.Error("an operation call needs \"target\", \"component\" and \"operation\"");
      return false;
    }
    SceneObject* o = ctx.ResolveObject(*target);
    if (!o) return false;
    // The type is looked up by name first, because both the operation and the component on the
    // object are then searched for through it. That keeps the pair stored below matched: the
    // operation comes from the type the target was found by.
    const TypeInfo* type = TypeRegistry::Find(comp->get<std::string>());
    if (!type) {
      ctx.Error("unknown component type '" + comp->get<std::string>() + "'");
      return false;
    }
    const OperationInfo* info = type->FindOperation(op->get<std::string>());
    if (!info) {
      ctx.Error(type->name + " has no operation named '" + op->get<std::string>() + "'");
      return false;
    }
    Component* c = o->GetComponent(*type);
    if (!c) {
      ctx.Error("object '" + o->name() + "' has no " + type->name);
      return false;
    }
    out.target = c;
    out.operation = info;
    return true;
  }
  static nlohmann::json Write(const OperationCall& v) {
    Component* c = v.target.get();
    if (!c || !v.operation) return nullptr;
    // nlohmann makes an object of a braced list when each element is a pair starting with a
    // string, as here; other lists, such as the coordinates of a vector, become arrays.
    return {{"target", c->object().name()}, {"component", c->type().name}, {"operation", v.operation->name}};
  }
};

using OperationList = std::vector<OperationCall>;
// Runs in list order, and a call whose target is gone is skipped without stopping the rest. An
// operation must not add to or remove from this same list, which would invalidate the loop.
inline void CallAll(const OperationList& list) {
  for (const auto& call : list) call();
}

// The closures capture only the pointer to member, so one FieldInfo serves all instances of T; the
// casts rely on being handed a component that really is a T. The codec for M must be visible where
// Field is called, or the call does not compile.
template <typename T>
template <typename M>
TypeBuilder<T>& TypeBuilder<T>::Field(std::string name, M T::*member) {
  FieldInfo f;
  f.name = std::move(name);
  f.read = [member](Component& c, const nlohmann::json& j, BindContext& ctx) {
    return FieldCodec<M>::Read(static_cast<T&>(c).*member, j, ctx);
  };
  f.write = [member](const Component& c) { return FieldCodec<M>::Write(static_cast<const T&>(c).*member); };
  info_.fields.push_back(std::move(f));
  return *this;
}

}  // namespace bv
