#pragma once
// A setting that names an animation file: the ClipPlayer's "clip" (ClipHandle) or the Animator's
// "controller" (ControllerHandle). It keeps the path under the content root, as content writes
// it, and the parsed file the AnimationLibrary shares between every setting naming it. Content
// writes the path as a string; null means none.
#include <memory>
#include <string>

#include "platform/anim/AnimationClip.h"
#include "platform/anim/AnimationLibrary.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/Fields.h"

namespace bv {

// What differs between the kinds of file: the word messages use and the library's loader.
template <class Asset>
struct AnimationFileKind;

template <>
struct AnimationFileKind<AnimationClip> {
  static constexpr const char* kWord = "clip";
  static std::shared_ptr<const AnimationClip> Load(AnimationLibrary& library, const std::string& root,
                                                   const std::string& path, std::string& error) {
    return library.Clip(root, path, error);
  }
};

template <>
struct AnimationFileKind<AnimatorController> {
  static constexpr const char* kWord = "controller";
  static std::shared_ptr<const AnimatorController> Load(AnimationLibrary& library, const std::string& root,
                                                        const std::string& path, std::string& error) {
    return library.Controller(root, path, error);
  }
};

template <class Asset>
struct AnimationFileHandle {
  std::string path;
  std::shared_ptr<const Asset> asset;
  explicit operator bool() const { return asset != nullptr; }
};

using ClipHandle = AnimationFileHandle<AnimationClip>;
using ControllerHandle = AnimationFileHandle<AnimatorController>;

template <class Asset>
struct FieldCodec<AnimationFileHandle<Asset>> {
  using Kind = AnimationFileKind<Asset>;
  static bool Read(AnimationFileHandle<Asset>& out, const nlohmann::json& j, BindContext& ctx) {
    if (j.is_null()) {
      out = {};
      return true;
    }
    if (!j.is_string()) return detail::Expect(false, ctx, (std::string("a ") + Kind::kWord + " file path").c_str(), j);
    AnimationLibrary* library = ctx.world().template Service<AnimationLibrary>();
    if (!library) {
      ctx.Error("no animation library to load '" + j.get<std::string>() + "' with");
      return false;
    }
    std::string error;
    auto asset = Kind::Load(*library, ctx.contentRoot(), j.get<std::string>(), error);
    if (!asset) {
      ctx.Error(std::string("animation ") + Kind::kWord + " " + error);
      return false;
    }
    out = {j.get<std::string>(), std::move(asset)};
    return true;
  }
  static nlohmann::json Write(const AnimationFileHandle<Asset>& v) {
    return v.path.empty() ? nlohmann::json() : nlohmann::json(v.path);
  }
};

}  // namespace bv
