# talvane_add_program refuses what it cannot make, naming the word at fault,
# before anything is built: each case a project of one call, configured.
#
#   cmake -DPROGRAM_CMAKE=cmake/TalvaneProgram.cmake -DWORK=DIR -P program_keywords_test.cmake
set(cases
  "UTILTY misspelt|NAME x SOURCES x.cpp GRAPHICS cga UTILTY|'UTILTY' is not one of its keywords"
  "GRAPHIC among the sources|NAME x SOURCES x.cpp GRAPHIC cga|'GRAPHIC' is not one of its keywords"
  "unknown build|NAME x SOURCES x.cpp GRAPHICS ega|GRAPHICS is cga or tandy, not 'ega'"
  "unknown printer|NAME x SOURCES x.cpp UTILITY PRINTER laser|PRINTER is one of ibm, daisy, none, not 'laser'"
  "no library|NAME x SOURCES x.cpp|name GRAPHICS cga|tandy, UTILITY or both"
  "no sources|NAME x GRAPHICS cga|NAME and SOURCES are needed"
  "keyword without its value|NAME x SOURCES x.cpp GRAPHICS cga PRINTER|PRINTER needs a value"
  "DOS name too long|NAME x SOURCES x.cpp GRAPHICS cga DOS_NAME NINELETTR|DOS_NAME is up to eight"
  "a name that is no name|NAME 9lives SOURCES x.cpp GRAPHICS cga|'9lives' is not a program name")
set(failures 0)
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 what)
  list(GET parts 1 call)
  list(SUBLIST parts 2 -1 expected)
  list(JOIN expected "|" expected)
  string(MAKE_C_IDENTIFIER "${what}" folder)
  set(project ${WORK}/${folder})
  file(REMOVE_RECURSE ${project})
  file(WRITE ${project}/x.cpp "void program_main() {}\n")
  file(WRITE ${project}/CMakeLists.txt "cmake_minimum_required(VERSION 3.25)
project(keywords LANGUAGES CXX)
include(${PROGRAM_CMAKE})
talvane_add_program(${call})
")
  execute_process(COMMAND ${CMAKE_COMMAND} -S ${project} -B ${project}/build
                  RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE errors)
  string(REGEX REPLACE "[ \t\r\n]+" " " errors "${errors}")
  string(FIND "${errors}" "${expected}" found)
  if(status EQUAL 0 OR found EQUAL -1)
    message(SEND_ERROR "${what}: talvane_add_program(${call}) gave status ${status} and: ${errors}")
    math(EXPR failures "${failures} + 1")
  endif()
endforeach()
if(failures EQUAL 0)
  list(LENGTH cases count)
  message(STATUS "all ${count} refused, each naming its fault")
endif()
