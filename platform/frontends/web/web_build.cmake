# The web build (em++ from Debian's emscripten package, through emcmake):
# the programs compiled to WebAssembly with the web frontend, in one folder
# with the page that lists and runs them, and the graphics unit tests run
# under Node.
#
#   emcmake cmake -S . -B build-web && cmake --build build-web -j"$(nproc)"
#   python3 -m http.server --directory build-web/site 8000
#
# The libraries and programs compile unchanged, on the web platform a user's
# project gets from the installed package (web_platform.cmake), given the
# tree's programs.
set(TALVANE_SOURCE_ROOT ${PROJECT_SOURCE_DIR})
include(${CMAKE_CURRENT_LIST_DIR}/web_platform.cmake)
include(${PROJECT_SOURCE_DIR}/cmake/TalvaneProgram.cmake)
include(${PROJECT_SOURCE_DIR}/programs/programs.cmake)
add_subdirectory(programs)

# The graphics unit tests, against each build, under Node; and the program
# written as a user would, on the site beside the others, for the browser
# test (a site built for people leaves the tests out: -DTALVANE_TESTS=OFF).
if(TALVANE_TESTS)
  talvane_add_program(NAME userprog SOURCES ${PROJECT_SOURCE_DIR}/tests/programs/userprog/userprog.cpp UTILITY
                      SUMMARY "A program written as a user would: clock, keys, retrace, an early end.")
  enable_testing()
  set(googletest_dir /usr/src/googletest CACHE PATH "GoogleTest's sources (Debian's googletest package)")
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(${googletest_dir} ${PROJECT_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  file(GLOB_RECURSE graphics_tests CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/graphics/*.cpp)
  foreach(surface cga tandy)
    file(GLOB_RECURSE surface_tests CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/graphics_${surface}/*.cpp)
    set(target graphics_tests_${surface})
    add_executable(${target} ${graphics_tests} ${surface_tests})
    target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
    target_link_libraries(${target} PRIVATE talvane_${surface} virtual_pc_core gtest gtest_main)
    target_link_options(${target} PRIVATE -sENVIRONMENT=node -sWASM_ASYNC_COMPILATION=0)
    set_target_properties(${target} PROPERTIES SUFFIX .js)
    add_test(NAME ${surface}:graphics_tests COMMAND ${NODE_EXECUTABLE} $<TARGET_FILE:${target}>)
  endforeach()
  target_compile_definitions(graphics_tests_tandy PRIVATE TALVANE_TANDY_BUILD=1)
endif()
