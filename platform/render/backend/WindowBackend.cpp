/*
 * Opens an SDL window with a renderer and draws frames into it through the SdlRenderBackend base.
 * Create builds the object step by step; when a step fails it returns nullptr and the destructor
 * undoes the steps already taken. A frame runs from Clear to Present, and frameDrawn_ marks that
 * span, so SaveScreenshot knows whether to write at once or leave the path for the next Present.
 */
#include "platform/render/backend/WindowBackend.h"

#include <SDL.h>

namespace bv {

std::unique_ptr<WindowBackend> WindowBackend::Create(const WindowOptions& options, std::string* error) {
  std::unique_ptr<WindowBackend> backend(new WindowBackend());
  // Reads SDL's error before the half-built backend is destroyed, as the clean-up's own SDL calls
  // could replace the message.
  auto fail = [&](const char* what) {
    if (error) *error = std::string(what) + ": " + SDL_GetError();
    return nullptr;
  };
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail("cannot start the video subsystem");
  backend->videoStarted_ = true;
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  backend->window_ =
      SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                       options.width > 0 ? options.width : 1280, options.height > 0 ? options.height : 720, flags);
  if (!backend->window_) return fail("cannot open a window");
  backend->fullscreen_ = options.fullscreen;
  // Flags 0 lets SDL take the first driver that works (accelerated ones come first, and
  // SDL_RENDER_DRIVER overrides the choice); the software renderer is the fallback.
  Uint32 vsync = options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
  SDL_Renderer* renderer = SDL_CreateRenderer(backend->window_, -1, vsync);
  if (!renderer) renderer = SDL_CreateRenderer(backend->window_, -1, SDL_RENDERER_SOFTWARE | vsync);
  if (!renderer) renderer = SDL_CreateRenderer(backend->window_, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer) return fail("no renderer works for the window");
  SDL_RendererInfo info;
  backend->rendererName_ = SDL_GetRendererInfo(renderer, &info) == 0 && info.name ? info.name : "unknown";
  backend->Attach(renderer);
  return backend;
}

WindowBackend::~WindowBackend() {
  // Textures go before their renderer and the renderer before its window; the null checks serve a
  // Create that stopped early.
  ReleaseTextures();
  if (renderer()) SDL_DestroyRenderer(renderer());
  if (window_) SDL_DestroyWindow(window_);
  if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

int WindowBackend::width() const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer(), &w, &h);
  return w;
}

int WindowBackend::height() const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer(), &w, &h);
  return h;
}

void WindowBackend::Clear(Color color) {
  frameDrawn_ = true;
  SdlRenderBackend::Clear(color);
}

void WindowBackend::Present() {
  if (!pendingScreenshot_.empty()) {
    // Calls the base directly: without a Clear since the last Present, the override would only
    // store the path again.
    SdlRenderBackend::SaveScreenshot(pendingScreenshot_);
    pendingScreenshot_.clear();
  }
  FlushClear();
  SDL_RenderPresent(renderer());
  frameDrawn_ = false;
  EndFrame();
}

bool WindowBackend::SaveScreenshot(const std::string& path) {
  if (frameDrawn_) return SdlRenderBackend::SaveScreenshot(path);
  pendingScreenshot_ = path;
  return true;
}

void WindowBackend::ToggleFullscreen() {
  bool next = !fullscreen_;
  // The flag changes only when SDL reports success (0), so after a failure the next call tries the
  // same switch again.
  if (SDL_SetWindowFullscreen(window_, next ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) fullscreen_ = next;
}

float WindowBackend::pixelDensity() const {
  int points = 0, h = 0;
  SDL_GetWindowSize(window_, &points, &h);
  // 2560 output pixels across 1280 points give 2; a width of 0 points gives 1 instead of a
  // division by zero.
  return points > 0 ? static_cast<float>(width()) / static_cast<float>(points) : 1.f;
}

void WindowBackend::ReleaseContext() {
  if (SDL_GL_GetCurrentContext()) SDL_GL_MakeCurrent(window_, nullptr);
}

uint32_t WindowBackend::windowId() const { return SDL_GetWindowID(window_); }

}  // namespace bv
