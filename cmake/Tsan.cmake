# A ThreadSanitizer build of the threaded parts of the runtime only: the core, the SDK layer and
# the device services, with their tests (the SDK thread, the main-thread hand-overs, the probe's
# thread). Configured with -DBRENVOLT_TSAN=ON (clang), it builds nothing else, needs no SDL, Box2D
# or SQLite, and its ctest runs just brenvolt_thread_tests. .ci/run runs it.
find_package(nlohmann_json REQUIRED)
find_package(Threads REQUIRED)
find_package(GTest REQUIRED)
include(GoogleTest)

add_library(brenvolt_warnings INTERFACE)
target_compile_options(brenvolt_warnings INTERFACE -Wall -Wextra -Wpedantic -Werror -Wno-missing-field-initializers)
add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
add_link_options(-fsanitize=thread)

file(GLOB TSAN_PLATFORM_SOURCES CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/platform/core/*.cpp
  ${CMAKE_SOURCE_DIR}/platform/sdk/*.cpp
  ${CMAKE_SOURCE_DIR}/platform/device/*.cpp)
list(APPEND TSAN_PLATFORM_SOURCES ${CMAKE_SOURCE_DIR}/platform/device/backend/SocketConnectivityProbe.cpp)
add_library(brenvolt_threaded STATIC ${TSAN_PLATFORM_SOURCES})
target_include_directories(brenvolt_threaded PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(brenvolt_threaded PUBLIC nlohmann_json::nlohmann_json Threads::Threads PRIVATE brenvolt_warnings)
target_compile_definitions(brenvolt_threaded PUBLIC BRENVOLT_VERSION="${PROJECT_VERSION}"
  BRENVOLT_SOURCE_CONTENT="${CMAKE_SOURCE_DIR}/content" BRENVOLT_ASSERTS=1)

file(GLOB TSAN_TEST_SOURCES CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/tests/platform/sdk/*.cpp
  ${CMAKE_SOURCE_DIR}/tests/platform/device/*.cpp)
list(APPEND TSAN_TEST_SOURCES ${CMAKE_SOURCE_DIR}/tests/platform/device/backend/SocketConnectivityProbeTest.cpp)
add_executable(brenvolt_thread_tests ${TSAN_TEST_SOURCES})
target_link_libraries(brenvolt_thread_tests PRIVATE brenvolt_threaded brenvolt_warnings GTest::gtest GTest::gtest_main)
enable_testing()
gtest_discover_tests(brenvolt_thread_tests DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "TSAN_OPTIONS=halt_on_error=1")
