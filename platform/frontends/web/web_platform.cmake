# The web platform for a project configured with emscripten (emcmake): the
# libraries and the virtual PC with the web frontend, compiled to WebAssembly
# from the sources under TALVANE_SOURCE_ROOT (the top of the tree, or the
# installed package's share/talvane/source), and the site the programs run in.
#
#   set(TALVANE_SOURCE_ROOT ...)
#   include(${TALVANE_SOURCE_ROOT}/platform/frontends/web/web_platform.cmake)
#   talvane_add_program(NAME hello SOURCES hello.cpp GRAPHICS cga)
#
# Each program becomes NAME.js and NAME.wasm in ${CMAKE_BINARY_DIR}/site,
# beside the page, its worklet and programs.js, the list of the programs the
# project made (written at the end of the configuration). The site is served
# as it is: python3 -m http.server --directory build-web/site 8000.
#
# No libpng, zlib or SDL2 here (emscripten's ports of them download code):
# the web frontend takes the place of the headless capture and the window.
include_guard(GLOBAL)
include(${TALVANE_SOURCE_ROOT}/cmake/TalvaneSources.cmake)
set(TALVANE_WEB_DIR ${TALVANE_SOURCE_ROOT}/platform/frontends/web)
set(TALVANE_SITE_DIR ${CMAKE_BINARY_DIR}/site)

# Optimised unless asked otherwise: built at -O0 (Debug), a demonstration
# falls behind the PC it shows.
if(NOT CMAKE_BUILD_TYPE AND NOT CMAKE_CONFIGURATION_TYPES)
  set(CMAKE_BUILD_TYPE Release CACHE STRING "The build type (Release unless asked)" FORCE)
endif()

# emscripten's linker runs JavaScript tools that need Debian's node modules
# (acorn); a node from outside Debian is told where they are.
find_program(NODE_EXECUTABLE NAMES node nodejs REQUIRED)
execute_process(COMMAND ${NODE_EXECUTABLE} -e "require('acorn')" RESULT_VARIABLE no_acorn OUTPUT_QUIET ERROR_QUIET)
if(no_acorn AND EXISTS /usr/share/nodejs/acorn)
  set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)
endif()

# Programs wait for keys deep inside their call stacks: Asyncify unwinds the
# stack to the browser and back. A stop unwinds it as a C++ exception
# (emscripten's JavaScript-based exceptions; its wasm exceptions crash
# this release's optimiser with Asyncify).
add_compile_options(-fexceptions -include ${TALVANE_WEB_DIR}/std_bit_cast.h)
add_link_options(-fexceptions -sALLOW_MEMORY_GROWTH=1)
# Built with the care the native programs get: optimised (Release) and, as
# there, optimised across files at link time (TALVANE_LTO, on unless turned off).
if((NOT DEFINED TALVANE_LTO OR TALVANE_LTO) AND CMAKE_BUILD_TYPE STREQUAL "Release")
  add_compile_options(-flto)
  add_link_options(-flto)
endif()

add_library(pc_interface INTERFACE)
target_include_directories(pc_interface INTERFACE ${TALVANE_SOURCE_ROOT}/platform/include)
target_compile_features(pc_interface INTERFACE cxx_std_20)

# The libraries, from the same list as the host build's.
talvane_sources(graphics_sources ${TALVANE_SOURCE_ROOT} ${TALVANE_GRAPHICS_FOLDERS})
add_library(talvane_graphics_shared OBJECT ${graphics_sources})
target_include_directories(talvane_graphics_shared PRIVATE ${TALVANE_SOURCE_ROOT})
target_link_libraries(talvane_graphics_shared PRIVATE pc_interface)
# Code written for either build sees the shared headers.
add_library(talvane_graphics_headers INTERFACE)
target_include_directories(talvane_graphics_headers INTERFACE ${TALVANE_SOURCE_ROOT})
target_link_libraries(talvane_graphics_headers INTERFACE pc_interface)
foreach(build cga tandy)
  talvane_sources(surface_sources ${TALVANE_SOURCE_ROOT} graphics/display/${build})
  add_library(talvane_${build} STATIC ${surface_sources} $<TARGET_OBJECTS:talvane_graphics_shared>)
  target_include_directories(talvane_${build} PUBLIC ${TALVANE_SOURCE_ROOT}/graphics/display/${build})
  target_link_libraries(talvane_${build} PUBLIC talvane_graphics_headers)
  string(TOUPPER ${build} macro)
  target_compile_definitions(talvane_${build} INTERFACE TALVANE_${macro}=1)
  add_library(Talvane::${build} ALIAS talvane_${build})
