#include "platform/content/DocumentMemo.h"

namespace bv {

DocumentMemo::Document DocumentMemo::Find(const std::string& file, const std::string& text) const {
  std::lock_guard lock(mutex_);
  auto it = entries_.find(file);
  return it != entries_.end() && it->second.text == text ? it->second.document : nullptr;
}

void DocumentMemo::Keep(const std::string& file, std::string text, Document document) {
  std::lock_guard lock(mutex_);
  entries_[file] = {std::move(text), std::move(document)};
}

void DocumentMemo::Clear() {
  std::lock_guard lock(mutex_);
  entries_.clear();
}

}  // namespace bv
