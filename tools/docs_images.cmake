# The README's pictures drawn anew from the code: the glyph sheets, and the
# screens of cgademo and tandemo named below, copied into IMAGES.
#
#   cmake -DBIN=build/bin -DIMAGES=docs/images -DWORK=build/docs-images -P tools/docs_images.cmake
#
# cmake --build build --target docs_images runs it. With -DCHECK=DIR the
# pictures drawn into IMAGES are compared with those in DIR by their pixels
# (capture_compare), and the run fails if they differ: the test
# docs_images_current does that against docs/images.
set(screens  # program, snapshot, picture
  "cgademo 001-key cgademo-title"
  "cgademo 010-mode cgademo-night"
  "tandemo 010-key tandemo-night")
foreach(variable BIN IMAGES WORK)
  if(NOT ${variable})
    message(FATAL_ERROR "docs_images.cmake needs -D${variable}=...")
  endif()
endforeach()

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE errors)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${ARGN} failed (${status}): ${errors}")
  endif()
endfunction()

file(REMOVE_RECURSE ${WORK})
if(CHECK)
  file(REMOVE_RECURSE ${IMAGES})
endif()
run(${BIN}/glyph_sheet ${IMAGES})
foreach(screen IN LISTS screens)
  string(REPLACE " " ";" fields "${screen}")
  list(GET fields 0 program)
  list(GET fields 1 snapshot)
  list(GET fields 2 picture)
  if(NOT EXISTS ${WORK}/${program})
    run(${BIN}/${program} --headless --quiet --out ${WORK}/${program})
  endif()
  file(COPY_FILE ${WORK}/${program}/${snapshot}.png ${IMAGES}/${picture}.png)
endforeach()

if(CHECK)
  execute_process(COMMAND ${BIN}/capture_compare ${IMAGES} ${CHECK} RESULT_VARIABLE differs OUTPUT_VARIABLE report)
  if(differs)
    message(FATAL_ERROR "${CHECK} is not what the code draws now:\n${report}"
                        "run: cmake --build build --target docs_images")
  endif()
endif()
