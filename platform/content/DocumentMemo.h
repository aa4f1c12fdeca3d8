#pragma once
// The JSON documents of files read before, each with the text it was parsed from: a file read
// again with the same text gives the same document, shared and unparsed. A level map is read on
// every attempt; its text rarely changes while the game runs, and a document compares and frees
// far slower than its text compares. Kept by the long-lived ContentLibrary and used by the
// asynchronous loader's worker as well as the main thread, hence the lock. One entry a file: a
// changed text replaces it.
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>

namespace bv {

class DocumentMemo {
 public:
  using Document = std::shared_ptr<const nlohmann::json>;

  // The document last kept for file when it was parsed from exactly this text; else text parsed
  // and kept for file. Null when it does not parse, with *error saying why.
  Document Parse(const std::string& file, std::string text, std::string& error);
  void Clear();

 private:
  struct Entry {
    std::string text;
    Document document;
  };
  mutable std::mutex mutex_;
  std::map<std::string, Entry, std::less<>> entries_;
};

}  // namespace bv
