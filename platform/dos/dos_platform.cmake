# The DOS platform for a project configured with toolchain.cmake: the
# libraries and pc.h on real-mode DOS, compiled from the sources under
# TALVANE_SOURCE_ROOT (the top of the tree, or the installed package's
# share/talvane/source), and the rule talvane_add_program uses to link a
# program into NAME.COM and its capture variant.
#
#   set(TALVANE_SOURCE_ROOT ...)
#   include(${TALVANE_SOURCE_ROOT}/platform/dos/dos_platform.cmake)
#   talvane_add_program(NAME hello SOURCES hello.cpp GRAPHICS cga)
#
# The .COM files land in ${CMAKE_BINARY_DIR}/dos, the capture variants (for
# talvane-check-dos) in ${CMAKE_BINARY_DIR}/dos-capture, and
# ${CMAKE_BINARY_DIR}/dos-programs.txt lists them (a line per program: name,
# DOS name, display adapter, separated by tabs).
include_guard(GLOBAL)
if(NOT TALVANE_DOS)
  message(FATAL_ERROR "the DOS platform needs the DOS toolchain: -DCMAKE_TOOLCHAIN_FILE=.../dos-toolchain.cmake")
endif()
enable_language(ASM)
include(${TALVANE_SOURCE_ROOT}/cmake/TalvaneSources.cmake)
set(TALVANE_DOS_DIR ${TALVANE_SOURCE_ROOT}/platform/dos)
set(TALVANE_DOS_COM_DIR ${CMAKE_BINARY_DIR}/dos)
set(TALVANE_DOS_CAPTURE_DIR ${CMAKE_BINARY_DIR}/dos-capture)
set(TALVANE_DOS_PROGRAM_LIST ${CMAKE_BINARY_DIR}/dos-programs.txt)
file(WRITE ${TALVANE_DOS_PROGRAM_LIST} "")

find_program(TALVANE_LD NAMES ld REQUIRED)
find_program(TALVANE_OBJCOPY NAMES objcopy REQUIRED)

# No flags of a build type: the DOS flags below are all there is.
set(CMAKE_BUILD_TYPE "" CACHE STRING "" FORCE)
set(CMAKE_CXX_FLAGS "")
set(CMAKE_ASM_FLAGS "")

# Under -m16 <cstdint> reaches glibc's gnu/stubs-32.h, which only the 32-bit
# C library package has; nothing of it is needed.
set(TALVANE_DOS_STUBS ${CMAKE_BINARY_DIR}/talvane-dos-stubs)
file(WRITE ${TALVANE_DOS_STUBS}/gnu/stubs-32.h "/* empty: the DOS build uses no C library */\n")

# -mregparm=3 and no frame pointer: smaller calls (everything linked is ours,
# start.S and memory.cpp included).
set(TALVANE_DOS_OPTIONS
  -std=c++20 -m16 -march=i386 -Os -ffreestanding -fno-exceptions -fno-rtti -fno-pic
  -fno-asynchronous-unwind-tables -fno-threadsafe-statics -fno-stack-protector -fcf-protection=none
  -ffunction-sections -fdata-sections -fomit-frame-pointer -mregparm=3 -Wall -Wextra)

# talvane_dos_objects(TARGET SOURCES ... [INCLUDES ...] [DEFINES ...]): sources
# compiled for DOS, seeing pc.h and the top of the tree.
function(talvane_dos_objects target)
  cmake_parse_arguments(OBJ "" "" "SOURCES;INCLUDES;DEFINES" ${ARGN})
  add_library(${target} OBJECT EXCLUDE_FROM_ALL ${OBJ_SOURCES})
  target_compile_options(${target} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:${TALVANE_DOS_OPTIONS}>
                                           $<$<COMPILE_LANGUAGE:ASM>:-m16>)
  target_compile_definitions(${target} PRIVATE TALVANE_DOS=1 ${OBJ_DEFINES})
  target_include_directories(${target} SYSTEM PRIVATE ${TALVANE_DOS_STUBS})
  target_include_directories(${target} PRIVATE ${TALVANE_SOURCE_ROOT}/platform/include ${TALVANE_SOURCE_ROOT}
                                               ${OBJ_INCLUDES})
endfunction()

