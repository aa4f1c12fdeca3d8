// SDL's packaged assets for ContentFiles: SDL_RWFromFile reads a relative name from an Android
// package's assets (and a plain file elsewhere, which is how a desktop stands in for a package).
// Installed by a static initialiser, so every program that links the back ends can read
// "packaged:" roots.
#include <SDL.h>

#include <string>

#include "platform/core/ContentFiles.h"

namespace bv {
namespace {

struct Closer {
  SDL_RWops* rw;
  ~Closer() {
    if (rw) SDL_RWclose(rw);
  }
};

ContentFiles::ReadResult ReadAsset(const std::string& name, std::string& bytes, std::string& error, size_t maxBytes) {
  Closer f{SDL_RWFromFile(name.c_str(), "rb")};
  if (!f.rw) {
    // SDL words every failure its own way; an asset that cannot be opened counts as missing.
    error = "file not found";
    return ContentFiles::ReadResult::Missing;
  }
  const Sint64 size = SDL_RWsize(f.rw);
  if (size > static_cast<Sint64>(maxBytes)) {
    error = "the file is larger than " + std::to_string(maxBytes >> 20) + " MiB";
    return ContentFiles::ReadResult::Refused;
  }
  // A stream without a size (never an asset, but a desktop stand-in may be a pipe) is read up to
  // one byte past the limit, like a folder's files.
  std::string buffer(size > 0 ? static_cast<size_t>(size) + 1 : 4096, '\0');
  size_t got = 0;
  for (;;) {
    const size_t n = SDL_RWread(f.rw, buffer.data() + got, 1, buffer.size() - got);
    if (n == 0) break;
    got += n;
    if (got > maxBytes) {
      error = "the file is larger than " + std::to_string(maxBytes >> 20) + " MiB";
      return ContentFiles::ReadResult::Refused;
    }
    if (got == buffer.size()) buffer.resize(std::min(buffer.size() * 2, maxBytes + 1));
  }
  buffer.resize(got);
  bytes = std::move(buffer);
  return ContentFiles::ReadResult::Ok;
}

bool AssetExists(const std::string& name) {
  Closer f{SDL_RWFromFile(name.c_str(), "rb")};
  return f.rw != nullptr;
}

[[maybe_unused]] const bool kInstalled = [] {
  ContentFiles::InstallPackagedReader({&ReadAsset, &AssetExists});
  return true;
}();

}  // namespace
}  // namespace bv
