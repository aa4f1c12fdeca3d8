#include "game/skins/PlayerSkins.h"

#include <filesystem>

#include "platform/content/ContentLibrary.h"
#include "platform/content/JsonFile.h"
#include "platform/core/ContentFiles.h"
#include "platform/core/ContentMemo.h"
#include "platform/render/SpriteLibrary.h"

namespace bv {

namespace {

// Binds the catalogue's values through the ordinary setting readers, so a sprite or a number is
// checked exactly as in a scene, while every message names the catalogue file and the place in
// it ("content/skins/PlayerSkins.json: playerOutfits/#3/price: expected an integer, found string").
// The messages go on to the context of the setting that named the file, which adds its own place.
class CatalogueContext : public BindContext {
 public:
  CatalogueContext(BindContext& outer, std::string file) : outer_(outer), file_(std::move(file)) {}

  void At(std::string place) { place_ = std::move(place); }
  SceneObject* ResolveObject(const nlohmann::json&) override {
    Error("the outfit catalogue cannot refer to scene objects");
    return nullptr;
  }
  void Error(const std::string& message) override {
    failed_ = true;
    outer_.Error(file_ + (place_.empty() ? "" : ": " + place_) + ": " + message);
  }
  World& world() override { return outer_.world(); }
  const std::string& contentRoot() const override { return outer_.contentRoot(); }
  bool failed() const { return failed_; }

 private:
  BindContext& outer_;
  std::string file_;
  std::string place_;
  bool failed_ = false;
};

// How messages name a content file: the content folder's own name first, as the loader does.
std::string Display(const std::string& root, const std::string& path) {
  std::filesystem::path p = std::filesystem::path(root).lexically_normal();
  if (p.filename().empty()) p = p.parent_path();
  std::string name = p.filename().string();
  if (name.empty() || name == "." || name == "..") name = "content";
  return name + "/" + path;
}

std::string Item(const std::string& place, size_t index) { return place + "/#" + std::to_string(index); }

bool ReadSprite(SpriteHandle& out, const nlohmann::json& j, CatalogueContext& ctx) {
  if (j.is_null()) {
    ctx.Error("an outfit sprite cannot be null");
    return false;
  }
  return FieldCodec<SpriteHandle>::Read(out, j, ctx);
}

bool ReadOutfit(PlayerOutfits& out, const nlohmann::json& j, const std::string& place, CatalogueContext& ctx) {
  ctx.At(place);
  if (!j.is_object()) {
    ctx.Error(std::string("expected an outfit object, found ") + j.type_name());
    return false;
  }
  bool ok = true;
  for (const char* key : {"_playerBodyparts", "price", "head"})
    if (!j.contains(key)) {
      ctx.Error(std::string("an outfit needs \"") + key + "\"");
      ok = false;
    }
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& key = it.key();
    const std::string at = place + "/" + key;
    ctx.At(at);
    if (key == "_playerBodyparts") {
      if (!it->is_array() || it->empty()) {
        ctx.Error("expected a list of body-part sprites");
        ok = false;
        continue;
      }
      out._playerBodyparts.resize(it->size());
      for (size_t i = 0; i < it->size(); ++i) {
        ctx.At(Item(at, i));
        ok = ReadSprite(out._playerBodyparts[i], (*it)[i], ctx) && ok;
      }
    } else if (key == "price") {
      if (FieldCodec<int>::Read(out.price, *it, ctx) && out.price < 0) {
        ctx.Error("a price is 0 coins or more");
        ok = false;
      }
    } else if (key == "head") {
      ok = ReadSprite(out.head, *it, ctx) && ok;
    } else {
      ctx.Error("unknown outfit key '" + key + "'");
      ok = false;
    }
  }
  return ok && !ctx.failed();
}

}  // namespace

