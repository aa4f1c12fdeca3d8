#pragma once
// A desktop window (1280x720 points by default, resizable, high-density aware). The renderer is
// whatever SDL picks first, an accelerated one where there is one, with the software renderer as
// the fallback; SDL_RENDER_DRIVER and SDL_FRAMEBUFFER_ACCELERATION in the environment steer it
// as SDL documents. Sizes are output pixels: on a high-density screen more than the window's
// points (pixelDensity()). Needs SDL's video subsystem, which the back end starts and stops.
#include <memory>
#include <string>

#include "platform/render/backend/SdlRenderBackend.h"

struct SDL_Window;

namespace bv {

struct WindowOptions {
  std::string title = "Brenvolt";
  int width = 1280, height = 720;  // points
  bool vsync = true;
  bool fullscreen = false;
};

class WindowBackend final : public SdlRenderBackend {
 public:
  // nullptr with *error when there is no display or no renderer works.
  static std::unique_ptr<WindowBackend> Create(const WindowOptions& options = {}, std::string* error = nullptr);
  ~WindowBackend() override;

  int width() const override;
  int height() const override;
  void Clear(Color color) override;  // starts a frame
  void Present() override;
  // A window's back buffer is undefined once presented, so a request made between frames is
  // written when the next frame is presented (true means "will be written"); a request while a
  // frame is being drawn writes that frame at once.
  bool SaveScreenshot(const std::string& path) override;

  // Desktop fullscreen and back (the app binds it to F11).
  void ToggleFullscreen();
  bool fullscreen() const { return fullscreen_; }
  // Output pixels per window point (2 on a typical high-density screen); pointer positions
  // arrive in points.
  float pixelDensity() const;
  // Lets go of a GPU renderer's context on the calling thread, so that another thread draws from
  // now on (the app opens its window on a thread of its own); SDL makes it current again there
  // on the first draw. Nothing for the software renderer.
  void ReleaseContext();
  // SDL's id of the window, to match window events.
  uint32_t windowId() const;
  // The SDL renderer in use ("opengl", "software", ...), for the log.
  const std::string& rendererName() const { return rendererName_; }

 private:
  WindowBackend() = default;
  SDL_Window* window_ = nullptr;
  bool videoStarted_ = false;
  bool fullscreen_ = false;
  bool frameDrawn_ = false;  // cleared since the last Present
  std::string pendingScreenshot_;
  std::string rendererName_;
};

}  // namespace bv