endforeach()
talvane_sources(utility_sources ${TALVANE_SOURCE_ROOT} ${TALVANE_UTILITY_FOLDERS})
add_library(talvane1 STATIC ${utility_sources})
target_include_directories(talvane1 PUBLIC ${TALVANE_SOURCE_ROOT})
target_link_libraries(talvane1 PUBLIC pc_interface)
add_library(Talvane::utility ALIAS talvane1)

# The machine, and what the programs link: the machine with the web
# frontend and what it shares with the others (host options and the run,
# key names, the keyboard BIOS's key words and shift flags, the pacing).
talvane_sources(machine_sources ${TALVANE_SOURCE_ROOT} ${TALVANE_MACHINE_FOLDERS})
add_library(virtual_pc_core STATIC ${machine_sources})
target_include_directories(virtual_pc_core PUBLIC ${TALVANE_SOURCE_ROOT}/platform)
target_link_libraries(virtual_pc_core PUBLIC pc_interface)
set(shared_frontend_sources launch/options launch/program_exit launch/run keys/key_names keys/host_keys keys/shift_flags live/pacing)
list(TRANSFORM shared_frontend_sources PREPEND ${TALVANE_SOURCE_ROOT}/platform/frontends/)
list(TRANSFORM shared_frontend_sources APPEND .cpp)
talvane_sources(web_frontend_sources ${TALVANE_SOURCE_ROOT} platform/frontends/web)
add_library(virtual_pc STATIC ${web_frontend_sources} ${shared_frontend_sources})
target_link_libraries(virtual_pc PUBLIC virtual_pc_core)
if(TALVANE_STRICT_WARNINGS)
  foreach(target talvane_graphics_shared talvane_cga talvane_tandy talvane1 virtual_pc_core virtual_pc)
    target_compile_options(${target} PRIVATE ${TALVANE_STRICT_WARNINGS})
  endforeach()
endif()
# exit() called by a program ends its run, not the page's module (program_exit.h).
target_link_options(virtual_pc INTERFACE -Wl,--wrap=exit
  -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536
  -sMODULARIZE=1 -sENVIRONMENT=web
  "-sEXPORTED_RUNTIME_METHODS=['callMain','allocateUTF8OnStack']")
add_library(Talvane::virtual_pc ALIAS virtual_pc)

# What talvane_add_program does on the web: the program beside the page,
# NAME.js and NAME.wasm, its module factory named talvane_NAME.
function(talvane_web_program name)
  if(NOT name MATCHES "^[A-Za-z_][A-Za-z0-9_]*$")
    message(FATAL_ERROR "talvane_add_program(${name}): a program on the web page is named with letters, digits and _")
  endif()
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${TALVANE_SITE_DIR} SUFFIX .js)
  target_link_options(${name} PRIVATE -sEXPORT_NAME=talvane_${name})
endfunction()

# The site: the page's files as they are, and programs.js listing the
# programs made, in the order they were made.
function(talvane_write_site web_dir site_dir)
  get_property(names GLOBAL PROPERTY TALVANE_PROGRAMS_MADE)
  set(list "")
  foreach(name IN LISTS names)
    get_property(summary GLOBAL PROPERTY TALVANE_PROGRAM_${name}_SUMMARY)
    string(REPLACE "\\" "\\\\" summary "${summary}")
    string(REPLACE "\"" "\\\"" summary "${summary}")
    string(APPEND list "  {name: \"${name}\", summary: \"${summary}\"},\n")
  endforeach()
  file(CONFIGURE OUTPUT ${site_dir}/programs.js CONTENT
    "// The programs this site holds (made by the build).\nexport const programs = [\n${list}];\n")
  file(GLOB_RECURSE site_files RELATIVE ${web_dir}/site CONFIGURE_DEPENDS ${web_dir}/site/*)
  foreach(file IN LISTS site_files)
    configure_file(${web_dir}/site/${file} ${site_dir}/${file} COPYONLY)
  endforeach()
endfunction()
cmake_language(EVAL CODE "cmake_language(DEFER DIRECTORY [[${CMAKE_SOURCE_DIR}]] CALL talvane_write_site
                          [[${TALVANE_WEB_DIR}]] [[${TALVANE_SITE_DIR}]])")
