# Builds each probe of tests/structure.cmake and checks it builds or fails as
# expected; a probe that fails must fail for want of its header.
#   cmake -DBUILD_DIR=build "-DPROBES=name:builds|fails:header;..." -P interface_rule.cmake
set(wrong 0)
foreach(probe IN LISTS PROBES)
  string(REPLACE ":" ";" fields "${probe}")
  list(GET fields 0 name)
  list(GET fields 1 expect)
  list(GET fields 2 header)
  execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target probe_${name}
    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
  string(FIND "${output}" "${header}" named)
  if(expect STREQUAL "builds" AND NOT status EQUAL 0)
    message("${name}: including ${header} should build but did not:\n${output}")
    math(EXPR wrong "${wrong} + 1")
  elseif(expect STREQUAL "fails" AND (status EQUAL 0 OR named EQUAL -1
                                      OR NOT output MATCHES "No such file|file not found"))
    message("${name}: including ${header} should fail for want of the header:\n${output}")
    math(EXPR wrong "${wrong} + 1")
  else()
    message("${name}: ${header} ${expect} as expected")
  endif()
endforeach()
if(wrong GREATER 0)
  message(FATAL_ERROR "${wrong} probe(s) broke the interface rule")
endif()
