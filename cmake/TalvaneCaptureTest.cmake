# A program's screens against the expected ones, run by ctest (see
# talvane_add_capture_test in TalvaneProgram.cmake):
#
#   cmake -DPROGRAM=... -DEXPECTED=... -DWORK=... -DCOMPARE=... [-DARGS=...] [-DREFRESH=ON]
#         -P TalvaneCaptureTest.cmake
#
# Runs PROGRAM headless into WORK/capture and takes its pictures: the screens
# (NNN-reason.png) and the printed pages (page-N.png). Compares them with the
# EXPECTED folder by capture_compare (COMPARE): by their pixels, every one in
# both. REFRESH=ON copies them into EXPECTED instead, anew.
foreach(variable PROGRAM EXPECTED WORK COMPARE)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "TalvaneCaptureTest.cmake: -D${variable}=... is needed")
  endif()
endforeach()
file(REMOVE_RECURSE ${WORK})
separate_arguments(arguments UNIX_COMMAND "${ARGS}")
execute_process(COMMAND ${PROGRAM} --headless --quiet --out ${WORK}/capture ${arguments}
                RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} --headless failed (${status}): ${errors}")
endif()
file(GLOB pictures ${WORK}/capture/[0-9][0-9][0-9]-*.png ${WORK}/capture/page-*.png)
if(REFRESH)
  file(REMOVE_RECURSE ${EXPECTED})
  file(MAKE_DIRECTORY ${EXPECTED})
  if(pictures)
    file(COPY ${pictures} DESTINATION ${EXPECTED})
  endif()
  list(LENGTH pictures count)
  message(STATUS "${EXPECTED}: ${count} pictures, made anew")
  return()
endif()
if(NOT IS_DIRECTORY ${EXPECTED})
  message(FATAL_ERROR "no expected screens in ${EXPECTED}: make them with the refresh target (see the README)")
endif()
file(MAKE_DIRECTORY ${WORK}/pictures)
if(pictures)
  file(COPY ${pictures} DESTINATION ${WORK}/pictures)
endif()
execute_process(COMMAND ${COMPARE} ${EXPECTED} ${WORK}/pictures RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the screens differ from ${EXPECTED} (expected first; the new ones are in ${WORK}/pictures)")
endif()
