/*
 * Sends each content request down one of two paths, chosen by whether the locator starts with the
 * packaged prefix: plain file system calls, or the two function pointers of the installed back
 * end. Resolve joins root and path into a locator that keeps the prefix, so Read, Map and IsFile
 * can choose again from the string alone. Until a back end is installed, packaged reads are
 * refused and packaged files do not exist.
 */
#include "platform/core/ContentFiles.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <system_error>
#include <utility>

#include "platform/core/ContentPath.h"

namespace bv {
namespace {

// Set once, before any content is read (a static initialiser of the back end); read from the
// loader's worker as well, hence atomic.
std::atomic<ContentFiles::ReadResult (*)(const std::string&, std::string&, std::string&, size_t)> g_read{nullptr};
std::atomic<bool (*)(const std::string&)> g_exists{nullptr};

// Call only after IsPackaged said yes: the prefix is cut by length, unchecked, and substr throws
// on a shorter string.
std::string_view PackagedName(std::string_view locator) { return locator.substr(ContentFiles::kPackagedPrefix.size()); }

}  // namespace

void ContentFiles::InstallPackagedReader(PackagedReader reader) {
  g_read = reader.read;
  g_exists = reader.exists;
}

bool ContentFiles::IsPackaged(std::string_view locator) { return locator.starts_with(kPackagedPrefix); }

bool ContentFiles::Resolve(std::string_view root, std::string_view path, std::string& file, std::string* why) {
  if (!IsPackaged(root)) return ContentPath::Resolve(root, path, file, why);
  // A package has no symlinks and no "..": the lexical form is the whole check.
  std::string rel;
  if (!ContentPath::Normalize(path, rel)) {
    if (why) *why = "'" + std::string(path) + "' is not inside the content folder";
    return false;
  }
  // Trailing slashes go, but a lone "/" stays, so an absolute root is not turned into a relative
  // one. With path "a.json", "packaged:" gives "packaged:a.json", "packaged:/" gives
  // "packaged:/a.json" and "packaged:dir//" gives "packaged:dir/a.json".
  std::string base(PackagedName(root));
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  file = std::string(kPackagedPrefix) + (base.empty() ? rel : base == "/" ? "/" + rel : base + "/" + rel);
  return true;
}

ContentFiles::ReadResult ContentFiles::Read(const std::string& file, std::string& bytes, std::string& error,
                                            size_t maxBytes) {
  if (!IsPackaged(file)) return JsonInput::ReadFile(file, bytes, error, maxBytes);
  auto read = g_read.load();
  if (!read) {
    error = "packaged assets cannot be read by this program";
    return ReadResult::Refused;
  }
  return read(std::string(PackagedName(file)), bytes, error, maxBytes);
}

ContentFiles::Mapped::~Mapped() { reset(); }

// The source is left with a null map_, so only one object ever unmaps the region.
ContentFiles::Mapped::Mapped(Mapped&& other) noexcept
    : map_(std::exchange(other.map_, nullptr)),
      mapSize_(std::exchange(other.mapSize_, 0)),
      read_(std::move(other.read_)) {}

ContentFiles::Mapped& ContentFiles::Mapped::operator=(Mapped&& other) noexcept {
  // Without this test a self-move would unmap the very bytes it is meant to keep.
  if (this != &other) {
    reset();
    map_ = std::exchange(other.map_, nullptr);
    mapSize_ = std::exchange(other.mapSize_, 0);
    read_ = std::move(other.read_);
  }
  return *this;
}

void ContentFiles::Mapped::reset() {
  if (map_) ::munmap(map_, mapSize_);
  map_ = nullptr;
  mapSize_ = 0;
  read_.clear();
  read_.shrink_to_fit();
}

ContentFiles::ReadResult ContentFiles::Map(const std::string& file, Mapped& bytes, std::string& error,
                                           size_t maxBytes) {
  bytes.reset();
  if (!IsPackaged(file)) {
    // O_NONBLOCK keeps the open from hanging on a FIFO without a writer; the regular-file test can
    // only come after the open.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat st {};
    // Zero length is excluded because mmap rejects it; an empty file goes to Read instead.
    if (fd >= 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0 &&
        static_cast<unsigned long long>(st.st_size) <= maxBytes) {
      void* map = ::mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
      ::close(fd);
      if (map != MAP_FAILED) {
        bytes.map_ = map;
        bytes.mapSize_ = static_cast<size_t>(st.st_size);
        return ReadResult::Ok;
      }
    } else if (fd >= 0) {
      ::close(fd);
    }
    // Missing, refused, empty or not mappable: the read says which, in its words.
  }
  return Read(file, bytes.read_, error, maxBytes);
}

bool ContentFiles::IsFile(const std::string& file) {
  if (IsPackaged(file)) {
    auto exists = g_exists.load();
    return exists && exists(std::string(PackagedName(file)));
  }
  std::error_code ec;
  return std::filesystem::is_regular_file(file, ec);
}

std::vector<std::string> ContentFiles::List(const std::string& folder) {
  std::vector<std::string> names;
  if (IsPackaged(folder)) return names;
  std::error_code ec;
  // With ec, a folder that cannot be opened yields an end iterator, so the result is an empty list
  // rather than an exception.
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
    if (entry.is_regular_file(ec)) names.push_back(entry.path().filename().string());
  return names;
}

std::string ContentFiles::RootName(std::string_view root) {
  std::filesystem::path p = std::filesystem::path(IsPackaged(root) ? PackagedName(root) : root).lexically_normal();
  // A trailing slash leaves no filename: "/srv/content/" steps up to "/srv/content" and gives
  // "content".
  if (!p.has_filename()) p = p.parent_path();
  return p.filename().string();
}

}  // namespace bv
