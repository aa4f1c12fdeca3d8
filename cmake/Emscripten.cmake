# The browser build (tools/web/build.sh configures it with emcmake): the game as one page,
# build-web/game/brenvolt.html with its .js, .wasm, .worker.js and .data (the content folder,
# preloaded into the page's file system at /content). Only the game: no tests, tools or install.
# The libraries come from BRENVOLT_WEB_PREFIX, where build.sh installs them built for the browser.
if(NOT BRENVOLT_WEB_PREFIX)
  message(FATAL_ERROR "BRENVOLT_WEB_PREFIX: the folder tools/web/build.sh installs the browser libraries in")
endif()
set(P ${BRENVOLT_WEB_PREFIX})

# Threads (the asset loader's worker, the SDK simulation, the connectivity probe) are browser
# workers sharing the page's memory, which needs a cross-origin isolated page (see
# tools/web/README.md). Exceptions are caught in our code (JSON parsing), so they are on. A
# routine that resumes another hands over by a tail call, which WebAssembly has as a feature.
set(WEB_FLAGS -pthread -fexceptions -mtail-call)
add_compile_options(${WEB_FLAGS} "SHELL:-include ${CMAKE_SOURCE_DIR}/cmake/EmscriptenCompat.h")
add_link_options(${WEB_FLAGS})

add_library(brenvolt_warnings INTERFACE)
target_compile_options(brenvolt_warnings INTERFACE -Wall -Wextra -Wpedantic -Werror -Wno-missing-field-initializers)

add_library(brenvolt_web_libs INTERFACE)
target_include_directories(brenvolt_web_libs SYSTEM INTERFACE ${P}/include ${P}/include/SDL2)
# Order matters for static archives: each before what it uses.
target_link_libraries(brenvolt_web_libs INTERFACE
  ${P}/lib/libSDL2_image.a ${P}/lib/libSDL2_ttf.a ${P}/lib/libfreetype.a ${P}/lib/libSDL2_mixer.a
  ${P}/lib/libSDL2.a ${P}/lib/libbox2d.a ${P}/lib/libsqlite3.a)

file(GLOB_RECURSE WEB_SOURCES CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/platform/*.cpp ${CMAKE_SOURCE_DIR}/game/*.cpp ${CMAKE_SOURCE_DIR}/app/*.cpp)
add_executable(brenvolt ${WEB_SOURCES})
target_include_directories(brenvolt PRIVATE ${CMAKE_SOURCE_DIR})
target_compile_definitions(brenvolt PRIVATE BRENVOLT_VERSION="${PROJECT_VERSION}" BRENVOLT_SOURCE_CONTENT="/content")
target_link_libraries(brenvolt PRIVATE brenvolt_web_libs brenvolt_warnings)
set_target_properties(brenvolt PROPERTIES SUFFIX .html)
set(WEB_DIR ${CMAKE_SOURCE_DIR}/tools/web)
set(WEB_FONTS /usr/share/fonts/truetype/dejavu)
target_link_options(brenvolt PRIVATE
  # SHELL: keeps each repeated option with its value (CMake drops repeated options otherwise).
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/content@/content" "SHELL:--exclude-file *README.md"
  # The text rasteriser's default fonts, at the path it looks in.
  "SHELL:--preload-file ${WEB_FONTS}/DejaVuSans.ttf@${WEB_FONTS}/DejaVuSans.ttf"
  "SHELL:--preload-file ${WEB_FONTS}/DejaVuSans-Bold.ttf@${WEB_FONTS}/DejaVuSans-Bold.ttf"
  --shell-file ${WEB_DIR}/shell.html --pre-js ${WEB_DIR}/pre.js -lidbfs.js
  # Debian's emscripten cannot minify the page offline.
  -sMINIFY_HTML=0
  # Four workers ready at start: a thread started later would wait for the main loop to yield.
  -sPTHREAD_POOL_SIZE=4 -sINITIAL_MEMORY=268435456
  # What emscripten's own SDL2 port would pull in for SDL's audio and timers.
  # (a file: their names start with "$", which no shell or build tool passes on untouched).
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${WEB_DIR}/library-functions.json
  -sEXIT_RUNTIME=0 -sENVIRONMENT=web,worker -sEXPORTED_RUNTIME_METHODS=FS)
set_property(TARGET brenvolt APPEND PROPERTY LINK_DEPENDS ${WEB_DIR}/shell.html ${WEB_DIR}/pre.js)
