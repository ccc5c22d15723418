# Helpers that turn a folder into a target. Sources are globbed so that a new
# file needs no edit of a shared list; each folder names only its dependencies.
include(${CMAKE_CURRENT_LIST_DIR}/KvLevels.cmake)

function(kv_apply_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter)
  if(KV_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

if(KV_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# kv_stage_headers(TARGET PATH [FILES names...])
# Gives TARGET a staged include tree of its own, build/include/TARGET, holding one
# symbolic link PATH (as includes spell it, "platform/automation") to the folder
# PATH of the project (src/PATH when that exists), or only the named FILES of it.
# A whole folder is linked, so a header added later needs no edit. Whoever links
# TARGET sees these headers, and no other folder of the project.
function(kv_stage_headers target include_path)
  cmake_parse_arguments(ARG "" "" "FILES" ${ARGN})
  set(source ${PROJECT_SOURCE_DIR}/src/${include_path})
  if(NOT IS_DIRECTORY ${source})
    set(source ${PROJECT_SOURCE_DIR}/${include_path})
  endif()
  set(root ${CMAKE_BINARY_DIR}/include/${target})
  set(stage ${root}/${include_path})
  get_filename_component(parent ${stage} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  if(ARG_FILES)
    file(MAKE_DIRECTORY ${stage})
    foreach(name IN LISTS ARG_FILES)
      file(CREATE_LINK ${source}/${name} ${stage}/${name} SYMBOLIC)
    endforeach()
  elseif(NOT IS_SYMLINK ${stage})
    file(CREATE_LINK ${source} ${stage} SYMBOLIC)
  endif()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${root})
  else()
    target_include_directories(${target} PUBLIC ${root})
  endif()
endfunction()

# Refuses, at configure time, a dependency of the current folder's target on a
# target of a higher level (or of its own level, unless the level table allows it).
function(kv_check_dependency_levels name folder)
  set_target_properties(${name} PROPERTIES KV_LEVEL_FOLDER ${folder})
  foreach(dependency IN LISTS ARGN)
    if(NOT TARGET ${dependency})
      continue()
    endif()
    get_target_property(dependency_folder ${dependency} KV_LEVEL_FOLDER)
    if(NOT dependency_folder)
      continue()
    endif()
    kv_may_use(${folder} ${dependency_folder} allowed)
    if(NOT allowed)
      message(FATAL_ERROR "${name} (${folder}) may not depend on ${dependency} "
        "(${dependency_folder}): see the level table in cmake/KvLevels.cmake")
    endif()
  endforeach()
endfunction()

# kv_library(NAME [SHARED] [DEPENDS targets...])
# Builds every .cpp of the current folder (recursively) into one library. Its
# public headers are its own folder's, staged so that includes read
# "platform/automation/Variant.h"; the folder must be in the level table.
function(kv_library name)
  cmake_parse_arguments(ARG "SHARED" "" "DEPENDS" ${ARGN})
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  kv_level_of(${folder} level uses)
  if(level STREQUAL "")
    message(FATAL_ERROR "${folder} is not in the level table (cmake/KvLevels.cmake)")
  endif()
  string(REGEX REPLACE "^src/" "" include_path ${folder})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  list(FILTER sources INCLUDE REGEX "\\.(cpp|h)$")
  set(cpp_sources ${sources})
  list(FILTER cpp_sources INCLUDE REGEX "\\.cpp$")
  if(NOT cpp_sources)
    # A folder without code of its own yet (or of headers only) still offers its
    # headers and its place in the levels.
    add_library(${name} INTERFACE)
    kv_stage_headers(${name} ${include_path})
    target_link_libraries(${name} INTERFACE ${ARG_DEPENDS})
    kv_check_dependency_levels(${name} ${folder} ${ARG_DEPENDS})
    return()
  endif()
  if(ARG_SHARED)
    add_library(${name} SHARED ${sources})
  else()
    add_library(${name} STATIC ${sources})
  endif()
  kv_stage_headers(${name} ${include_path})
  target_link_libraries(${name} PUBLIC ${ARG_DEPENDS})
  kv_check_dependency_levels(${name} ${folder} ${ARG_DEPENDS})
  kv_apply_warnings(${name})
endfunction()

# kv_test(NAME [DATABASE] DEPENDS targets...)
# One test executable from every .cpp of the current folder, discovered by ctest.
# DATABASE labels its tests "database": scripts/test runs those once more on
# PostgreSQL (ctest -L database).
function(kv_test name)
  cmake_parse_arguments(ARG "DATABASE" "" "DEPENDS" ${ARGN})
  set(labels "")
  if(ARG_DATABASE)
    set(labels LABELS database)
  endif()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_DEPENDS} kvtestsupport GTest::gtest GTest::gmock)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_compile_options(${name} PRIVATE -include ${PROJECT_SOURCE_DIR}/tests/support/QtPrinters.h)
  kv_apply_warnings(${name})
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" ${labels}
    DISCOVERY_TIMEOUT 60)
endfunction()
