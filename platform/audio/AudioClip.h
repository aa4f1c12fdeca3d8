#pragma once
// A sound asset: a WAV or OGG file under the content folder. The handle is cheap to copy (the
// names are shared), so handing a clip to a source never allocates. Decoding happens in the
// Audio system, once per file.
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

#include "platform/core/TypeRegistry.h"

namespace bv {

class AudioClip {
 public:
  AudioClip() = default;
  // path is relative to contentRoot ("audio/jump.wav"); nothing is checked here.
  AudioClip(std::string_view contentRoot, std::string_view path);

  bool empty() const { return !data_; }
  explicit operator bool() const { return !empty(); }
  // As written in content; "" for an empty clip.
  const std::string& path() const;
  // The file on disk; the cache key of the decoded sound.
  const std::string& file() const;

  bool operator==(const AudioClip& other) const { return file() == other.file(); }

  // Why a content path cannot name a clip ("" when it can): an absolute path, one that leaves
  // the content folder, an extension other than .wav or .ogg, or no such file.
  static std::string Check(std::string_view contentRoot, std::string_view path);
  // The same check, and when it passes the clip, with the path resolved only once (a level's
  // clips are read on every load).
  static AudioClip Checked(std::string_view contentRoot, std::string_view path, std::string& why);

 private:
  struct Data {
    std::string path;
    std::string file;
  };
  std::shared_ptr<const Data> data_;
};

// "audio/jump.wav" (relative to the content folder), or null / "" for no clip. A path that does
// not name a usable file is a content error.
template <>
struct FieldCodec<AudioClip> {
  static bool Read(AudioClip& out, const nlohmann::json& j, BindContext& ctx);
  static nlohmann::json Write(const AudioClip& v);
};

}  // namespace bv
