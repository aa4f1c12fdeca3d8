#pragma once
// One asynchronous load: its status, and once finished either the parsed JSON document or the
// reason it failed. Read and written on the main thread only; the worker fills a private job that
// AssetLoader copies in when it delivers the completion.
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

namespace bv {

enum class AssetStatus { Pending, Succeeded, Failed };

class AssetHandle {
 public:
  explicit AssetHandle(std::string path) : path_(std::move(path)) {}

  const std::string& path() const { return path_; }  // as requested, relative to the content root
  AssetStatus status() const { return status_; }
  bool done() const { return status_ != AssetStatus::Pending; }
  bool succeeded() const { return status_ == AssetStatus::Succeeded; }
  const std::string& error() const { return error_; }
  // Null until the load succeeds. The document may be shared with other loads of the same text
  // (see DocumentMemo), so it is never changed in place.
  const nlohmann::json& document() const { return document_ ? *document_ : kNoDocument; }
  const std::shared_ptr<const nlohmann::json>& sharedDocument() const { return document_; }

  // For whoever turns the document into an asset after it arrives (a prefab, a level) and finds
  // it unusable: the load then counts as failed for everyone who looks at the handle.
  void Fail(std::string error) {
    status_ = AssetStatus::Failed;
    error_ = std::move(error);
  }

 private:
  friend class AssetLoader;
  std::string path_;
  AssetStatus status_ = AssetStatus::Pending;
  std::string error_;
  std::shared_ptr<const nlohmann::json> document_;
  inline static const nlohmann::json kNoDocument;
};

}  // namespace bv
