/*
 * Gives each instance its own directory under the system's temporary directory, named from the
 * process id and a counter so that tests running side by side share no files, and forbids copying
 * because a second owner would delete the same tree.
 */
#pragma once
// A throw-away content folder named "content" (so messages read "content/scenes/..."), removed
// when the test ends.
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>

namespace bv::test {

class TempContent {
 public:
  TempContent() {
    static std::atomic<int> counter{0};
    base_ = std::filesystem::temp_directory_path() /
            ("brenvolt-content-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    root_ = base_ / "content";
    std::filesystem::create_directories(root_ / "scenes");
    std::filesystem::create_directories(root_ / "prefabs");
  }
  ~TempContent() {
    // With the error_code overload a failed removal does not throw, which out of a destructor
    // would end the program.
    std::error_code ec;
    std::filesystem::remove_all(base_, ec);
  }
  TempContent(const TempContent&) = delete;
  TempContent& operator=(const TempContent&) = delete;

  std::string root() const { return root_.string(); }
  void Write(const std::string& relative, const std::string& text) const {
    auto path = root_ / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
  }
  void Remove(const std::string& relative) const { std::filesystem::remove(root_ / relative); }

 private:
  std::filesystem::path base_, root_;
};

}  // namespace bv::test