PlayerSkinsHandle PlayerSkins::Load(const std::string& path, BindContext& ctx) {
  std::string normal;
  if (!ContentLibrary::Normalize(path, normal)) {
    ctx.Error("outfit catalogue '" + path + "' is not a path inside the content folder");
    return nullptr;
  }
  nlohmann::json document;
  std::string message;
  std::string full;
  if (!ContentFiles::Resolve(ctx.contentRoot(), normal, full)) {
    ctx.Error("outfit catalogue '" + path + "' is not a path inside the content folder");
    return nullptr;
  }
  // Several components name the catalogue: the world's content library parses it once.
  auto* library = ctx.world().Service<ContentLibrary>();
  if (library && library->root() == ctx.contentRoot()) {
    std::shared_ptr<const nlohmann::json> parsed = library->Document(full, message);
    if (!parsed) {
      ctx.Error("outfit catalogue " + Display(ctx.contentRoot(), normal) + ": " + message);
      return nullptr;
    }
    // The catalogue made from this very document (the library gives the same one while the file's
    // text is unchanged) with sprites of this sprite library: a Game scene names it three times a
    // load, and each outfit is a dozen sprites.
    struct Made {
      std::shared_ptr<const nlohmann::json> document;
      uint64_t sprites;  // SpriteLibrary::id(), 0 for none
      PlayerSkinsHandle skins;
    };
    ContentMemo* memo = ctx.memo();
    const SpriteLibrary* spriteLibrary = ctx.world().Service<SpriteLibrary>();
    const uint64_t sprites = spriteLibrary ? spriteLibrary->id() : 0;
    if (auto made = memo ? memo->Find<Made>(full) : nullptr;
        made && made->document == parsed && made->sprites == sprites)
      return made->skins;
    PlayerSkinsHandle skins = FromDocument(normal, *parsed, ctx);
    if (skins && memo) memo->Keep(full, std::make_shared<const Made>(Made{parsed, sprites, skins}));
    return skins;
  }
  if (JsonFile::Read(full, document, message) != JsonFile::Result::Ok) {
    ctx.Error("outfit catalogue " + Display(ctx.contentRoot(), normal) + ": " + message);
    return nullptr;
  }
  return FromDocument(normal, document, ctx);
}

PlayerSkinsHandle PlayerSkins::FromDocument(const std::string& path, const nlohmann::json& document, BindContext& ctx) {
  CatalogueContext at(ctx, Display(ctx.contentRoot(), path));
  if (!document.is_object()) {
    at.Error(std::string("expected an object with \"playerOutfits\", found ") + document.type_name());
    return nullptr;
  }
  for (auto it = document.begin(); it != document.end(); ++it)
    if (it.key() != "playerOutfits") at.Error("unknown catalogue key '" + it.key() + "'");
  auto list = document.find("playerOutfits");
  if (list == document.end() || !list->is_array() || list->empty()) {
    at.Error("\"playerOutfits\" must list at least one outfit (outfit 0 is everyone's)");
    return nullptr;
  }
  auto skins = std::make_shared<PlayerSkins>();
  skins->path_ = path;
  skins->playerOutfits.resize(list->size());
  for (size_t i = 0; i < list->size(); ++i) {
    PlayerOutfits& outfit = skins->playerOutfits[i];
    const std::string place = Item("playerOutfits", i);
    if (!ReadOutfit(outfit, (*list)[i], place, at)) continue;
    // Every outfit dresses the same figures, so each is a full set of the same parts.
    const size_t parts = skins->playerOutfits[0]._playerBodyparts.size();
    if (i > 0 && parts > 0 && outfit._playerBodyparts.size() != parts) {
      at.At(place + "/_playerBodyparts");
      at.Error(std::to_string(outfit._playerBodyparts.size()) + " body-part sprites, but outfit 0 has " +
               std::to_string(parts));
    }
  }
  if (at.failed()) return nullptr;
  return skins;
}

bool FieldCodec<PlayerSkinsHandle>::Read(PlayerSkinsHandle& out, const nlohmann::json& j, BindContext& ctx) {
  if (j.is_null()) {
    out.reset();
    return true;
  }
  if (!detail::Expect(j.is_string(), ctx, "an outfit catalogue path", j)) return false;
  PlayerSkinsHandle skins = PlayerSkins::Load(j.get<std::string>(), ctx);
  if (!skins) return false;
  out = std::move(skins);
  return true;
}

nlohmann::json FieldCodec<PlayerSkinsHandle>::Write(const PlayerSkinsHandle& v) {
  return v && !v->path().empty() ? nlohmann::json(v->path()) : nlohmann::json();
}

}  // namespace bv
