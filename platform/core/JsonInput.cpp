#include "platform/core/JsonInput.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace bv {
namespace {

// A SAX handler that only counts nesting, and stops the parse beyond the limit. Syntax errors
// are left to the parse that builds the tree, which words them.
struct DepthCheck {
  using json = nlohmann::json;
  int depth = 0;
  bool tooDeep = false;
  bool Open() {
    tooDeep = ++depth > JsonInput::kMaxDepth;
    return !tooDeep;
  }
  bool null() { return true; }
  bool boolean(bool) { return true; }
  bool number_integer(json::number_integer_t) { return true; }
  bool number_unsigned(json::number_unsigned_t) { return true; }
  bool number_float(json::number_float_t, const json::string_t&) { return true; }
  bool string(json::string_t&) { return true; }
  bool binary(json::binary_t&) { return true; }
  bool start_object(std::size_t) { return Open(); }
  bool key(json::string_t&) { return true; }
  bool end_object() { return --depth, true; }
  bool start_array(std::size_t) { return Open(); }
  bool end_array() { return --depth, true; }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) { return false; }
};

// Closes the descriptor on every path out.
struct FileDescriptor {
  int fd = -1;
  ~FileDescriptor() {
    if (fd >= 0) ::close(fd);
  }
};

// Writes v into out until out holds budget characters; false once the budget is spent.
bool AppendExcerpt(const nlohmann::json& v, std::string& out, size_t budget) {
  if (out.size() >= budget) return false;
  if (v.is_object() || v.is_array()) {
    const bool object = v.is_object();
    out += object ? '{' : '[';
    bool first = true;
    for (auto it = v.begin(); it != v.end(); ++it) {
      if (!first) out += ',';
      first = false;
      if (object) {
        if (!AppendExcerpt(nlohmann::json(it.key()), out, budget)) return false;
        out += ':';
      }
      if (!AppendExcerpt(*it, out, budget)) return false;
    }
    out += object ? '}' : ']';
    return out.size() <= budget;
  }
  if (v.is_string()) {
    // Cut a long string before dumping it, so a megabyte of text is never copied.
    const auto& s = v.get_ref<const std::string&>();
    if (s.size() > budget) {
      out += nlohmann::json(s.substr(0, budget)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
      return false;
    }
  }
  out += v.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  return out.size() <= budget;
}

}  // namespace

JsonInput::ReadResult JsonInput::ReadFile(const std::string& path, std::string& text, std::string& error,
                                          size_t maxBytes) {
  // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer.
  FileDescriptor f{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
  if (f.fd < 0) {
    const int e = errno;
    if (e == ENOENT || e == ENOTDIR) {
      error = "file not found";
      return ReadResult::Missing;
    }
    error = std::string("cannot open the file (") + std::strerror(e) + ")";
    return ReadResult::Refused;
  }
  struct stat st {};
  if (::fstat(f.fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    error = S_ISDIR(st.st_mode) ? "is a folder, not a file" : "not a regular file";
    return ReadResult::Refused;
  }
  if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
    error = "the file is larger than " + std::to_string(maxBytes >> 20) + " MiB";
    return ReadResult::Refused;
  }
  // The size may change under us: read at most one byte past the limit to notice.
  std::string buffer(static_cast<size_t>(st.st_size) + 1, '\0');
  size_t got = 0;
  while (got < buffer.size()) {
    const ssize_t n = ::read(f.fd, buffer.data() + got, buffer.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = std::string("cannot read the file (") + std::strerror(errno) + ")";
      return ReadResult::Refused;
    }
    if (n == 0) break;
    got += static_cast<size_t>(n);
    if (got > maxBytes) {
      error = "the file is larger than " + std::to_string(maxBytes >> 20) + " MiB";
      return ReadResult::Refused;
    }
    if (got == buffer.size()) buffer.resize(std::min(buffer.size() * 2, maxBytes + 1));
  }
  buffer.resize(got);
  text = std::move(buffer);
  return ReadResult::Ok;
}

bool JsonInput::Parse(std::string_view text, nlohmann::json& out, std::string& error, bool allowComments) {
  // Depth first, in a pass that builds nothing and stops at the limit; the tree is then built by
  // nlohmann's own parser, which is iterative. (Its callback parser could refuse depth in one
  // pass, but it rescans the enclosing list after every object: quadratic in a long list.)
  DepthCheck depth;
  nlohmann::json::sax_parse(text, &depth, nlohmann::json::input_format_t::json, /*strict=*/true, allowComments);
  if (depth.tooDeep) {
    error = "nesting deeper than " + std::to_string(kMaxDepth) + " levels of objects and lists";
    out = nullptr;
    return false;
  }
  try {
    out = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/true, allowComments);
    return true;
  } catch (const nlohmann::json::exception& e) {
    std::string what = e.what();
    // "[json.exception.parse_error.101] parse error at line 3, column 5: ..." -> drop the tag
    if (auto pos = what.find("] "); pos != std::string::npos) what = what.substr(pos + 2);
    // The message quotes the token it stopped in ("last read: '...'"), which can be the rest of
    // the file.
    if (what.size() > 160) what = what.substr(0, 157) + "...";
    error = what;
  }
  out = nullptr;
  return false;
}

std::string JsonInput::Excerpt(const nlohmann::json& value) {
  std::string out;
  if (!AppendExcerpt(value, out, kExcerptChars) || out.size() > kExcerptChars) {
    out.resize(std::min(out.size(), kExcerptChars));
    out += "...";
  }
  return out;
}

}  // namespace bv