# ---- the libraries, from the same list as the host build's ----
talvane_sources(talvane_dos_graphics_shared ${TALVANE_SOURCE_ROOT} ${TALVANE_GRAPHICS_FOLDERS})
foreach(build cga tandy)
  set(surface ${TALVANE_SOURCE_ROOT}/graphics/display/${build})
  talvane_sources(surface_sources ${TALVANE_SOURCE_ROOT} graphics/display/${build})
  talvane_dos_objects(talvane_dos_${build} SOURCES ${talvane_dos_graphics_shared} ${surface_sources}
                      INCLUDES ${surface})
endforeach()
talvane_sources(utility_sources ${TALVANE_SOURCE_ROOT} ${TALVANE_UTILITY_FOLDERS})
talvane_dos_objects(talvane_dos_utility SOURCES ${utility_sources})

# ---- the platform: plain, and the capture variant ----
set(platform_sources ${TALVANE_DOS_DIR}/start.S ${TALVANE_DOS_DIR}/memory.cpp ${TALVANE_DOS_DIR}/real_mode.cpp
    ${TALVANE_DOS_DIR}/text_format.cpp ${TALVANE_DOS_DIR}/interface.cpp ${TALVANE_DOS_DIR}/launch.cpp)
talvane_dos_objects(talvane_dos_platform SOURCES ${platform_sources} DEFINES TALVANE_DOS_CAPTURE=0)
# The capture draws BIOS text from the virtual PC's own glyph table, compiled
# here from the same source (glyph_table.h declares it).
talvane_dos_objects(talvane_dos_platform_capture SOURCES ${platform_sources} ${TALVANE_DOS_DIR}/capture.cpp
                    ${TALVANE_SOURCE_ROOT}/platform/tables/rom_font.cpp
                    INCLUDES ${TALVANE_SOURCE_ROOT}/platform DEFINES TALVANE_DOS_CAPTURE=1)

# talvane_dos_link(NAME FILE PLATFORM OBJECT_LIBRARY...): the objects linked
# with the platform into FILE, a .COM image.
function(talvane_dos_link name file platform)
  get_filename_component(out_dir ${file} DIRECTORY)
  set(elf ${CMAKE_CURRENT_BINARY_DIR}/${platform}-${name}.elf)
  set(objects)
  foreach(library IN LISTS ARGN ITEMS ${platform})
    list(APPEND objects $<TARGET_OBJECTS:${library}>)
  endforeach()
  add_custom_command(OUTPUT ${file}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${out_dir}
    COMMAND ${TALVANE_LD} -m elf_i386 -nostdlib --gc-sections --no-warn-rwx-segments -T ${TALVANE_DOS_DIR}/com.ld
            -Map=${elf}.map -o ${elf} ${objects}
    COMMAND ${TALVANE_OBJCOPY} -O binary ${elf} ${file}
    DEPENDS ${objects} ${TALVANE_DOS_DIR}/com.ld ${ARGN} ${platform}
    COMMAND_EXPAND_LISTS VERBATIM
    COMMENT "Linking ${file}")
  add_custom_target(${platform}_${name} ALL DEPENDS ${file})
endfunction()

# What talvane_add_program does on DOS: the program's sources compiled for
# its builds, linked as DOS_NAME.COM and as its capture variant. LIBRARIES
# are object libraries (talvane_dos_objects) of the program's own.
function(talvane_platform_program name dos_name builds libraries)
  set(video cga)
  set(includes)
  set(definitions)
  set(objects ${libraries})
  foreach(build IN LISTS builds)
    list(APPEND objects talvane_dos_${build})
    if(NOT build STREQUAL utility)
      set(video ${build})
      list(APPEND includes ${TALVANE_SOURCE_ROOT}/graphics/display/${build})
      string(TOUPPER ${build} macro)
      list(APPEND definitions TALVANE_${macro}=1)
    endif()
  endforeach()
  talvane_dos_objects(talvane_dos_program_${name} SOURCES ${ARGN} INCLUDES ${includes} DEFINES ${definitions})
  target_include_directories(talvane_dos_program_${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  talvane_dos_link(${name} ${TALVANE_DOS_COM_DIR}/${dos_name}.COM talvane_dos_platform
                   talvane_dos_program_${name} ${objects})
  talvane_dos_link(${name} ${TALVANE_DOS_CAPTURE_DIR}/${dos_name}.COM talvane_dos_platform_capture
                   talvane_dos_program_${name} ${objects})
  file(APPEND ${TALVANE_DOS_PROGRAM_LIST} "${name}\t${dos_name}\t${video}\n")
endfunction()
