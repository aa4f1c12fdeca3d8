#pragma once
// Where sprites come from: each image file is read once and each (file, pixels per unit, pivot)
// gives one shared Sprite. A world service: the runtime owns one and provides it
// (world.Service<SpriteLibrary>()); sprite settings and frame swaps load through it. It holds only
// immutable assets (and their raster caches), so one library may serve several worlds; loading is
// safe from a worker thread.
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/render/Sprite.h"

namespace bv {

class SpriteLibrary {
 public:
  // `path` is relative to contentRoot ("sprites/hill.svg"). Never null: when the file is missing
  // or does not decode, the sprite is not valid() and draws as the placeholder, and *error (when
  // given) says why. Failures are not cached, so a fixed file loads on the next try.
  SpriteHandle Load(const std::string& contentRoot, std::string_view path, const SpriteOptions& options = {},
                    std::string* error = nullptr);
  // The same for a file named directly (tools, tests).
  SpriteHandle LoadFile(const std::string& file, const SpriteOptions& options = {}, std::string* error = nullptr);

  // Never the same for two libraries of one process, so a cache can tell which library its sprites
  // came from without keeping an address that a later library may be given.
  uint64_t id() const { return id_; }

 private:
  static uint64_t NextId();
  const uint64_t id_ = NextId();
  SpriteHandle LoadAs(std::string_view name, const std::string& file, const SpriteOptions& options, std::string* error);

  // Load()'s requests as they were asked, so asking again (an animation swapping frames) finds
  // its sprite without building a path or allocating.
  struct Request {
    std::string_view root, path;
    SpriteOptions options;
  };
  struct RequestKey {
    std::string root, path;
    SpriteOptions options;
  };
  struct RequestHash {
    using is_transparent = void;
    size_t operator()(const Request& r) const;
    size_t operator()(const RequestKey& k) const { return (*this)(Request{k.root, k.path, k.options}); }
  };
  struct RequestEqual {
    using is_transparent = void;
    static bool Same(const Request& a, const Request& b);
    template <typename A, typename B>
    bool operator()(const A& a, const B& b) const {
      return Same(Request{a.root, a.path, a.options}, Request{b.root, b.path, b.options});
    }
  };
  std::unordered_map<RequestKey, SpriteHandle, RequestHash, RequestEqual> requests_;

  std::mutex mutex_;
  std::unordered_map<std::string, std::shared_ptr<SpriteImage>> images_;  // by file
  std::unordered_map<std::string, SpriteHandle> sprites_;                 // by file and options
};

}  // namespace bv
