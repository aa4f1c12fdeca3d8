#include "platform/core/ContentPath.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <system_error>

namespace bv {
namespace {

// True when no element of rel below root is a symlink, so that rel cannot lead out of the root:
// every prefix of root/rel is looked at with lstat until one does not exist (what follows a
// missing element is only words). False whenever that cannot be told cheaply (a symlink, a root
// that stat refuses, an error other than "not there"): the caller then follows the links. This is
// the common case by far, and costs one lstat an element instead of resolving both paths
// component by component through readlink.
bool PlainBelowRoot(std::string_view root, const std::string& rel) {
  std::string prefix(root);
  struct stat st {};
  if (::stat(prefix.empty() ? "." : prefix.c_str(), &st) != 0) return false;
  size_t start = 0;
  while (start <= rel.size()) {
    const size_t slash = std::min(rel.find('/', start), rel.size());
    if (!prefix.empty() && prefix.back() != '/') prefix += '/';
    prefix.append(rel, start, slash - start);
    if (::lstat(prefix.c_str(), &st) != 0) return errno == ENOENT || errno == ENOTDIR;
    if (S_ISLNK(st.st_mode)) return false;
    start = slash + 1;
  }
  return true;
}

}  // namespace

bool ContentPath::Normalize(std::string_view path, std::string& out) {
  std::filesystem::path p(path);
  if (path.empty() || p.is_absolute() || p.has_root_name()) return false;
  p = p.lexically_normal();
  if (!p.empty() && *p.begin() == "..") return false;
  out = p.generic_string();
  return !out.empty() && out != ".";
}

bool ContentPath::Resolve(std::string_view root, std::string_view path, std::string& full, std::string* why) {
  auto refuse = [&] {
    if (why) *why = "'" + std::string(path) + "' is not inside the content folder";
    return false;
  };
  std::string rel;
  if (!Normalize(path, rel)) return refuse();
  const std::filesystem::path joined = std::filesystem::path(root) / rel;
  if (PlainBelowRoot(root, rel)) {
    full = joined.lexically_normal().string();
    return true;
  }
  // Symlinks inside the folder may point anywhere; where they lead must still be inside it. A
  // path that does not exist yet resolves as far as it does.
  std::error_code ec;
  const std::filesystem::path realRoot = std::filesystem::weakly_canonical(std::filesystem::path(root), ec);
  if (ec) return refuse();
  const std::filesystem::path real = std::filesystem::weakly_canonical(joined, ec);
  if (ec) return refuse();
  auto [r, f] = std::mismatch(realRoot.begin(), realRoot.end(), real.begin(), real.end());
  // A trailing empty element (a root written with a final slash) matches anything.
  if (r != realRoot.end() && !(std::next(r) == realRoot.end() && r->empty())) return refuse();
  full = joined.lexically_normal().string();
  return true;
}

}  // namespace bv
