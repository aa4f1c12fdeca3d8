#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "platform/core/ContentFiles.h"
#include "platform/core/ContentMemo.h"

namespace bv {

namespace {
const std::string kEmpty;

std::string LowerExtension(const std::filesystem::path& p) {
  std::string ext = p.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext;
}
}  // namespace

AudioClip::AudioClip(std::string_view contentRoot, std::string_view path) {
  auto data = std::make_shared<Data>();
  data->path = std::string(path);
  // A path that leaves the root is refused by Check before a clip is made; one made without it
  // still names a file, which the device then fails to read.
  if (!ContentFiles::Resolve(contentRoot, path, data->file))
    data->file = (std::filesystem::path(contentRoot) / std::filesystem::path(path)).lexically_normal().string();
  data_ = std::move(data);
}

const std::string& AudioClip::path() const { return data_ ? data_->path : kEmpty; }
const std::string& AudioClip::file() const { return data_ ? data_->file : kEmpty; }

std::string AudioClip::Check(std::string_view contentRoot, std::string_view path) {
  std::string why;
  Checked(contentRoot, path, why);
  return why;
}

AudioClip AudioClip::Checked(std::string_view contentRoot, std::string_view path, std::string& why) {
  why.clear();
  const std::filesystem::path rel(path);
  const std::string quoted = "'" + std::string(path) + "'";
  if (rel.is_absolute() || rel.has_root_name()) {
    why = "audio clip " + quoted + " must be a path relative to the content folder";
    return {};
  }
  const std::filesystem::path normal = rel.lexically_normal();
  if (normal.empty() || *normal.begin() == "..") {
    why = "audio clip " + quoted + " points outside the content folder";
    return {};
  }
  auto data = std::make_shared<Data>();
  std::string resolveWhy;
  if (!ContentFiles::Resolve(contentRoot, path, data->file, &resolveWhy)) {
    why = "audio clip " + quoted + " points outside the content folder";
    return {};
  }
  const std::string ext = LowerExtension(normal);
  if (ext != ".wav" && ext != ".ogg") {
    why = "audio clip " + quoted + " is not a .wav or .ogg file";
    return {};
  }
  if (!ContentFiles::IsFile(data->file)) {
    why = "audio clip " + quoted + " not found in " + std::string(contentRoot);
    return {};
  }
  data->path = std::string(path);
  AudioClip clip;
  clip.data_ = std::move(data);
  return clip;
}

bool FieldCodec<AudioClip>::Read(AudioClip& out, const nlohmann::json& j, BindContext& ctx) {
  if (j.is_null() || (j.is_string() && j.get_ref<const std::string&>().empty())) {
    out = AudioClip();
    return true;
  }
  if (!j.is_string()) {
    ctx.Error(std::string("expected an audio clip path, found ") + j.type_name());
    return false;
  }
  const std::string& path = j.get_ref<const std::string&>();
  // A clip that passed its check once passes it for as long as the content library's caches last
  // (a level names the same clips on every load): content files are not expected to go while the
  // game runs, and one that did fails where it is played, which the audio log tells. A clip that
  // failed is checked again every time, so its message stays the check's.
  ContentMemo* memo = ctx.memo();
  if (auto known = memo ? memo->Find<AudioClip>(path) : nullptr) {
    out = *known;
    return true;
  }
  std::string why;
  AudioClip clip = AudioClip::Checked(ctx.contentRoot(), path, why);
  if (!why.empty()) {
    ctx.Error(why);
    return false;
  }
  if (memo) memo->Keep(path, std::make_shared<const AudioClip>(clip));
  out = std::move(clip);
  return true;
}

nlohmann::json FieldCodec<AudioClip>::Write(const AudioClip& v) {
  return v.empty() ? nlohmann::json() : nlohmann::json(v.path());
}

}  // namespace bv
