# Embeds every file under DIR (recursively, hidden files left out) into TARGET. A build step
# writes one generated source that pulls each file in with the assembler's .incbin, plus a table
# of relative paths ("fonts/SF-Pro-Text-Bold.otf") for platform::EmbeddedBundle. Adding or
# removing a file re-runs CMake (CONFIGURE_DEPENDS); changing one regenerates and recompiles
# that source only. Files from outside DIR join under names of their own with
# FILES name1 path1 name2 path2 ... (the country flags installed by scripts/setup).
set(TIVARO_RESOURCE_GENERATOR "${CMAKE_CURRENT_LIST_DIR}/embed_resources.cmake")

function(tivaro_embed_resources TARGET DIR)
  cmake_parse_arguments(PARSE_ARGV 2 _arg "" "" "FILES")
  file(GLOB_RECURSE _files CONFIGURE_DEPENDS LIST_DIRECTORIES false RELATIVE "${DIR}" "${DIR}/*")
  list(FILTER _files EXCLUDE REGEX "(^|/)\\.")
  list(SORT _files)

  # One line per resource: its name, a tab, its file.
  set(_inputs)
  set(_lines)
  foreach(_f IN LISTS _files)
    list(APPEND _inputs "${DIR}/${_f}")
    list(APPEND _lines "${_f}\t${DIR}/${_f}")
  endforeach()
  list(LENGTH _arg_FILES _n)
  if(_n GREATER 0)
    math(EXPR _last "${_n} - 1")
    foreach(_i RANGE 0 ${_last} 2)
      math(EXPR _j "${_i} + 1")
      list(GET _arg_FILES ${_i} _name)
      list(GET _arg_FILES ${_j} _path)
      list(APPEND _inputs "${_path}")
      list(APPEND _lines "${_name}\t${_path}")
    endforeach()
  endif()

  set(_list "${CMAKE_CURRENT_BINARY_DIR}/${TARGET}_resources.txt")
  string(JOIN "\n" _content ${_lines})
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
