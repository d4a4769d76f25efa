# Unity builds: a library's sources compile in groups, one compiler run per group, so the headers and templates
# they share are parsed once per group instead of once per file. A clean build (CI) is much faster; an edit
# recompiles its whole group, so developers' builds keep it off: ZEN_UNITY=ON turns it on.
option(ZEN_UNITY "Compile the libraries' sources in unity groups" OFF)

# Moves the sources that use Qt's `emit` keyword to the front of the list `var`. The state holders' header
# undefines that keyword for the rest of a unit; with these files first in the list they also come first in
# their unit, before any file that includes that header.
function(zen_unity_order var)
  set(first "")
  set(rest "")
  foreach(src IN LISTS ${var})
    set(uses_emit "")
    if(src MATCHES "\\.cpp$")
      file(STRINGS "${src}" uses_emit REGEX "(^|[^A-Za-z0-9_.>:])emit +[A-Za-z_]")
    endif()
    if(uses_emit)
      list(APPEND first "${src}")
    else()
      list(APPEND rest "${src}")
    endif()
  endforeach()
  set(${var} ${first} ${rest} PARENT_SCOPE)
endfunction()

# zen_unity(<target> [SKIP files...]): one unit per module folder (the first two levels below the target's
# source folder, e.g. features/home), and one for the C++ that qmlcachegen makes of the target's QML.
# The files directly in the source folder form one more unit. Sources named after SKIP (their file-local names
# clash with another file's of the same unit) compile alone.
function(zen_unity target)
  cmake_parse_arguments(U "" "" "SKIP" ${ARGN})
  if(NOT ZEN_UNITY)
    return()
  endif()
  get_target_property(source_dir ${target} SOURCE_DIR)
  get_target_property(binary_dir ${target} BINARY_DIR)
  set(skip "")
  foreach(src IN LISTS U_SKIP)
    get_filename_component(src "${src}" ABSOLUTE BASE_DIR "${source_dir}")
    list(APPEND skip "${src}")
  endforeach()
  get_target_property(sources ${target} SOURCES)
  foreach(src IN LISTS sources)
    get_filename_component(path "${src}" ABSOLUTE BASE_DIR "${source_dir}")
    set(group "")
    if(path MATCHES "^${binary_dir}/\\.rcc/qmlcache/${target}_(.*)_qml\\.cpp$")
      # The QML's byte code (data arrays, no names of their own outside per-file namespaces): one unit for the
      # whole module, whose compile time is mostly the headers every unit reads.
      set_source_files_properties("${path}" TARGET_DIRECTORY ${target} PROPERTIES UNITY_GROUP qml)
      continue()
    elseif(path MATCHES "\\.cpp$" AND NOT path IN_LIST skip AND NOT path MATCHES "^${binary_dir}/")
      file(RELATIVE_PATH rel "${source_dir}" "${path}")
    else()
      continue()
    endif()
    if(rel MATCHES "^\\.\\.")
      continue()
    endif()
    string(REPLACE "/" ";" parts "${rel}")
    list(LENGTH parts depth)
    if(depth GREATER 2)
      list(SUBLIST parts 0 2 parts)
    elseif(depth EQUAL 2)
      list(SUBLIST parts 0 1 parts)
    else()
      set(parts top)
    endif()
    string(JOIN "_" group ${parts})
    set_source_files_properties("${path}" TARGET_DIRECTORY ${target} PROPERTIES UNITY_GROUP "${group}")
  endforeach()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
  # Coroutine frames of functions in an included file's anonymous namespace trip this warning in a unit.
  target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
endfunction()
