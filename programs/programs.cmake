# The programs: one row each. The native, web and DOS builds make them from
# this table, and the build writes it out as bin/programs.txt (a line per
# program: name, build, DOS name, printer and summary, separated by tabs) for
# the scripts and tests that run them.
#
#   name     the folder under programs/ and the executable
#   build    cga or tandy (the graphics library's build, with programs/common)
#            or utility (the utility library)
#   DOS      the .COM file's name (8.3, without .COM)
#   printer  attached by default: none, ibm or daisy
#   summary  the line --help and the web page show
set(TALVANE_PROGRAMS "")
macro(talvane_program name build dos_name printer summary)
  list(APPEND TALVANE_PROGRAMS ${name})
  set(TALVANE_PROGRAM_${name}_BUILD ${build})
  set(TALVANE_PROGRAM_${name}_DOS_NAME ${dos_name})
  set(TALVANE_PROGRAM_${name}_PRINTER ${printer})
  set(TALVANE_PROGRAM_${name}_SUMMARY "${summary}")
endmacro()

#               name       build    DOS       printer  summary
talvane_program(cgademo    cga      CGADEMO   none     "The CGA graphics library demonstration: a slide show of its pages.")
talvane_program(tandemo    tandy    TANDEMO   none     "The Tandy 1000 graphics library demonstration: a slide show in sixteen colours.")
talvane_program(prntest    utility  PRNTEST   ibm      "Prints a test page of every mode of the IBM Graphics printer.")
talvane_program(daisytest  utility  DAISYTST  daisy    "Prints a test page on a daisy-wheel printer of the Diablo 630 kind.")
talvane_program(sysinfo    utility  SYSINFO   ibm      "Shows the equipment word, memory size and model code of the PC.")

# The table as bin/programs.txt.
function(talvane_write_program_list file)
  set(lines "")
  foreach(name IN LISTS TALVANE_PROGRAMS)
    string(APPEND lines "${name}\t${TALVANE_PROGRAM_${name}_BUILD}\t${TALVANE_PROGRAM_${name}_DOS_NAME}\t"
                        "${TALVANE_PROGRAM_${name}_PRINTER}\t${TALVANE_PROGRAM_${name}_SUMMARY}\n")
  endforeach()
  file(CONFIGURE OUTPUT ${file} CONTENT "${lines}")
endfunction()
