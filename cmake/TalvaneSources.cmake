# The libraries' sources: the one list every build reads (the host build, the
# web and DOS, in the tree and from the installed package). Each is a set of
# folders under the top of the tree whose .cpp files make the library.
include_guard(GLOBAL)

# The graphics library, both builds; a build adds graphics/display/<build>,
# its display surface.
set(TALVANE_GRAPHICS_FOLDERS graphics/display graphics/draw graphics/text graphics/turtle graphics/sound)
set(TALVANE_UTILITY_FOLDERS utility)
# The virtual PC's machine, below any frontend.
set(TALVANE_MACHINE_FOLDERS platform/tables platform/devices platform/machine)

# talvane_sources(VAR ROOT FOLDER...): the .cpp files of the folders under ROOT.
function(talvane_sources var root)
  set(sources)
  foreach(folder IN LISTS ARGN)
    file(GLOB found CONFIGURE_DEPENDS ${root}/${folder}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  set(${var} ${sources} PARENT_SCOPE)
endfunction()
