# What this configuration found of the optional packages and what each
# enables, printed at the end of configuring:
#
#   -- Talvane 4.0, optional parts:
#   --   SDL2              found      the window (--window) with live sound and keys
#   --   FFmpeg            not found  videos of a whole run (--video FILE.mkv or .webm)
#   --                               apt-get install libavformat-dev libavcodec-dev libswscale-dev
#
# The folders that look for the packages keep what they found to
# themselves; what they leave behind (cache entries, targets) tells.
function(talvane_summary_row name found enables packages)
  if(found)
    set(state "found    ")
  else()
    set(state "not found")
  endif()
  string(LENGTH "${name}" length)
  math(EXPR padding "18 - ${length}")
  string(REPEAT " " ${padding} pad)
  message(STATUS "  ${name}${pad}${state}  ${enables}")
  if(NOT found)
    message(STATUS "                               apt-get install ${packages}")
  endif()
endfunction()

function(talvane_summary)
  find_program(TALVANE_EMCMAKE emcmake)
  mark_as_advanced(TALVANE_EMCMAKE)
  set(x11 FALSE)
  if(X11_X11_LIB AND X11_Xtst_LIB)
    set(x11 TRUE)
  endif()
  set(freetype FALSE)
  if(TARGET make_rom_font)
    set(freetype TRUE)
  endif()
  message(STATUS "Talvane ${PROJECT_VERSION}, optional parts:")
  talvane_summary_row("SDL2" "${SDL2_FOUND}" "the window (--window) with live sound and keys; else headless"
    "libsdl2-dev")
  if(SDL2_FOUND)
    talvane_summary_row("X11 and XTest" "${x11}" "a lost display noticed; the window tests (under Xvfb)"
      "libx11-dev libxtst-dev xvfb xauth")
  endif()
  talvane_summary_row("FFmpeg" "${FFMPEG_FOUND}" "videos of a whole run (--video FILE.mkv or .webm)"
    "libavformat-dev libavcodec-dev libswscale-dev")
  talvane_summary_row("qpdf" "${TALVANE_QPDF_SONAME}" "printout.pdf: the printed pages as one document"
    "libqpdf-dev")
  talvane_summary_row("FreeType" "${freetype}" "make_rom_font: the 8 x 8 font source from the PC's fonts"
    "libfreetype-dev fonts-pc fonts-pc-extra")
  if(TALVANE_BENCHMARKS)
    talvane_summary_row("Google Benchmark" "${benchmark_FOUND}" "the benchmarks (benchmarks/)" "libbenchmark-dev")
  endif()
  talvane_summary_row("emscripten" "${TALVANE_EMCMAKE}" "the web page: emcmake cmake -S . -B build-web" "emscripten")
endfunction()
