# What cmake --install puts where:
#   lib/libtalvane_cga.a, libtalvane_tandy.a   the graphics library, one archive per build
#   lib/libtalvane1.a                          the utility library
#   lib/libtalvane_virtual_pc.a                the virtual PC the programs run on
#   include/talvane/                           the public headers: pc/pc.h and pc/launch.h,
#                                              graphics/talvane.h and utility/talvane1.h with
#                                              what they include, and each build's own
#                                              surface headers in cga/ and tandy/
#   lib/cmake/Talvane/                         find_package(Talvane): Talvane::cga,
#                                              Talvane::tandy, Talvane::utility,
#                                              Talvane::virtual_pc, talvane_add_program()
#   share/doc/talvane/LICENSE, NOTICE          the licence, and the character set's terms
#   lib/pkgconfig/talvane-cga.pc, talvane-tandy.pc   a graphics build with the utility
#                                              library and the virtual PC
#   bin/capture_compare, talvane-check-dos     the checks of a program: two captures
#                                              compared; the DOS build in DOSBox against
#                                              the virtual PC
#   share/talvane/dos-toolchain.cmake          the DOS toolchain file (find_package then
#                                              gives the DOS platform)
#   share/talvane/source/                      the sources the web and DOS platforms are
#                                              compiled from in a user's project: the
#                                              libraries, pc.h, the machine, the web
#                                              frontend and site, the DOS platform
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set_target_properties(talvane_cga PROPERTIES EXPORT_NAME cga)
set_target_properties(talvane_tandy PROPERTIES EXPORT_NAME tandy)
set_target_properties(talvane1 PROPERTIES EXPORT_NAME utility)
set_target_properties(virtual_pc PROPERTIES EXPORT_NAME virtual_pc OUTPUT_NAME talvane_virtual_pc)
set_target_properties(talvane_graphics_headers PROPERTIES EXPORT_NAME graphics_headers)

install(TARGETS talvane_cga talvane_tandy talvane1 virtual_pc talvane_graphics_headers pc_interface
        EXPORT TalvaneTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
set(talvane_includedir ${CMAKE_INSTALL_INCLUDEDIR}/talvane)

# The public headers keep their place under the top of the tree; a build's
# surface headers, which its users include unqualified, go to its own folder.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/platform/include/pc DESTINATION ${talvane_includedir})
foreach(target talvane_graphics_headers talvane1)
  get_target_property(headers ${target} TALVANE_PUBLIC_HEADERS)
  foreach(header IN LISTS headers)
    get_filename_component(folder ${header} DIRECTORY)
    install(FILES ${PROJECT_SOURCE_DIR}/${header} DESTINATION ${talvane_includedir}/${folder})
  endforeach()
endforeach()
foreach(build cga tandy)
  file(GLOB surface_headers ${PROJECT_SOURCE_DIR}/graphics/display/${build}/*.h)
  install(FILES ${surface_headers} DESTINATION ${talvane_includedir}/${build})
endforeach()

# The package. The window loads SDL2, and the video writer FFmpeg, when
# they are wanted: the users' programs link libpng and zlib only.
set(package_dir ${CMAKE_INSTALL_LIBDIR}/cmake/Talvane)
install(EXPORT TalvaneTargets NAMESPACE Talvane:: DESTINATION ${package_dir})
set(TALVANE_INSTALLED_SOURCE ${CMAKE_INSTALL_DATADIR}/talvane/source)
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/TalvaneConfig.cmake.in
                              ${PROJECT_BINARY_DIR}/package/TalvaneConfig.cmake INSTALL_DESTINATION ${package_dir}
                              PATH_VARS TALVANE_INSTALLED_SOURCE)
# Any word size: the same package serves emscripten (32-bit) and DOS; the
# native archives are checked against the host's in TalvaneConfig.cmake.
write_basic_package_version_file(${PROJECT_BINARY_DIR}/package/TalvaneConfigVersion.cmake
                                 COMPATIBILITY SameMajorVersion ARCH_INDEPENDENT)
install(FILES ${PROJECT_BINARY_DIR}/package/TalvaneConfig.cmake
              ${PROJECT_BINARY_DIR}/package/TalvaneConfigVersion.cmake
              ${PROJECT_SOURCE_DIR}/cmake/TalvaneProgram.cmake
              ${PROJECT_SOURCE_DIR}/cmake/TalvaneCaptureTest.cmake
        DESTINATION ${package_dir})

# pkg-config: the archives are static, so what they need is required outright.
set(pkg_requires "libpng zlib")
foreach(build cga tandy)
  string(TOUPPER ${build} macro)
  file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/package/talvane-${build}.pc @ONLY CONTENT
"prefix=\${pcfiledir}/../..
libdir=\${prefix}/${CMAKE_INSTALL_LIBDIR}
includedir=\${prefix}/${talvane_includedir}

Name: talvane-${build}
Description: The Talvane graphics library (${build} build) and the Talvane #1 utility library on a virtual PC
Version: ${PROJECT_VERSION}
Requires: ${pkg_requires}
Cflags: -std=c++20 -DTALVANE_${macro}=1 -I\${includedir} -I\${includedir}/${build}
Libs: -L\${libdir} -ltalvane_${build} -ltalvane1 -ltalvane_virtual_pc -lpthread -ldl -Wl,--wrap=exit
")
  install(FILES ${PROJECT_BINARY_DIR}/package/talvane-${build}.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
endforeach()

# The licence of the project's own code, and the terms of the third-party
# material the libraries carry (the virtual PC's character set).
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/NOTICE DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The tools that check a program.
install(TARGETS capture_compare EXPORT TalvaneTargets RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(PROGRAMS ${PROJECT_SOURCE_DIR}/platform/dos/talvane-check-dos.sh DESTINATION ${CMAKE_INSTALL_BINDIR}
        RENAME talvane-check-dos)

# The web and DOS platforms are compiled in a user's project from these
# sources (the lists of cmake/TalvaneSources.cmake), as the tree's own web and
# DOS builds compile them.
set(source_dir ${TALVANE_INSTALLED_SOURCE})
install(FILES ${PROJECT_SOURCE_DIR}/cmake/TalvaneSources.cmake DESTINATION ${source_dir}/cmake)
foreach(folder graphics utility platform)
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/${folder}/ DESTINATION ${source_dir}/${folder}
          FILES_MATCHING PATTERN "*.cpp" PATTERN "*.h" PATTERN "*.S" PATTERN "*.ld" PATTERN "*_platform.cmake"
                         REGEX "/web/site/")
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/platform/dos/toolchain.cmake DESTINATION ${CMAKE_INSTALL_DATADIR}/talvane
        RENAME dos-toolchain.cmake)
