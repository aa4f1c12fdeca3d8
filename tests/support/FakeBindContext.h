#pragma once
// A bind context for reading single settings in tests: no references resolve, errors are kept.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/core/TypeRegistry.h"

namespace bv::test {

class FakeBindContext : public BindContext {
 public:
  explicit FakeBindContext(World& world, std::string contentRoot = {}) : world_(world), root_(std::move(contentRoot)) {}
  SceneObject* ResolveObject(const nlohmann::json&) override { return nullptr; }
  void Error(const std::string& message) override { errors.push_back(message); }
  World& world() override { return world_; }
  const std::string& contentRoot() const override { return root_; }
  ContentMemo* memo() override { return memoStore; }
  std::vector<std::string> errors;
  ContentMemo* memoStore = nullptr;  // none: nothing is remembered between reads

 private:
  World& world_;
  std::string root_;
};

}  // namespace bv::test
