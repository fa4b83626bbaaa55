# Adds every .cpp under the calling folder (recursively) to TARGET.
# New files are picked up at the next build without editing CMake.
function(tivaro_glob_sources TARGET)
  file(GLOB_RECURSE _srcs CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  if(_srcs)
    target_sources(${TARGET} PRIVATE ${_srcs})
  endif()
endfunction()
