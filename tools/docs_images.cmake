# The README's pictures drawn anew from the code: the glyph sheets, the
# screens of cgademo and tandemo named below, copied into IMAGES, and
# cgademo-moving.png, an animated PNG of cgademo's title being drawn and its
# turtle at work, cut from a video of the run by ffmpeg (left as it is when
# the build has no FFmpeg or there is no ffmpeg to cut it).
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

# The moving picture: the title drawn (4.45 s to 5.4 s of the run, at 30
# frames a second) and the turtle page (44.4 s to 50.79 s, at 12: its last
# frame the finished picture, before the key moves it on), each
# holding its last frame a moment. The check leaves it out: the screens above
# already pin what the run draws, and the cut takes a while.
set(animation cgademo-moving.png)
if(CHECK)
  file(COPY_FILE ${CHECK}/${animation} ${IMAGES}/${animation})
else()
  find_program(FFMPEG ffmpeg)
  set(video ${WORK}/cgademo-video/run.mkv)
  if(FFMPEG)
    execute_process(COMMAND ${BIN}/cgademo --headless --quiet --out ${WORK}/cgademo-video --video ${video}
                    RESULT_VARIABLE video_status OUTPUT_QUIET ERROR_QUIET)
  endif()
  if(FFMPEG AND video_status EQUAL 0)
    # In a file: the graph's semicolons would split a CMake argument.
    file(WRITE ${WORK}/animation.filter
         "[0:v]fps=30,setpts=PTS-STARTPTS,tpad=stop_mode=clone:stop_duration=1.5[a];"
         "[1:v]fps=12,setpts=PTS-STARTPTS,tpad=stop_mode=clone:stop_duration=2[b];"
         "[a][b]concat=n=2:v=1:a=0[out]")
    run(${FFMPEG} -v error -y -ss 4.45 -t 0.95 -i ${video} -ss 44.4 -t 6.39 -i ${video}
        -filter_complex_script ${WORK}/animation.filter -map [out] -plays 0 -f apng ${IMAGES}/${animation})
  else()
    message(STATUS "no ffmpeg, or a build without FFmpeg: ${animation} is left as it is")
  endif()
endif()

if(CHECK)
  execute_process(COMMAND ${BIN}/capture_compare ${IMAGES} ${CHECK} RESULT_VARIABLE differs OUTPUT_VARIABLE report)
  if(differs)
    message(FATAL_ERROR "${CHECK} is not what the code draws now:\n${report}"
                        "run: cmake --build build --target docs_images")
  endif()
endif()
