# The structure the build keeps, and the README's pictures kept true.
#
# interface_rule: the libraries' and programs' sources see pc.h, launch.h and
# their own folders only. Each probe is a one-line source compiled with what a
# real target's sources see; those reaching for the virtual PC's insides must
# fail to find the header, the rest must build. The probes are built by the
# test, not by the build.
set(probe_dir ${CMAKE_CURRENT_BINARY_DIR}/interface_probes)
set(probes "")
function(add_interface_probe name expect header)
  file(CONFIGURE OUTPUT ${probe_dir}/${name}.cpp CONTENT "#include \"${header}\"\n")
  add_library(probe_${name} OBJECT EXCLUDE_FROM_ALL ${probe_dir}/${name}.cpp)
  target_link_libraries(probe_${name} PRIVATE ${ARGN})
  set(probes ${probes} "${name}:${expect}:${header}" PARENT_SCOPE)
endfunction()

# What a library source sees: the libraries' own headers and pc.h.
add_interface_probe(library_pc builds pc/pc.h talvane_cga talvane1)
add_interface_probe(library_own builds graphics/draw/lines.h talvane_cga)
add_interface_probe(library_machine fails machine/machine.h talvane_cga talvane1)
add_interface_probe(library_machine_from_top fails platform/machine/machine.h talvane_cga talvane1)
add_interface_probe(library_tables fails tables/video_modes.h talvane_tandy)
add_interface_probe(library_devices fails devices/video_adapter.h talvane1)
# What a program's source sees (its library's public headers only), and its
# start file, which links the virtual PC.
add_interface_probe(program_own builds programs/cgademo/cgademo.h cgademo_program)
add_interface_probe(program_frontends fails frontends/launch/options.h cgademo_program)
add_interface_probe(program_umbrella builds graphics/talvane.h cgademo_program)
add_interface_probe(program_library_insides fails graphics/draw/lines_internal.h cgademo_program)
add_interface_probe(start_file builds pc/launch.h cgademo_program virtual_pc)
add_interface_probe(start_file_machine fails machine/machine.h cgademo_program virtual_pc)

add_test(NAME interface_rule COMMAND ${CMAKE_COMMAND} -DBUILD_DIR=${PROJECT_BINARY_DIR} "-DPROBES=${probes}"
  -P ${CMAKE_CURRENT_SOURCE_DIR}/support/interface_rule.cmake)
set_tests_properties(interface_rule PROPERTIES TIMEOUT 300)

# docs_images_current: the README's pictures are what the code draws now.
add_test(NAME docs_images_current COMMAND ${CMAKE_COMMAND} -DBIN=${PROJECT_BINARY_DIR}/bin
  -DIMAGES=${CMAKE_CURRENT_BINARY_DIR}/docs-images -DWORK=${CMAKE_CURRENT_BINARY_DIR}/docs-images-work
  -DCHECK=${PROJECT_SOURCE_DIR}/docs/images -P ${PROJECT_SOURCE_DIR}/tools/docs_images.cmake)

# layers: inside platform/ every include points down the ladder and the
# include graph has no cycle.
find_package(Python3 COMPONENTS Interpreter QUIET)
if(Python3_Interpreter_FOUND)
  add_test(NAME platform_layers COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/tools/check_layers.py
    ${PROJECT_SOURCE_DIR}/platform)
  add_test(NAME platform_layers_check_finds_faults
    COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/tests/tools/check_layers_test.py)
  # The fault injection's check of a capture finds what it is there to find.
  add_test(NAME fault_injection_check_finds_faults
    COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/tests/tools/fault_injection_test.py)
endif()
