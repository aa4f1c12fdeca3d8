// The bare-SDL floor: a 1280x720 window, clear, 300 blended rects and present at 60 fps (capped
// with a sleep, as the game caps its loop). What any SDL program pays at the least on this path.
// usage: brenvolt_sdlfloor [seconds] [rects]
#include <SDL.h>
#include <stdio.h>
#include <stdlib.h>

int main(int argc, char** argv) {
  double seconds = argc > 1 ? atof(argv[1]) : 10;
  int n = argc > 2 ? atoi(argv[2]) : 300;
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    fprintf(stderr, "%s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* w =
      SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720, SDL_WINDOW_RESIZABLE);
  if (!w) {
    fprintf(stderr, "%s\n", SDL_GetError());
    return 1;
  }
  SDL_Renderer* r = SDL_CreateRenderer(w, -1, SDL_RENDERER_PRESENTVSYNC);
  if (!r) r = SDL_CreateRenderer(w, -1, SDL_RENDERER_SOFTWARE);
  SDL_RendererInfo info;
  SDL_GetRendererInfo(r, &info);
  fprintf(stderr, "renderer %s\n", info.name);
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
  Uint64 freq = SDL_GetPerformanceFrequency(), start = SDL_GetPerformanceCounter();
  long frames = 0;
  for (;;) {
    Uint64 now = SDL_GetPerformanceCounter();
    double t = (double)(now - start) / freq;
    if (t >= seconds) break;
    SDL_Event e;
    while (SDL_PollEvent(&e))
      if (e.type == SDL_QUIT) seconds = 0;
    SDL_SetRenderDrawColor(r, 90, 170, 230, 255);
    SDL_RenderClear(r);
    for (int i = 0; i < n; ++i) {
      int x = (int)((i * 97 + frames * 3) % 1280), y = (i * 53) % 720;
      SDL_Rect rc = {x - 20, y - 15, 40 + (i % 5) * 8, 30 + (i % 3) * 6};
      SDL_SetRenderDrawColor(r, (i * 37) & 255, (i * 91) & 255, (i * 13) & 255, 200);
      SDL_RenderFillRect(r, &rc);
    }
    SDL_RenderPresent(r);
    ++frames;
    double next = (double)frames / 60.0;
    double left = next - (double)(SDL_GetPerformanceCounter() - start) / freq;
    if (left > 0) SDL_Delay((Uint32)(left * 1000));
  }
  fprintf(stderr, "frames %ld in %.2f s\n", frames, (double)(SDL_GetPerformanceCounter() - start) / freq);
  SDL_DestroyRenderer(r);
  SDL_DestroyWindow(w);
  SDL_Quit();
  return 0;
}
