# talvane_add_program: an executable from a program's own sources, running on
# the virtual PC with every host option (--headless, --window, --keys,
# --trace, --printer, --equipment, ...).
#
#   talvane_add_program(NAME hello SOURCES hello.cpp GRAPHICS cga)
#   talvane_add_program(NAME letter SOURCES letter.cpp UTILITY PRINTER daisy
#                       SUMMARY "Prints a letter.")
#
# The sources define the program's entry point, `void program_main()` (ENTRY
# names another), and include the libraries' umbrella headers:
# "graphics/talvane.h" (GRAPHICS cga or tandy: the build, and the display
# adapter the PC has) and "utility/talvane1.h" (UTILITY), with "pc/pc.h" for
# the PC itself. PRINTER is the printer attached by default (none, ibm or
# daisy); SUMMARY the line --help shows. The start file, main(), is made here.
function(talvane_add_program)
  cmake_parse_arguments(PROGRAM "UTILITY" "NAME;GRAPHICS;PRINTER;SUMMARY;ENTRY" "SOURCES" ${ARGN})
  if(NOT PROGRAM_NAME OR NOT PROGRAM_SOURCES)
    message(FATAL_ERROR "talvane_add_program: NAME and SOURCES are needed")
  endif()
  if(NOT PROGRAM_NAME MATCHES "^[A-Za-z_][A-Za-z0-9_-]*$")
    message(FATAL_ERROR "talvane_add_program: '${PROGRAM_NAME}' is not a program name (letters, digits, _ and -)")
  endif()
  set(video cga)
  set(libraries)
  if(PROGRAM_GRAPHICS)
    if(NOT PROGRAM_GRAPHICS MATCHES "^(cga|tandy)$")
      message(FATAL_ERROR "talvane_add_program(${PROGRAM_NAME}): GRAPHICS is cga or tandy, not '${PROGRAM_GRAPHICS}'")
    endif()
    set(video ${PROGRAM_GRAPHICS})
    list(APPEND libraries Talvane::${PROGRAM_GRAPHICS})
  endif()
  if(PROGRAM_UTILITY)
    list(APPEND libraries Talvane::utility)
  endif()
  if(NOT libraries)
    message(FATAL_ERROR "talvane_add_program(${PROGRAM_NAME}): name GRAPHICS cga|tandy, UTILITY or both")
  endif()
  if(NOT PROGRAM_PRINTER)
    set(PROGRAM_PRINTER none)
  endif()
  if(NOT PROGRAM_PRINTER MATCHES "^(none|ibm|daisy)$")
    message(FATAL_ERROR "talvane_add_program(${PROGRAM_NAME}): PRINTER is none, ibm or daisy, not '${PROGRAM_PRINTER}'")
  endif()
  if(NOT PROGRAM_ENTRY)
    set(PROGRAM_ENTRY program_main)
  endif()
  if(NOT PROGRAM_SUMMARY)
    set(PROGRAM_SUMMARY "${PROGRAM_NAME}, a program on the virtual PC.")
  endif()
  # The summary goes into a C++ string literal.
  string(REPLACE "\\" "\\\\" summary "${PROGRAM_SUMMARY}")
  string(REPLACE "\"" "\\\"" summary "${summary}")

  set(start ${CMAKE_CURRENT_BINARY_DIR}/talvane_start/${PROGRAM_NAME}.cpp)
  file(GENERATE OUTPUT ${start} CONTENT
"// The start file of ${PROGRAM_NAME}, made by talvane_add_program.
#include \"pc/launch.h\"

void ${PROGRAM_ENTRY}();

int main(int argc, char** argv) {
    const pc::ProgramInfo info{\"${PROGRAM_NAME}\", \"${summary}\", pc::VideoKind::${video},
                               pc::PrinterKind::${PROGRAM_PRINTER}};
    return pc::launch(argc, argv, info, ${PROGRAM_ENTRY});
}
")
  add_executable(${PROGRAM_NAME} ${PROGRAM_SOURCES} ${start})
  # The libraries call pc.h, which the virtual PC implements: it links last.
  target_link_libraries(${PROGRAM_NAME} PRIVATE ${libraries} Talvane::virtual_pc)
  target_compile_features(${PROGRAM_NAME} PRIVATE cxx_std_20)
endfunction()
