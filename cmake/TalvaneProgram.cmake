# talvane_add_program: a program from its own sources, for the platform the
# project is configured for: the virtual PC (an executable with every host
# option: --headless, --window, --keys, --trace, --printer, --equipment, ...),
# the web (NAME.js and NAME.wasm in the site, under emscripten) or DOS (NAME.COM
# and its capture variant, under the DOS toolchain file).
#
#   talvane_add_program(NAME hello SOURCES hello.cpp GRAPHICS cga)
#   talvane_add_program(NAME letter SOURCES letter.cpp UTILITY PRINTER daisy
#                       SUMMARY "Prints a letter." DOS_NAME LETTER)
#
# The sources define the program's entry point, `void program_main()` (ENTRY
# names another), and include the libraries' umbrella headers:
# "graphics/talvane.h" (GRAPHICS cga or tandy: the build, and the display
# adapter the PC has; TALVANE_CGA or TALVANE_TANDY is defined to 1) and
# "utility/talvane1.h" (UTILITY), with "pc/pc.h" for the PC itself. PRINTER is
# the printer attached by default (none, ibm or daisy); SUMMARY the line --help
# shows; DOS_NAME the 8.3 name of the .COM file (NAME's first eight letters and
# digits, in capitals, unless given). LIBRARIES are libraries of the program's
# own linked before the Talvane libraries (SOURCES may then be left out). The
# start file, main(), is made here.
include_guard(GLOBAL)
set(TALVANE_CMAKE_DIR ${CMAKE_CURRENT_LIST_DIR})

set(TALVANE_PROGRAM_KEYWORDS NAME SOURCES LIBRARIES GRAPHICS UTILITY PRINTER SUMMARY ENTRY DOS_NAME)

# The printers a program may name, as --printer takes them. The virtual PC's
# printer table (platform/devices/printer_models.cpp) names the same; a test
# holds the two together.
function(talvane_printers out)
  set(${out} ibm daisy none PARENT_SCOPE)
endfunction()

# The 8.3 name DOS knows NAME by: its letters and digits, in capitals, at most eight.
function(talvane_dos_name out name)
  string(TOUPPER "${name}" upper)
  string(REGEX REPLACE "[^A-Z0-9_]" "" upper "${upper}")
  string(SUBSTRING "${upper}" 0 8 upper)
  set(${out} "${upper}" PARENT_SCOPE)
endfunction()

