#include "platform/core/JsonInput.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace bv {
namespace {

// nlohmann's own tree builder, with the nesting counted on the way: beyond the limit the parse
// stops before the deeper value is made. One pass over the text, so the tree and the refusal come
// from the same reading and the first fault in the text (too deep, or malformed) is the one told.
// Syntax errors reach the builder, which throws them worded as nlohmann::json::parse would.
class DepthLimitedBuilder {
 public:
  using json = nlohmann::json;
  explicit DepthLimitedBuilder(json& out) : dom_(out, /*allow_exceptions=*/true) {}
  bool tooDeep() const { return tooDeep_; }

  bool null() { return dom_.null(); }
  bool boolean(bool v) { return dom_.boolean(v); }
  bool number_integer(json::number_integer_t v) { return dom_.number_integer(v); }
  bool number_unsigned(json::number_unsigned_t v) { return dom_.number_unsigned(v); }
  bool number_float(json::number_float_t v, const json::string_t& text) { return dom_.number_float(v, text); }
  bool string(json::string_t& v) { return dom_.string(v); }
  bool binary(json::binary_t& v) { return dom_.binary(v); }
  bool start_object(std::size_t n) { return Open() && dom_.start_object(n); }
  bool key(json::string_t& k) { return dom_.key(k); }
  bool end_object() { return --depth_, dom_.end_object(); }
  bool start_array(std::size_t n) { return Open() && dom_.start_array(n); }
  bool end_array() { return --depth_, dom_.end_array(); }
  template <class Exception>
  bool parse_error(std::size_t at, const std::string& token, const Exception& e) {
    return dom_.parse_error(at, token, e);
  }

 private:
  bool Open() {
    tooDeep_ = ++depth_ > JsonInput::kMaxDepth;
    return !tooDeep_;
  }
  nlohmann::detail::json_sax_dom_parser<json> dom_;
  int depth_ = 0;
  bool tooDeep_ = false;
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
  // The tree is built by a SAX handler rather than nlohmann's callback parser, which could refuse
  // depth as well but rescans the enclosing list after every object: quadratic in a long list.
  try {
    nlohmann::json tree;
    DepthLimitedBuilder builder(tree);
    nlohmann::json::sax_parse(text, &builder, nlohmann::json::input_format_t::json, /*strict=*/true, allowComments);
    if (builder.tooDeep()) {
      error = "nesting deeper than " + std::to_string(kMaxDepth) + " levels of objects and lists";
      out = nullptr;
      return false;
    }
    out = std::move(tree);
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
