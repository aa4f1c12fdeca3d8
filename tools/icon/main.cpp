// brenvolt_icon SVG OUTDIR SIZE...: rasterises the application icon at each size into
// OUTDIR/SIZE.png, for the desktop icon theme. Runs at build time, so the installed PNGs always
// match the committed SVG.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: brenvolt_icon SVG OUTDIR SIZE...\n");
    return 2;
  }
  const std::string svg = argv[1], outDir = argv[2];
  for (int i = 3; i < argc; ++i) {
    const int size = std::atoi(argv[i]);
    if (size < 8 || size > 1024) {
      std::fprintf(stderr, "brenvolt_icon: size %s is outside 8..1024\n", argv[i]);
      return 2;
    }
    SDL_RWops* rw = SDL_RWFromFile(svg.c_str(), "rb");
    if (!rw) {
      std::fprintf(stderr, "brenvolt_icon: cannot open %s: %s\n", svg.c_str(), SDL_GetError());
      return 1;
    }
    SDL_Surface* image = IMG_LoadSizedSVG_RW(rw, size, size);
    SDL_RWclose(rw);
    if (!image) {
      std::fprintf(stderr, "brenvolt_icon: cannot read %s: %s\n", svg.c_str(), IMG_GetError());
      return 1;
    }
    const std::string out = outDir + "/" + std::to_string(size) + ".png";
    const int saved = IMG_SavePNG(image, out.c_str());
    SDL_FreeSurface(image);
    if (saved != 0) {
      std::fprintf(stderr, "brenvolt_icon: cannot write %s: %s\n", out.c_str(), IMG_GetError());
      return 1;
    }
  }
  return 0;
}
