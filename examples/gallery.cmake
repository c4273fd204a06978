# The examples' pictures for examples/README.md: each example run headless,
# its last screen (a printing example: its first printed page) copied to
# examples/images/NAME.png. With -DCHECK=ON nothing is copied: the run fails
# if a picture differs from the one committed.
#
#   cmake -DBIN=build/bin -DIMAGES=examples/images -DWORK=build/gallery -P examples/gallery.cmake
set(examples lines_and_boxes circles_and_ellipses turtle_star fonts tune_and_siren tandy_sixteen_colours
             graphics_printer_page daisy_wheel_letter)
foreach(variable BIN IMAGES WORK)
  if(NOT ${variable})
    message(FATAL_ERROR "gallery.cmake needs -D${variable}=...")
  endif()
endforeach()
file(MAKE_DIRECTORY ${IMAGES})
set(stale)
foreach(example IN LISTS examples)
  set(out ${WORK}/${example})
  file(REMOVE_RECURSE ${out})
  execute_process(COMMAND ${BIN}/${example} --headless --quiet --out ${out}
                  RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE errors)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${example} failed (${status}): ${errors}")
  endif()
  if(EXISTS ${out}/page-1.png)
    set(picture ${out}/page-1.png)
  else()
    file(GLOB screens ${out}/[0-9][0-9][0-9]*.png)
    list(SORT screens)
    list(POP_BACK screens picture)
  endif()
  if(CHECK)
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${picture} ${IMAGES}/${example}.png
                    RESULT_VARIABLE differs)
    if(differs)
      list(APPEND stale ${example})
    endif()
  else()
    file(COPY_FILE ${picture} ${IMAGES}/${example}.png)
  endif()
endforeach()
if(stale)
  message(FATAL_ERROR "examples/images is not what the examples draw now (${stale}); "
                      "run: cmake --build build --target examples_gallery")
endif()
