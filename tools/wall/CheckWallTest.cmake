# Runs CheckWall.cmake on the fixture, which holds one fault of every kind next to files that
# are allowed, and checks that the check fails naming exactly the faulty lines.
#   cmake -DCHECK=<CheckWall.cmake> -DFIXTURE=<fixture folder> -P CheckWallTest.cmake
cmake_minimum_required(VERSION 3.25)

execute_process(
  COMMAND ${CMAKE_COMMAND} -DWALL_ROOT=${FIXTURE} -DWALL_EXEMPT=${FIXTURE}/exempt.txt -P ${CHECK}
  RESULT_VARIABLE result
  OUTPUT_VARIABLE output
  ERROR_VARIABLE output)

set(expected
  "game/player/Runner.cpp:2: error: includes <SDL.h>"
  "game/player/Runner.cpp:3: error: includes \"SDL2/SDL_image.h\""
  "game/player/Body.h:2: error: includes <box2d/box2d.h>"
  "game/Save.cpp:2: error: includes <SQLite3.h>"
  "game/Save.cpp:3: error: includes \"platform/render/backend/Quiet.h\": game code sees only"
  "game/Save.cpp:4: error: includes \"../platform/render/backend/Quiet.h\": game code sees only"
  "platform/render/Public.h:3: error: includes \"platform/render/backend/Quiet.h\": a public header"
  "platform/render/Wiring.cpp:3: error: includes \"platform/render/backend/Loud.h\", a back-end header")

set(failed FALSE)
if(result EQUAL 0)
  message(NOTICE "the check passed on a fixture that breaks the wall")
  set(failed TRUE)
endif()
foreach(line IN LISTS expected)
  string(FIND "${output}" "${FIXTURE}/${line}" at)
  if(at EQUAL -1)
    message(NOTICE "missing: ${line}")
    set(failed TRUE)
  endif()
endforeach()
string(REGEX MATCHALL ": error: " reported "${output}")
list(LENGTH reported count)
list(LENGTH expected wanted)
if(NOT count EQUAL wanted)
  message(NOTICE "${count} faults reported, ${wanted} expected")
  set(failed TRUE)
endif()
if(failed)
  message(FATAL_ERROR "the wall check misjudged its fixture; it said:\n${output}")
endif()
