#!/bin/sh
# Builds the browser page with Debian's emscripten: SDL2, SDL2_image, SDL2_ttf, SDL2_mixer, FreeType,
# Box2D and SQLite from Debian's source packages (fetched once with a private apt configuration,
# so the machine's own sources stay untouched), then the game. Everything lives under build-web/:
#   build-web/src/      the source packages as downloaded
#   build-web/deps/     their build trees; build-web/prefix/ what they install (a stamp per library)
#   build-web/game/     the game: brenvolt.html, .js, .wasm, .data (the content) and .worker.js
# A library is rebuilt only when its stamp is missing: delete build-web/prefix to start over.
# Usage: tools/web/build.sh [-jN]   (at most -j4 on a shared machine)
set -eu
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
OUT=${BRENVOLT_WEB_BUILD:-$ROOT/build-web}
JOBS=${1:--j4}
SRC=$OUT/src
DEPS=$OUT/deps
PREFIX=$OUT/prefix
# Debian's emscripten runs offline with its node modules found this way.
export NODE_PATH=/usr/share/nodejs
mkdir -p "$SRC" "$DEPS" "$PREFIX/include" "$PREFIX/lib"

command -v emcmake > /dev/null || { echo "build.sh: emcmake not found: apt-get install emscripten" >&2; exit 1; }

PACKAGES="libsdl2 libsdl2-image libsdl2-ttf libsdl2-mixer freetype box2d sqlite3"
if [ ! -f "$SRC/.fetched" ]; then
  # deb-src is not configured on these machines: a private apt state with only a deb-src line.
  APT=$OUT/apt
  mkdir -p "$APT/lists/partial"
  echo "deb-src http://deb.debian.org/debian bookworm main" > "$APT/sources.list"
  cat > "$APT/apt.conf" <<CONF
Dir::Etc::SourceList "$APT/sources.list";
Dir::Etc::SourceParts "/nonexistent";
Dir::State::Lists "$APT/lists";
CONF
  APT_CONFIG=$APT/apt.conf apt-get update
  (cd "$SRC" && APT_CONFIG=$APT/apt.conf apt-get source --download-only $PACKAGES)
  touch "$SRC/.fetched"
fi

# unpack NAME TARBALL-GLOB: the upstream tree of a source package (Debian's patches are for its
# own packaging and are not needed here).
unpack() {
  if [ ! -d "$DEPS/$1" ]; then
    mkdir -p "$DEPS/$1"
    tar xf $SRC/$2 -C "$DEPS/$1" --strip-components=1
  fi
}

FLAGS="-pthread -O2"
# cmake_dep NAME TARBALL-GLOB [cmake options...]
cmake_dep() {
  name=$1 tarball=$2
  shift 2
  [ -f "$PREFIX/.$name.stamp" ] && return 0
  unpack "$name" "$tarball"
  emcmake cmake -S "$DEPS/$name" -B "$DEPS/$name/build-web" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$PREFIX" -DCMAKE_PREFIX_PATH="$PREFIX" -DCMAKE_FIND_ROOT_PATH="$PREFIX" \
    -DCMAKE_C_FLAGS="$FLAGS" -DCMAKE_CXX_FLAGS="$FLAGS" -DBUILD_SHARED_LIBS=OFF "$@"
  cmake --build "$DEPS/$name/build-web" "$JOBS"
  cmake --install "$DEPS/$name/build-web"
  touch "$PREFIX/.$name.stamp"
}

cmake_dep sdl2 'libsdl2_*.orig.tar.gz' -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=ON
cmake_dep freetype 'freetype_*.orig.tar.xz' -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
cmake_dep sdl2_ttf 'libsdl2-ttf_*.orig.tar.xz' -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF
# PNG and SVG only, through the decoders SDL_image carries itself (stb_image, nanosvg, miniz).
cmake_dep sdl2_image 'libsdl2-image_*.orig.tar.gz' -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_BACKEND_STB=ON \
  -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF \
  -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_BMP=ON -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_SVG=ON
# WAV and OGG only; OGG through the bundled stb_vorbis.
cmake_dep sdl2_mixer 'libsdl2-mixer_*.orig.tar.xz' -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF \
  -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF \
  -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_WAVE=ON
cmake_dep box2d 'box2d_*.orig.tar.gz' -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF

# SQLite's source package is its full tree: the single-file amalgamation is generated natively
# (it needs tclsh), then compiled for the browser.
if [ ! -f "$PREFIX/.sqlite.stamp" ]; then
  unpack sqlite 'sqlite3_*.orig.tar.xz'
  mkdir -p "$DEPS/sqlite/native"
  (cd "$DEPS/sqlite/native" && [ -f sqlite3.c ] || { ../configure > /dev/null && make sqlite3.c > /dev/null; })
  emcc $FLAGS -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_THREADSAFE=1 -c "$DEPS/sqlite/native/sqlite3.c" \
    -o "$DEPS/sqlite/native/sqlite3.o"
  emar rcs "$PREFIX/lib/libsqlite3.a" "$DEPS/sqlite/native/sqlite3.o"
  cp "$DEPS/sqlite/native/sqlite3.h" "$PREFIX/include/"
  touch "$PREFIX/.sqlite.stamp"
fi

# nlohmann JSON is header-only: Debian's headers, copied so that no host include folder is searched.
if [ ! -d "$PREFIX/include/nlohmann" ]; then
  [ -d /usr/include/nlohmann ] || { echo "build.sh: apt-get install nlohmann-json3-dev" >&2; exit 1; }
  cp -r /usr/include/nlohmann "$PREFIX/include/"
fi

emcmake cmake -S "$ROOT" -B "$OUT/game" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBRENVOLT_WEB_PREFIX="$PREFIX" \
  -DCMAKE_PREFIX_PATH="$PREFIX" -DCMAKE_FIND_ROOT_PATH="$PREFIX"
cmake --build "$OUT/game" "$JOBS"
ls -l "$OUT/game"/brenvolt.*
