#include "platform/core/ContentPath.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace bv {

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
