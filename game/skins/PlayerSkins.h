#pragma once
// The outfit catalogue: a data asset read from a content file (skins/PlayerSkins.json), shared
// and immutable once read. An outfit is known everywhere (stored flags, the stored selection,
// shop buttons, pickups) by its index in playerOutfits; index 0 is the outfit every player owns.
//
// Settings hold it as a PlayerSkinsHandle written as the file's path:
//   {"type": "ChangeSelectionChr", "settings": {"_playerSkins": "skins/PlayerSkins.json"}}
// The file format is in content/skins/README.md. A missing or malformed file, or one whose
// outfits are not complete sets, is a content error naming the file and the place in it.
//
// The world's content library parses the file once and keeps the catalogue made from it (with the
// world's sprite library), so every setting and every load that names the file shares one copy
// until the library's cache is cleared or the file's text changes.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/skins/PlayerOutfits.h"
#include "platform/core/Fields.h"

namespace bv {

class PlayerSkins;
using PlayerSkinsHandle = std::shared_ptr<const PlayerSkins>;

class PlayerSkins {
 public:
  std::vector<PlayerOutfits> playerOutfits;

  // The file as content named it ("skins/PlayerSkins.json"); empty for one built in code.
  const std::string& path() const { return path_; }
  bool Contains(int index) const { return index >= 0 && static_cast<size_t>(index) < playerOutfits.size(); }

  // Reads the file at path (relative to ctx's content root). nullptr when it cannot be used;
  // every problem has then gone to ctx.Error, one per call.
  static PlayerSkinsHandle Load(const std::string& path, BindContext& ctx);
  // The same for a document parsed elsewhere; path only names it in messages.
  static PlayerSkinsHandle FromDocument(const std::string& path, const nlohmann::json& document, BindContext& ctx);

 private:
  std::string path_;
};

template <>
struct FieldCodec<PlayerSkinsHandle> {
  static bool Read(PlayerSkinsHandle& out, const nlohmann::json& j, BindContext& ctx);
  static nlohmann::json Write(const PlayerSkinsHandle& v);
};

}  // namespace bv
