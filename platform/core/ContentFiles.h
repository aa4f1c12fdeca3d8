#pragma once
// Every read of a content file goes through here: prefabs, scenes, level maps, sprites, animation
// files, audio clips, fonts and the configuration files. A content root is one of two kinds:
//
// - a folder ("/usr/share/brenvolt/content", the source tree's content/): files are read by
//   JsonInput::ReadFile, so only regular files under a size limit, and ContentPath keeps every
//   path inside the folder, after ".." and symlinks;
// - SDL's packaged assets, written "packaged:" (an Android package's assets, read through
//   SDL_RWops). "packaged:DIR" reads the same way from DIR instead, which stands in for a package
//   on a desktop (tests, or to try a tree as a phone would see it).
//
// A root and a path give a file locator (Resolve); a locator is what Read, IsFile and List take,
// and what error messages quote. For a folder root a locator is a plain file path. Safe on any
// thread.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/JsonInput.h"

namespace bv {

class ContentFiles {
 public:
  static constexpr std::string_view kPackagedPrefix = "packaged:";
  using ReadResult = JsonInput::ReadResult;

  // The packaged back end, installed by the SDL back end when the program starts (the core is
  // built without SDL: the thread-sanitizer build has none). A program without it reads packaged
  // roots as refused.
  struct PackagedReader {
    ReadResult (*read)(const std::string& name, std::string& bytes, std::string& error, size_t maxBytes);
    bool (*exists)(const std::string& name);
  };
  static void InstallPackagedReader(PackagedReader reader);

  static bool IsPackaged(std::string_view locator);
  // root/path as a locator when the path stays inside the root; false with why ("'../x' is not
  // inside the content folder") otherwise. Nothing is read: a missing file resolves.
  static bool Resolve(std::string_view root, std::string_view path, std::string& file, std::string* why = nullptr);
  // Missing: no such file. Refused: not a regular file, larger than maxBytes, or unreadable.
  static ReadResult Read(const std::string& file, std::string& bytes, std::string& error,
                         size_t maxBytes = JsonInput::kMaxFileBytes);
  // A file's bytes, read-only, for as long as the object lives. From a folder root the file is
  // mapped, so only the pages a reader touches are resident (a font's glyph tables are megabytes;
  // a game's text touches a few of them); from a package it is read whole. Trap: a mapped file
  // truncated by another program while mapped faults on access, so map only files that are
  // installed, not written (fonts, not saves).
  class Mapped {
   public:
    Mapped() = default;
    ~Mapped();
    Mapped(Mapped&& other) noexcept;
    Mapped& operator=(Mapped&& other) noexcept;
    Mapped(const Mapped&) = delete;
    Mapped& operator=(const Mapped&) = delete;
    const char* data() const { return map_ ? static_cast<const char*>(map_) : read_.data(); }
    size_t size() const { return map_ ? mapSize_ : read_.size(); }
    bool empty() const { return size() == 0; }
    void reset();

   private:
    friend class ContentFiles;
    void* map_ = nullptr;
    size_t mapSize_ = 0;
    std::string read_;
  };
  // As Read, into a mapping; a folder file that cannot be mapped is read instead.
  static ReadResult Map(const std::string& file, Mapped& bytes, std::string& error,
                        size_t maxBytes = JsonInput::kMaxFileBytes);
  static bool IsFile(const std::string& file);
  // Names of the regular files in a folder, unsorted. A package cannot be listed: always empty
  // there, so whatever ships in one is named by a file (scenes/build.json).
  static std::vector<std::string> List(const std::string& folder);
  // The last element of the root's folder ("content"), for messages; "" when there is none.
  static std::string RootName(std::string_view root);
};

}  // namespace bv
