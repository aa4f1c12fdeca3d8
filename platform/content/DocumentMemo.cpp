#include "platform/content/DocumentMemo.h"

#include "platform/content/JsonFile.h"

namespace bv {

DocumentMemo::Document DocumentMemo::Parse(const std::string& file, std::string text, std::string& error) {
  {
    std::lock_guard lock(mutex_);
    if (auto it = entries_.find(file); it != entries_.end() && it->second.text == text) return it->second.document;
  }
  // Parsed outside the lock: the main thread may ask for another file meanwhile.
  auto document = std::make_shared<nlohmann::json>();
  if (!JsonFile::Parse(text, *document, error)) return nullptr;
  std::lock_guard lock(mutex_);
  entries_[file] = {std::move(text), document};
  return document;
}

void DocumentMemo::Clear() {
  std::lock_guard lock(mutex_);
  entries_.clear();
}

}  // namespace bv
