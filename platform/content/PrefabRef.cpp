/*
 * Turns a setting's JSON into a prefab reference, loading the tree through whichever content
 * library the bind context or, failing that, its world supplies.
 */
#include "platform/content/PrefabRef.h"

#include "platform/content/ContentBindContext.h"
#include "platform/content/ContentLibrary.h"

namespace bv {

bool PrefabRef::ReadSetting(PrefabRef& out, const nlohmann::json& j, BindContext& ctx) {
  if (j.is_null()) {
    out = PrefabRef();
    return true;
  }
  if (!j.is_string()) {
    ctx.Error(std::string("expected a prefab path, found ") + j.type_name());
    return false;
  }
  ContentLibrary* library = nullptr;
  if (auto* content = dynamic_cast<ContentBindContext*>(&ctx)) library = &content->library();
  if (!library) library = ctx.world().Service<ContentLibrary>();
  if (!library) {
    ctx.Error("no content library to load prefab '" + j.get<std::string>() + "'");
    return false;
  }
  std::string error;
  PrefabRef ref = library->LoadPrefab(j.get<std::string>(), &error);
  if (!ref) {
    ctx.Error(error);
    return false;
  }
  // Assigned only on success, so a failure above leaves the reference the caller already had.
  out = std::move(ref);
  return true;
}

}  // namespace bv
