/*
 * Picks the app's directories: the content tree by probing the disk, the save and cache
 * directories from environment variables alone. The content search runs from the most explicit
 * source to the least, and an explicit request ends it: a wrong folder gives an empty string, not
 * a fallback. The save and cache paths are only composed here, neither created nor tested.
 */
#include "app/Paths.h"

#include <cstdlib>
#include <filesystem>

#include "platform/core/ContentFiles.h"

namespace bv::app {
namespace fs = std::filesystem;

namespace {
// Opening an iterator is the real test, since a directory without read permission still passes
// is_directory.
bool IsReadableDir(const fs::path& p) {
  std::error_code ec;
  if (!fs::is_directory(p, ec)) return false;
  fs::directory_iterator it(p, ec);
  return !ec;
}
}  // namespace

std::string FindContentRoot(const std::string& requested, const std::string& executablePath) {
  // SDL's packaged assets hold no folders to test: the build list stands for the content.
  auto packaged = [](const std::string& root) {
    std::string list;
    return ContentFiles::Resolve(root, "scenes/build.json", list) && ContentFiles::IsFile(list) ? root : "";
  };
  if (ContentFiles::IsPackaged(requested)) return packaged(requested);
#ifdef __ANDROID__
  if (requested.empty()) return packaged(std::string(ContentFiles::kPackagedPrefix));
#endif
  if (!requested.empty()) return IsReadableDir(requested) ? fs::absolute(requested).lexically_normal().string() : "";
  std::error_code ec;
  // The path must exist for this to succeed; a bare program name found through PATH usually fails
  // here and skips the candidates beside the executable.
  fs::path exe = fs::canonical(executablePath, ec);
  if (!ec) {
    // Beside the executable (a build folder), one level up, or an installed prefix's share/.
    const fs::path bin = exe.parent_path();
    // For /opt/game/bin/brenvolt these are /opt/game/bin/content, /opt/game/content and
    // /opt/game/share/brenvolt/content; a content folder without scenes is passed over.
    for (fs::path candidate :
         {bin / "content", bin.parent_path() / "content", bin.parent_path() / "share" / "brenvolt" / "content"})
      if (IsReadableDir(candidate) && fs::exists(candidate / "scenes")) return candidate.string();
  }
  if (IsReadableDir(BRENVOLT_SOURCE_CONTENT)) return BRENVOLT_SOURCE_CONTENT;
  return "";
}

std::string DefaultSaveDir() {
  // A variable set to an empty string counts as unset.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return (fs::path(xdg) / "brenvolt").string();
  if (const char* home = std::getenv("HOME"); home && *home)
    return (fs::path(home) / ".local" / "share" / "brenvolt").string();
  return "brenvolt-save";
}

std::string DefaultCacheDir() {
  if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg) return (fs::path(xdg) / "brenvolt").string();
  if (const char* home = std::getenv("HOME"); home && *home) return (fs::path(home) / ".cache" / "brenvolt").string();
  return "";
}

}  // namespace bv::app
