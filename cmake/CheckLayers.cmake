# The layering check: every #include of a source or header file must name a header of its
# own layer or of a layer it depends on, as DESIGN.md draws the arrows and the library
# targets link. Run by ctest (test "layering"):
#   cmake -DKV_SOURCE_DIR=<tree> -P cmake/CheckLayers.cmake
# Prints every violation as "<file>:<line>: <layer> includes <header> (<layer>)" and fails
# when there is one.

cmake_minimum_required(VERSION 3.25)

# Layers by folder, most specific first; a file belongs to the first folder that holds it.
# "folder=layer" puts a folder into another layer (the firebird driver is the engine's).
set(kv_layer_folders
  platform/vcl/qt platform/vcl platform/db/firebird/engine=platform/db platform/db/firebird platform/db/sqlite platform/db platform/base
  platform/media/qt platform/media platform/print/qt platform/print/cups platform/print
  runtime/core runtime/data/v3 runtime/data/controls runtime/data/forms runtime/forms runtime/data runtime/system runtime/design
  runtime/testdriver runtime/kvwin32 runtime/controls runtime/interp runtime/host
  include/kv4 modules tools/jet tools/update/install tools/update=modules tools/repair tools/reindex
  tools/rastkonv tools/efudial tools/tovpcsql tools/tovbarco)

# Header spellings by the layer they belong to, most specific first.
set(kv_header_prefixes
  "vcl/qt/=platform/vcl/qt" "vcl/=platform/vcl" "db/firebird/engine/=platform/db"
  "db/firebird/=platform/db/firebird"
  "db/sqlite/=platform/db/sqlite" "db/=platform/db" "base/=platform/base" "print/qt/=platform/print/qt"
  "print/cups/=platform/print/cups" "print/=platform/print"
  "media/qt/=platform/media/qt" "media/=platform/media"
  "core/=runtime/core" "data/v3/=runtime/data/v3" "data/controls/=runtime/data/controls" "data/forms/=runtime/data/forms" "forms/=runtime/forms" "data/=runtime/data"
  "system/=runtime/system" "design/=runtime/design" "testdriver/=runtime/testdriver"
  "kvwin32/=runtime/kvwin32" "controls/=runtime/controls" "interp/=runtime/interp" "host/=runtime/host"
  "kv4/=include/kv4" "jet/=tools/jet" "startup/=modules" "library/=modules"
  "install/=tools/update/install")

# What each layer may include besides itself (the arrows of DESIGN.md, as the targets link).
# "qt", "sqlite", "firebird", "cups" and "zint" stand for the outside libraries' own headers.
set(kv_deps_platform/base "")
set(kv_deps_platform/vcl platform/base)
set(kv_deps_platform/vcl/qt platform/vcl platform/base qt)
set(kv_deps_platform/db/sqlite platform/db platform/base sqlite)
set(kv_deps_platform/db/firebird platform/base firebird)
set(kv_deps_platform/db platform/db/sqlite platform/db/firebird platform/base)
set(kv_deps_platform/print platform/vcl platform/base)
set(kv_deps_platform/print/qt platform/print/cups platform/print platform/vcl/qt platform/vcl platform/base qt)
set(kv_deps_platform/print/cups platform/print platform/vcl platform/base cups)
set(kv_deps_platform/media platform/vcl platform/base)
set(kv_deps_platform/media/qt platform/media platform/vcl/qt platform/vcl platform/base qt)
set(kv_deps_include/kv4 "")
set(kv_deps_runtime/core platform/vcl platform/base include/kv4)
set(kv_deps_runtime/data/v3 platform/base)
set(kv_deps_runtime/data runtime/data/v3 runtime/core platform/db platform/vcl platform/base include/kv4)
set(kv_deps_runtime/forms runtime/core platform/vcl platform/base include/kv4)
set(kv_deps_runtime/data/forms runtime/forms runtime/data runtime/data/v3 runtime/core platform/db platform/vcl
    platform/base include/kv4)
set(kv_deps_runtime/system runtime/forms runtime/data runtime/data/v3 runtime/core platform/db
    platform/vcl platform/base include/kv4)
set(kv_deps_runtime/design runtime/forms runtime/data runtime/data/v3 runtime/core platform/db
    platform/vcl platform/base include/kv4)
set(kv_deps_runtime/testdriver runtime/data runtime/data/v3 runtime/core platform/db platform/vcl
    platform/base include/kv4)
set(kv_deps_runtime/controls runtime/design runtime/forms runtime/data runtime/data/v3 runtime/core
    platform/print platform/media platform/db platform/vcl platform/base include/kv4)
set(kv_deps_runtime/data/controls runtime/controls runtime/design runtime/forms runtime/data runtime/data/v3
    runtime/core platform/print platform/media platform/db platform/vcl platform/base include/kv4)
set(kv_deps_runtime/interp runtime/forms runtime/data runtime/data/v3 runtime/core platform/db
    platform/vcl platform/base include/kv4)
