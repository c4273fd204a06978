# The web build (em++ from Debian's emscripten package, through emcmake):
# the five programs compiled to WebAssembly with the web frontend, in one
# folder with the page that lists and runs them, and the graphics unit tests
# run under Node.
#
#   emcmake cmake -S . -B build-web && cmake --build build-web -j"$(nproc)"
#   python3 -m http.server --directory build-web/site 8000
#
# The libraries and programs compile unchanged; the virtual PC is its
# tables, devices and machine with the web frontend in place of the headless
# capture and the window (no libpng, zlib or SDL2 here: emscripten's ports
# of them download code).
set(web_dir ${PROJECT_SOURCE_DIR}/platform/frontends/web)

# emscripten's linker runs JavaScript tools that need Debian's node modules
# (acorn); a node from outside Debian is told where they are.
find_program(NODE_EXECUTABLE NAMES node nodejs REQUIRED)
execute_process(COMMAND ${NODE_EXECUTABLE} -e "require('acorn')" RESULT_VARIABLE no_acorn OUTPUT_QUIET ERROR_QUIET)
if(no_acorn AND EXISTS /usr/share/nodejs/acorn)
  set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)
endif()
set(site_dir ${PROJECT_BINARY_DIR}/site)

# Programs wait for keys deep inside their call stacks: Asyncify unwinds the
# stack to the browser and back. A stop unwinds it as a C++ exception
# (emscripten's JavaScript-based exceptions; its wasm exceptions crash
# this release's optimiser with Asyncify).
add_compile_options(-fexceptions -include ${web_dir}/std_bit_cast.h)
add_link_options(-fexceptions -sALLOW_MEMORY_GROWTH=1)

add_library(pc_interface INTERFACE)
target_include_directories(pc_interface INTERFACE ${PROJECT_SOURCE_DIR}/platform/include)

foreach(layer tables devices machine)
  file(GLOB ${layer}_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/platform/${layer}/*.cpp)
endforeach()
# What the web frontend shares with the others: host options and the run,
# key names and the keyboard BIOS's key words, the pacing.
set(shared_frontend_sources launch/options launch/run keys/key_names keys/host_keys live/pacing)
list(TRANSFORM shared_frontend_sources PREPEND ${PROJECT_SOURCE_DIR}/platform/frontends/)
list(TRANSFORM shared_frontend_sources APPEND .cpp)
add_library(virtual_pc_core STATIC ${tables_sources} ${devices_sources} ${machine_sources})
target_include_directories(virtual_pc_core PUBLIC ${PROJECT_SOURCE_DIR}/platform)
target_link_libraries(virtual_pc_core PUBLIC pc_interface)

# What the programs link: the machine with the web frontend.
file(GLOB web_frontend_sources CONFIGURE_DEPENDS ${web_dir}/*.cpp)
add_library(virtual_pc STATIC ${web_frontend_sources} ${shared_frontend_sources})
target_link_libraries(virtual_pc PUBLIC virtual_pc_core)
target_compile_options(virtual_pc_core PRIVATE ${TALVANE_STRICT_WARNINGS})
target_compile_options(virtual_pc PRIVATE ${TALVANE_STRICT_WARNINGS})
target_link_options(virtual_pc INTERFACE
  -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536
  -sMODULARIZE=1 -sENVIRONMENT=web
  "-sEXPORTED_RUNTIME_METHODS=['callMain','ccall']")

add_subdirectory(graphics)
add_subdirectory(utility)
add_library(Talvane::cga ALIAS talvane_cga)
add_library(Talvane::tandy ALIAS talvane_tandy)
add_library(Talvane::utility ALIAS talvane1)
add_library(Talvane::virtual_pc ALIAS virtual_pc)
include(${PROJECT_SOURCE_DIR}/cmake/TalvaneProgram.cmake)
include(${PROJECT_SOURCE_DIR}/programs/programs.cmake)
add_subdirectory(programs)

# Each program as <name>.js and <name>.wasm beside the page; the page finds
# them in programs.js, with the summaries of the table.
set(program_list "")
foreach(name IN LISTS TALVANE_PROGRAMS)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${site_dir} SUFFIX .js)
  target_link_options(${name} PRIVATE -sEXPORT_NAME=talvane_${name})
  string(APPEND program_list "  {name: \"${name}\", summary: \"${TALVANE_PROGRAM_${name}_SUMMARY}\"},\n")
endforeach()
file(CONFIGURE OUTPUT ${site_dir}/programs.js CONTENT
  "// The programs this site holds (made by the build).\nexport const programs = [\n${program_list}];\n")

file(GLOB site_files CONFIGURE_DEPENDS ${web_dir}/site/*)
foreach(file IN LISTS site_files)
  get_filename_component(name ${file} NAME)
  configure_file(${file} ${site_dir}/${name} COPYONLY)
endforeach()

# The graphics unit tests, against each build, under Node.
if(TALVANE_TESTS)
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
