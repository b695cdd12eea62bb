# One static library per source folder, named after its path: src/platform/core -> hideout_platform_core.
# hideout_module(DEPS <libs...>) is called from the folder's own CMakeLists.txt.
function(hideout_module)
  cmake_parse_arguments(M "" "" "DEPS" ${ARGN})
  file(RELATIVE_PATH rel "${PROJECT_SOURCE_DIR}/src" "${CMAKE_CURRENT_SOURCE_DIR}")
  string(REPLACE "/" "_" name "${rel}")
  file(GLOB_RECURSE found CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  # A web/ subfolder holds the web build's backends: each replaces the file of its name beside it.
  set(srcs)
  foreach(src ${found})
    get_filename_component(dir "${src}" DIRECTORY)
    get_filename_component(file "${src}" NAME)
    get_filename_component(folder "${dir}" NAME)
    if(folder STREQUAL "web")
      if(EMSCRIPTEN)
        list(APPEND srcs "${src}")
      endif()
    elseif(NOT (EMSCRIPTEN AND EXISTS "${dir}/web/${file}"))
      list(APPEND srcs "${src}")
    endif()
  endforeach()
  add_library(hideout_${name} STATIC ${srcs})
  target_include_directories(hideout_${name} PUBLIC "${PROJECT_SOURCE_DIR}/src")
  target_link_libraries(hideout_${name} PUBLIC ${M_DEPS})
endfunction()

# One test program per test folder: tests/platform/core -> test_platform_core, every case its own CTest test.
function(hideout_tests)
  cmake_parse_arguments(T "" "" "DEPS" ${ARGN})
  file(RELATIVE_PATH rel "${PROJECT_SOURCE_DIR}/tests" "${CMAKE_CURRENT_SOURCE_DIR}")
  string(REPLACE "/" "_" name "${rel}")
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  if(NOT srcs)
    message(STATUS "tests/${rel}: no test sources yet")
    return()
  endif()
  add_executable(test_${name} ${srcs})
  target_link_libraries(test_${name} PRIVATE ${T_DEPS} hideout_test_support GTest::gtest GTest::gmock)
  # Each test runs (and is listed) through `cmake -E env` with the test environment: a list of
  # variables does not survive being handed to gtest_discover_tests as one property.
  set_target_properties(test_${name} PROPERTIES CROSSCOMPILING_EMULATOR "${CMAKE_COMMAND};-E;env;${HIDEOUT_TEST_ENV}")
  gtest_discover_tests(test_${name}
    DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}")
endfunction()

# Adds every subfolder that has a CMakeLists.txt.
function(hideout_add_subfolders)
  file(GLOB children LIST_DIRECTORIES true RELATIVE "${CMAKE_CURRENT_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}/*")
  list(SORT children)
  foreach(child ${children})
    if(IS_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}/${child}" AND EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt")
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()
