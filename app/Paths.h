#pragma once
// Where the content and the save directory live.
#include <string>

namespace bv::app {

// The content tree: the given folder (or "packaged:" for SDL's packaged assets, see
// ContentFiles), else "content" beside the executable (or one level up, or share/brenvolt/content
// of the prefix it is installed in), else the source tree's. Empty when none is a readable folder.
std::string FindContentRoot(const std::string& requested, const std::string& executablePath);
// $XDG_DATA_HOME/brenvolt, else ~/.local/share/brenvolt, else ./brenvolt-save.
std::string DefaultSaveDir();
// $XDG_CACHE_HOME/brenvolt, else ~/.cache/brenvolt; empty when neither is known.
std::string DefaultCacheDir();

}  // namespace bv::app
