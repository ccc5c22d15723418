# The build's level check, run by ctest ("levels.Includes"):
#   cmake -DKV_ROOT=DIR -P cmake/CheckLevels.cmake
# Reads every #include "..." of the levelled folders under DIR (the project root,
# or a test tree laid out like it) and fails, naming file, line and both folders,
# on an include of a higher level's header (or of a folder of the same level that
# the level table does not allow), of a folder outside the table, and on a source
# file in a folder under src/ that the table does not list.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/KvLevels.cmake)
if(NOT KV_ROOT)
  message(FATAL_ERROR "usage: cmake -DKV_ROOT=DIR -P CheckLevels.cmake")
endif()

kv_level_folders(table_folders)
# Longest folders first, so that "src/framework/data" wins over a shorter prefix.
list(SORT table_folders COMPARE STRING ORDER DESCENDING)

# The table's folder that holds PATH (from the project root), or "" outside it.
function(folder_holding path result_var)
  foreach(folder IN LISTS table_folders)
    string(LENGTH "${folder}/" length)
    string(SUBSTRING "${path}" 0 ${length} head)
    if(head STREQUAL "${folder}/")
      set(${result_var} ${folder} PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${result_var} "" PARENT_SCOPE)
endfunction()

set(faults "")
set(checked 0)
file(GLOB_RECURSE files RELATIVE ${KV_ROOT} ${KV_ROOT}/src/*.h ${KV_ROOT}/src/*.cpp
     ${KV_ROOT}/kvlanguage/*.h ${KV_ROOT}/kvlanguage/*.cpp)
foreach(file IN LISTS files)
  folder_holding(${file} from)
  if(from STREQUAL "")
    list(APPEND faults "${file}: its folder is not in the level table (cmake/KvLevels.cmake)")
    continue()
  endif()
  get_filename_component(file_dir ${KV_ROOT}/${file} DIRECTORY)
  file(STRINGS ${KV_ROOT}/${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" included "${line}")
    math(EXPR checked "${checked} + 1")
    if(included MATCHES "(^|/)\\.\\./")
      list(APPEND faults "${file}: \"${included}\" climbs out of its folder")
      continue()
    endif()
    if(EXISTS ${file_dir}/${included})
      continue()  # beside the including file: its own folder
    endif()
    folder_holding("src/${included}" to)
    if(to STREQUAL "")
      folder_holding("${included}" to)
    endif()
    if(to STREQUAL "")
      list(APPEND faults "${file}: \"${included}\" is in no folder of the level table")
      continue()
    endif()
    kv_may_use(${from} ${to} allowed)
    if(NOT allowed)
      kv_level_of(${from} from_level from_uses)
      kv_level_of(${to} to_level to_uses)
      list(APPEND faults "${file}: includes \"${included}\" of ${to} (level ${to_level}) from ${from} (level ${from_level})")
    endif()
  endforeach()
endforeach()

if(faults)
  list(JOIN faults "\n" report)
  list(LENGTH faults fault_count)
  message(NOTICE "${report}")
  message(FATAL_ERROR "${fault_count} includes against the level table (cmake/KvLevels.cmake)")
endif()
list(LENGTH files file_count)
message(STATUS "levels: ${checked} includes of ${file_count} files follow the level table")
