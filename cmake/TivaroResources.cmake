# Embeds every file under DIR (recursively, hidden files left out) into TARGET. A build step
# writes one generated source that pulls each file in with the assembler's .incbin, plus a table
# of relative paths ("fonts/SF-Pro-Text-Bold.otf") for platform::EmbeddedBundle. Adding or
# removing a file re-runs CMake (CONFIGURE_DEPENDS); changing one regenerates and recompiles
# that source only.
set(TIVARO_RESOURCE_GENERATOR "${CMAKE_CURRENT_LIST_DIR}/embed_resources.cmake")

function(tivaro_embed_resources TARGET DIR)
  file(GLOB_RECURSE _files CONFIGURE_DEPENDS LIST_DIRECTORIES false RELATIVE "${DIR}" "${DIR}/*")
  list(FILTER _files EXCLUDE REGEX "(^|/)\\.")
  list(SORT _files)

  set(_inputs)
  foreach(_f IN LISTS _files)
    list(APPEND _inputs "${DIR}/${_f}")
  endforeach()

  set(_list "${CMAKE_CURRENT_BINARY_DIR}/${TARGET}_resources.txt")
  string(JOIN "\n" _content ${_files})
  file(CONFIGURE OUTPUT "${_list}" CONTENT "${_content}\n" @ONLY)

  set(_out "${CMAKE_CURRENT_BINARY_DIR}/${TARGET}_resources.cpp")
  add_custom_command(
    OUTPUT "${_out}"
    COMMAND "${CMAKE_COMMAND}" "-DRESOURCE_DIR=${DIR}" "-DLIST_FILE=${_list}" "-DOUTPUT=${_out}"
            -P "${TIVARO_RESOURCE_GENERATOR}"
    DEPENDS ${_inputs} "${_list}" "${TIVARO_RESOURCE_GENERATOR}"
    COMMENT "Embedding ${DIR} into ${TARGET}"
    VERBATIM)
  target_sources(${TARGET} PRIVATE "${_out}")
endfunction()
