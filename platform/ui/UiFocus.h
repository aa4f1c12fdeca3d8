#pragma once
// Keyboard and game pad use of the interface: one button at a time has the focus, the direction
// keys, the d-pad or the left stick move it to the nearest button that way, "Submit" clicks it and
// "Cancel" clicks the button marked `cancel` (a panel's close or resume button). A world system
// added after UiSystem, in the input phase; give it the renderer to draw the focus frame.
//
// Which buttons take the focus: active and interactable, with an onClick list, not marked
// `focusable: false` (the in-level HUD: there the same keys play), and on top where they stand
// (a pointer at their centre would press them), so a panel over a veil keeps the focus to itself.
// Hold buttons (onPress/onRelease only) never take it.
//
// The focus shows only once the keys are in use: the first direction or submit press after a
// pointer shows it where it is and does nothing else. A pause press shows it too (the player asked
// for a menu). A pointer down hides it again. A panel that opens takes the focus to its first
// button, veiled or not; when it closes the focus goes back to the button that had it (the one
// that opened it).
// A submit in the first kSettleSeconds of a panel is ignored, so a jump pressed as the level ends
// never clicks the panel that just came up. While the focus is hidden and no menu key is pressed
// this does no work at all.
#include <array>
#include <cstdint>
#include <vector>

#include "platform/core/Liveness.h"
#include "platform/core/Vector.h"
#include "platform/core/WorldSystem.h"

namespace bv {

class Button;
class Canvas;
class Renderer;
class UiSystem;

class UiFocus final : public WorldSystem {
 public:
  // The pointer id of the presses a submit or cancel makes.
  static constexpr int kPointerId = -2000;
  // How far the stick must lean to move the focus, and come back before it moves it again.
  static constexpr float kStickPress = 0.5f;
  static constexpr float kStickRelease = 0.3f;
  static constexpr double kSettleSeconds = 0.25;

  UiFocus();
  ~UiFocus() override;
  UiFocus(const UiFocus&) = delete;
  UiFocus& operator=(const UiFocus&) = delete;

  // Registers the focus frame with the renderer's overlay hook, after the interface's own
  // drawing (nullptr: none). The renderer must outlive this system or be replaced first.
  void setRenderer(Renderer* renderer);

  void OnInput(World& world) override;
  void OnSceneUnloaded(World& world) override;

  Button* focused() const { return focused_.get(); }
  bool visible() const { return visible_ && focused_; }
  // A cancel press clicked a button this frame: the same key must not also act on the game
  // (Escape both closes the pause panel and would open it again).
  bool cancelTakenThisFrame() const { return cancelTaken_; }

 private:
  void Collect(World& world, UiSystem& ui);
  bool IsCandidate(const Button* b) const;
  Button* Nearest(Vector2 direction) const;
  void Click(Button& button);
  void DrawFrame(class RenderBackend& backend);

  Renderer* renderer_ = nullptr;
  int overlayId_ = 0;
  std::vector<Canvas*> canvases_;
  std::vector<Button*> candidates_;  // this frame's, topmost canvas first
  std::vector<Button*> previous_;    // the last collected before them (compared, never used)
  Ref<Button> focused_;
  std::array<Ref<Button>, 4> history_;  // buttons that lost the focus to a panel, latest last
  double settledAt_ = 0;                // unscaled time from which a submit counts
  bool visible_ = false;
  bool cancelTaken_ = false;
  Vector2 stick_;  // last frame's leaning past kStickPress: -1, 0 or +1 per axis
};

}  // namespace bv
