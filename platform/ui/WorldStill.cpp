/*
 * Draws the world frame held by UiSystem as a tinted graphic, asking the system for its texture at
 * draw time.
 */
#include "platform/ui/WorldStill.h"

#include "platform/core/World.h"
#include "platform/ui/UiSystem.h"

namespace bv {

BV_DEFINE_COMPONENT(WorldStill)

void WorldStill::Describe(TypeBuilder<WorldStill>& t) { t.Inherit<Graphic>(); }

void WorldStill::Draw(UiDrawContext& context, const ScreenRect& rect, float groupAlpha) {
  UiSystem* ui = world().Service<UiSystem>();
  if (!ui || !ui->holdingWorldStill()) return;
  Color c = DrawColor(groupAlpha);
  // Checked before the texture is requested, so an invisible still causes no upload.
  if (!(c.a > 0)) return;
  if (TextureId t = ui->WorldStillTexture(context.backend)) {
    DrawOptions options;
    options.color = c;
    context.backend.DrawTexture(t, rect, options);
  }
}

}  // namespace bv