# The start file of a program: main() describes it and hands its entry to
# the platform it is linked with.
function(talvane_write_start_file file name summary video printer entry)
  # The summary goes into a C++ string literal.
  string(REPLACE "\\" "\\\\" summary "${summary}")
  string(REPLACE "\"" "\\\"" summary "${summary}")
  file(CONFIGURE OUTPUT ${file} @ONLY CONTENT
"// The start file of @name@, made by talvane_add_program.
#include \"pc/launch.h\"

void @entry@();

int main(int argc, char** argv) {
    const pc::ProgramInfo info{\"@name@\", \"@summary@\", pc::VideoKind::@video@,
                               pc::PrinterKind::@printer@};
    return pc::launch(argc, argv, info, @entry@);
}
")
endfunction()

function(talvane_add_program)
  cmake_parse_arguments(PROGRAM "UTILITY" "NAME;GRAPHICS;PRINTER;SUMMARY;ENTRY;DOS_NAME" "SOURCES;LIBRARIES" ${ARGN})
  set(who "talvane_add_program")
  if(PROGRAM_NAME)
    set(who "talvane_add_program(${PROGRAM_NAME})")
  endif()
  string(REPLACE ";" ", " keywords "${TALVANE_PROGRAM_KEYWORDS}")
  # A misspelt keyword lands among the words after the one before it (or
  # among the sources); a word in capitals that names no file is taken for one.
  foreach(word IN LISTS PROGRAM_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "${who}: '${word}' is not one of its keywords (${keywords})")
  endforeach()
  foreach(source IN LISTS PROGRAM_SOURCES PROGRAM_LIBRARIES)
    if(source MATCHES "^[A-Z][A-Z0-9_]*$" AND NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${source}
       AND NOT TARGET ${source})
      message(FATAL_ERROR "${who}: '${source}' is not one of its keywords (${keywords}) nor a source file")
    endif()
  endforeach()
  foreach(keyword IN LISTS PROGRAM_KEYWORDS_MISSING_VALUES)
    message(FATAL_ERROR "${who}: ${keyword} needs a value")
  endforeach()
  if(NOT PROGRAM_NAME OR (NOT PROGRAM_SOURCES AND NOT PROGRAM_LIBRARIES))
    message(FATAL_ERROR "${who}: NAME and SOURCES are needed")
  endif()
  if(NOT PROGRAM_NAME MATCHES "^[A-Za-z_][A-Za-z0-9_-]*$")
    message(FATAL_ERROR "talvane_add_program: '${PROGRAM_NAME}' is not a program name (letters, digits, _ and -)")
  endif()
  set(video cga)
  set(builds)
  if(PROGRAM_GRAPHICS)
    if(NOT PROGRAM_GRAPHICS MATCHES "^(cga|tandy)$")
      message(FATAL_ERROR "${who}: GRAPHICS is cga or tandy, not '${PROGRAM_GRAPHICS}'")
    endif()
    set(video ${PROGRAM_GRAPHICS})
    list(APPEND builds ${PROGRAM_GRAPHICS})
  endif()
  if(PROGRAM_UTILITY)
    list(APPEND builds utility)
  endif()
  if(NOT builds)
    message(FATAL_ERROR "${who}: name GRAPHICS cga|tandy, UTILITY or both")
  endif()
  if(NOT PROGRAM_PRINTER)
    set(PROGRAM_PRINTER none)
  endif()
  talvane_printers(printers)
  if(NOT PROGRAM_PRINTER IN_LIST printers)
    list(JOIN printers ", " names)
    message(FATAL_ERROR "${who}: PRINTER is one of ${names}, not '${PROGRAM_PRINTER}'")
  endif()
  if(NOT PROGRAM_ENTRY)
    set(PROGRAM_ENTRY program_main)
  endif()
  if(NOT PROGRAM_SUMMARY)
    set(PROGRAM_SUMMARY "${PROGRAM_NAME}, a program on the virtual PC.")
  endif()
  if(NOT PROGRAM_DOS_NAME)
    talvane_dos_name(PROGRAM_DOS_NAME ${PROGRAM_NAME})
  endif()
  string(TOUPPER "${PROGRAM_DOS_NAME}" PROGRAM_DOS_NAME)
  string(REGEX REPLACE "\\.COM$" "" PROGRAM_DOS_NAME "${PROGRAM_DOS_NAME}")
  if(NOT PROGRAM_DOS_NAME MATCHES "^[A-Z0-9_-]+$" OR PROGRAM_DOS_NAME MATCHES "^.........")
    message(FATAL_ERROR "${who}: DOS_NAME is up to eight letters, digits, _ or -, not '${PROGRAM_DOS_NAME}'")
  endif()

  set(start ${CMAKE_CURRENT_BINARY_DIR}/talvane_start/${PROGRAM_NAME}.cpp)
  talvane_write_start_file(${start} ${PROGRAM_NAME} "${PROGRAM_SUMMARY}" ${video} ${PROGRAM_PRINTER} ${PROGRAM_ENTRY})

  if(COMMAND talvane_platform_program)
    # DOS: the platform makes the .COM files.
    talvane_platform_program(${PROGRAM_NAME} ${PROGRAM_DOS_NAME} "${builds}" "${PROGRAM_LIBRARIES}"
                             ${PROGRAM_SOURCES} ${start})
    return()
  endif()
  set(libraries ${PROGRAM_LIBRARIES})
  foreach(build IN LISTS builds)
    list(APPEND libraries Talvane::${build})
  endforeach()
  add_executable(${PROGRAM_NAME} ${PROGRAM_SOURCES} ${start})
  # The libraries call pc.h, which the virtual PC implements: it links last.
  target_link_libraries(${PROGRAM_NAME} PRIVATE ${libraries} Talvane::virtual_pc)
  target_compile_features(${PROGRAM_NAME} PRIVATE cxx_std_20)
  if(TALVANE_STATIC_CXX_RUNTIME)  # this project's own programs (CMakeLists.txt)
    target_link_options(${PROGRAM_NAME} PRIVATE -static-libstdc++ -static-libgcc)
  endif()
  set_property(GLOBAL APPEND PROPERTY TALVANE_PROGRAMS_MADE ${PROGRAM_NAME})
  set_property(GLOBAL PROPERTY TALVANE_PROGRAM_${PROGRAM_NAME}_SUMMARY "${PROGRAM_SUMMARY}")
  if(EMSCRIPTEN AND COMMAND talvane_web_program)
    talvane_web_program(${PROGRAM_NAME})
  endif()
endfunction()

# talvane_add_capture_test: a test (ctest) that a program, run headless,
# shows the expected screens and prints the expected pages.
#
#   enable_testing()
#   talvane_add_capture_test(NAME hello_screens PROGRAM hello EXPECTED expected/hello
#                            [ARGS --keys "space"])
#
# EXPECTED, a folder of the project's sources, holds the pictures of a run:
# NNN-reason.png for each screen and page-N.png for each printed page, as the
# headless capture names them; capture_compare holds the new ones to them by
# their pixels. `cmake --build build --target NAME_refresh` makes them anew
# from the program as it is now (look at them before committing them). On the
# web and DOS the test is not made: talvane-check-dos and the page hold those
# builds to the native capture.
function(talvane_add_capture_test)
  cmake_parse_arguments(TEST "" "NAME;PROGRAM;EXPECTED" "ARGS" ${ARGN})
  foreach(word IN LISTS TEST_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "talvane_add_capture_test: '${word}' is not one of its keywords (NAME, PROGRAM, EXPECTED, ARGS)")
  endforeach()
  if(NOT TEST_NAME OR NOT TEST_PROGRAM OR NOT TEST_EXPECTED)
    message(FATAL_ERROR "talvane_add_capture_test: NAME, PROGRAM and EXPECTED are needed")
  endif()
  if(COMMAND talvane_platform_program OR EMSCRIPTEN)
    return()
  endif()
  if(NOT TARGET ${TEST_PROGRAM})
    message(FATAL_ERROR "talvane_add_capture_test(${TEST_NAME}): no program ${TEST_PROGRAM} (talvane_add_program first)")
  endif()
  get_filename_component(expected ${TEST_EXPECTED} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  list(JOIN TEST_ARGS " " arguments)
  set(script -DPROGRAM=$<TARGET_FILE:${TEST_PROGRAM}> -DEXPECTED=${expected}
      -DWORK=${CMAKE_CURRENT_BINARY_DIR}/${TEST_NAME} -DCOMPARE=$<TARGET_FILE:Talvane::capture_compare>
      "-DARGS=${arguments}" -P ${TALVANE_CMAKE_DIR}/TalvaneCaptureTest.cmake)
  add_test(NAME ${TEST_NAME} COMMAND ${CMAKE_COMMAND} ${script})
  add_custom_target(${TEST_NAME}_refresh COMMAND ${CMAKE_COMMAND} -DREFRESH=ON ${script}
                    DEPENDS ${TEST_PROGRAM} COMMENT "Making ${TEST_EXPECTED} anew from ${TEST_PROGRAM}" VERBATIM)
endfunction()
