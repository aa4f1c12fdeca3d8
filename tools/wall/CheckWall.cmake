# The wall between the game and the libraries under the runtime, checked before game code
# compiles. SDL, Box2D and SQLite headers sit in /usr/include where any file reaches them, so
# linking alone cannot keep them out of game code; this scan does.
#
#   cmake -DWALL_ROOT=<tree> -DWALL_EXEMPT=<file> [-DWALL_STAMP=<file>] -P CheckWall.cmake
#
# Scanned: every header and source under <tree>/game/, and every header and source under
# <tree>/platform/ except the back ends (files in a backend/ folder, and the sources listed one a
# line, relative to <tree>, in WALL_EXEMPT: public classes whose implementation drives a
# library directly). A scanned file fails when it includes
#   - a library header: any name starting with SDL (<SDL.h>, <SDL2/SDL_image.h>, "SDL_ttf.h"),
#     box2d or sqlite3, in any case;
#   - a back-end header that reaches one of those, directly or through other back-end headers;
#   - from game/ or a public platform header: any back-end header (platform/<module>/backend/).
# Every fault is printed as <file>:<line>: error: ...; the stamp is written only on success.
cmake_minimum_required(VERSION 3.25)

if(NOT WALL_ROOT)
  message(FATAL_ERROR "CheckWall.cmake: WALL_ROOT is not set")
endif()
set(exempt "")
if(WALL_EXEMPT)
  file(STRINGS "${WALL_EXEMPT}" exempt)
endif()

set(include_regex "^[ \t]*#[ \t]*include[ \t]*([<\"])([^>\"]+)([>\"])")

# The includes of one file, as "line|<name>" or "line|\"name\"" entries.
function(wall_includes path out)
  file(STRINGS "${path}" lines)
  set(found "")
  set(number 0)
  foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    if(line MATCHES "${include_regex}")
      list(APPEND found "${number}|${CMAKE_MATCH_1}${CMAKE_MATCH_2}${CMAKE_MATCH_3}")
    endif()
  endforeach()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

function(wall_is_library name out)
  string(TOLOWER "${name}" lower)
  if(lower MATCHES "^(sdl|box2d|sqlite3)")
    set(${out} TRUE PARENT_SCOPE)
  else()
    set(${out} FALSE PARENT_SCOPE)
  endif()
endfunction()

file(GLOB_RECURSE game_files "${WALL_ROOT}/game/*.h" "${WALL_ROOT}/game/*.hpp" "${WALL_ROOT}/game/*.cpp")
file(GLOB_RECURSE platform_files "${WALL_ROOT}/platform/*.h" "${WALL_ROOT}/platform/*.hpp" "${WALL_ROOT}/platform/*.cpp")

# Back-end headers that reach a library, to a fixed point (one back-end header may reach another).
set(backend_headers "")
foreach(path IN LISTS platform_files)
  if(path MATCHES "/backend/[^/]+\\.(h|hpp)$")
    list(APPEND backend_headers "${path}")
  endif()
endforeach()
set(reaching "")
set(changed TRUE)
while(changed)
  set(changed FALSE)
  foreach(path IN LISTS backend_headers)
    file(RELATIVE_PATH rel "${WALL_ROOT}" "${path}")
    if(rel IN_LIST reaching)
      continue()
    endif()
    wall_includes("${path}" includes)
    foreach(entry IN LISTS includes)
      string(REGEX REPLACE "^[0-9]+\\|.(.*).$" "\\1" name "${entry}")
      wall_is_library("${name}" library)
      if(library OR name IN_LIST reaching)
        list(APPEND reaching "${rel}")
        set(changed TRUE)
        break()
      endif()
    endforeach()
  endforeach()
endwhile()

set(faults 0)
foreach(path IN LISTS game_files platform_files)
  file(RELATIVE_PATH rel "${WALL_ROOT}" "${path}")
  if(rel MATCHES "/backend/" OR rel IN_LIST exempt)
    continue()
  endif()
  set(public_interface FALSE)
  if(rel MATCHES "^game/" OR rel MATCHES "\\.(h|hpp)$")
    set(public_interface TRUE)
  endif()
  wall_includes("${path}" includes)
  foreach(entry IN LISTS includes)
    string(REGEX MATCH "^[0-9]+" line "${entry}")
    string(REGEX REPLACE "^[0-9]+\\|" "" spelled "${entry}")
    string(REGEX REPLACE "^.(.*).$" "\\1" name "${spelled}")
    wall_is_library("${name}" library)
    set(why "")
    if(library)
      set(why "includes ${spelled}: SDL, Box2D and SQLite are reached only through the back ends (platform/<module>/backend/)")
    elseif(name IN_LIST reaching)
      set(why "includes ${spelled}, a back-end header that includes SDL, Box2D or SQLite; only back-end sources may")
    elseif(public_interface AND name MATCHES "(^|/)backend/")
      if(rel MATCHES "^game/")
        set(why "includes ${spelled}: game code sees only the public headers of platform/, never a backend/ folder")
      else()
        set(why "includes ${spelled}: a public header never includes a back-end header")
      endif()
    endif()
    if(why)
      message(NOTICE "${WALL_ROOT}/${rel}:${line}: error: ${why}")
      math(EXPR faults "${faults} + 1")
    endif()
  endforeach()
endforeach()

if(faults GREATER 0)
  message(FATAL_ERROR "the wall between game code and the back-end libraries is broken in ${faults} place(s); see above")
endif()
if(WALL_STAMP)
  file(TOUCH "${WALL_STAMP}")
endif()