set(kv_deps_runtime/host runtime/data/controls runtime/controls runtime/forms runtime/data runtime/data/v3 runtime/core
    platform/db platform/vcl platform/base include/kv4)
set(kv_deps_runtime/kvwin32 runtime/testdriver runtime/design runtime/system runtime/data/controls runtime/data/forms
    runtime/controls runtime/interp runtime/host runtime/forms runtime/data runtime/data/v3 runtime/core platform/print
    platform/media platform/db platform/vcl platform/base include/kv4)
set(kv_deps_modules include/kv4)
set(kv_deps_tools/jet runtime/core platform/vcl platform/base include/kv4)
set(kv_deps_tools/update/install platform/db platform/base modules)
set(kv_deps_tools/repair modules include/kv4 platform/db platform/base)
set(kv_deps_tools/reindex platform/vcl platform/db platform/base)
set(kv_deps_tools/rastkonv qt)
set(kv_deps_tools/efudial platform/base)
set(kv_deps_tools/tovpcsql platform/db platform/base qt)
set(kv_deps_tools/tovbarco platform/db platform/base qt zint)

if(NOT KV_SOURCE_DIR)
  message(FATAL_ERROR "CheckLayers: KV_SOURCE_DIR is not set")
endif()

function(kv_layer_of_file relative out)
  foreach(entry IN LISTS kv_layer_folders)
    string(REPLACE "=" ";" pair "${entry}")
    list(GET pair 0 folder)
    list(GET pair -1 layer)
    string(LENGTH "${folder}/" length)
    string(SUBSTRING "${relative}" 0 ${length} head)
    if(head STREQUAL "${folder}/")
      set(${out} "${layer}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${out} "" PARENT_SCOPE)
endfunction()

# The layer of a quoted include; "" for a header of the file's own folder.
function(kv_layer_of_header header out)
  foreach(entry IN LISTS kv_header_prefixes)
    string(REPLACE "=" ";" pair "${entry}")
    list(GET pair 0 prefix)
    list(GET pair 1 layer)
    string(LENGTH "${prefix}" length)
    string(SUBSTRING "${header}" 0 ${length} head)
    if(head STREQUAL prefix)
      set(${out} "${layer}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${out} "" PARENT_SCOPE)
endfunction()

# The outside library an angle include belongs to, or "".
function(kv_library_of_header header out)
  set(library "")
  if(header MATCHES "^Q[A-Za-z]*(/|$)" OR header MATCHES "^qt")
    set(library qt)
  elseif(header MATCHES "^sqlite3")
    set(library sqlite)
  elseif(header MATCHES "^(ibase|firebird/)")
    set(library firebird)
  elseif(header MATCHES "^cups/")
    set(library cups)
  elseif(header MATCHES "^zint")
    set(library zint)
  endif()
  set(${out} "${library}" PARENT_SCOPE)
endfunction()

set(violations 0)
file(GLOB_RECURSE files RELATIVE "${KV_SOURCE_DIR}"
  "${KV_SOURCE_DIR}/platform/*.h" "${KV_SOURCE_DIR}/platform/*.cpp"
  "${KV_SOURCE_DIR}/runtime/*.h" "${KV_SOURCE_DIR}/runtime/*.cpp"
  "${KV_SOURCE_DIR}/include/*.h" "${KV_SOURCE_DIR}/modules/*.h" "${KV_SOURCE_DIR}/modules/*.cpp"
  "${KV_SOURCE_DIR}/tools/jet/*.h" "${KV_SOURCE_DIR}/tools/jet/*.cpp"
  "${KV_SOURCE_DIR}/tools/update/*.h" "${KV_SOURCE_DIR}/tools/update/*.cpp")
list(SORT files)
foreach(relative IN LISTS files)
  kv_layer_of_file("${relative}" layer)
  if(NOT layer)
    continue()
  endif()
  set(allowed ${layer} ${kv_deps_${layer}})
  file(STRINGS "${KV_SOURCE_DIR}/${relative}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
  foreach(line IN LISTS lines)
    if(line MATCHES "#[ \t]*include[ \t]*\"([^\"]+)\"")
      set(header "${CMAKE_MATCH_1}")
      kv_layer_of_header("${header}" target)
    elseif(line MATCHES "#[ \t]*include[ \t]*<([^>]+)>")
      set(header "${CMAKE_MATCH_1}")
      kv_library_of_header("${header}" target)
    else()
      continue()
    endif()
    if(target AND NOT target IN_LIST allowed)
      message("${relative}: ${layer} includes ${header} (${target})")
      math(EXPR violations "${violations} + 1")
    endif()
  endforeach()
endforeach()

if(violations GREATER 0)
  message(FATAL_ERROR "${violations} include(s) against the layers (cmake/CheckLayers.cmake)")
endif()
list(LENGTH files count)
message(STATUS "Layers hold: ${count} files checked")
