# Runs ModuleOrder.cmake on a small tree with known faults and expects each one reported by file
# and include, and a clean tree passed.
#   cmake -DCHECK=<ModuleOrder.cmake> -DWORK_DIR=<scratch folder> -P ModuleOrderCheckTest.cmake
cmake_minimum_required(VERSION 3.25)
set(tree "${WORK_DIR}/src")
file(REMOVE_RECURSE "${tree}")

# file | its text | what the report must say about it ("" when nothing)
set(cases
  "platform/core/Engine.h|#include \"platform/math/Vector3.h\"\n#include \"platform/core/Log.h\"|"
  "platform/core/Log.cpp|#include <vector>\n// #include \"platform/ui/Canvas.h\" (commented out)|"
  "platform/core/Bad.cpp|#include \"platform/ui/Canvas.h\"|src/platform/core/Bad.cpp: #include \"platform/ui/Canvas.h\": platform/ui is not above platform/core"
  "platform/ui/Canvas.h|  #  include \"match/GameMode.h\"|src/platform/ui/Canvas.h: #include \"match/GameMode.h\": platform code must not include game code"
  "platform/ui/Widget.cpp|#include \"platform/uii/Typo.h\"|src/platform/ui/Widget.cpp: #include \"platform/uii/Typo.h\": platform/uii is not above platform/ui"
  "platform/stray/Stray.cpp|// a module folder left out of the order|src/platform/stray/Stray.cpp: not in a module folder")
set(expected)
foreach(entry ${cases})
  string(REPLACE "|" ";" fields "${entry}")
  list(GET fields 0 file)
  list(GET fields 1 text)
  list(GET fields 2 report)
  file(WRITE "${tree}/${file}" "${text}\n")
  if(report)
    list(APPEND expected "${report}")
  endif()
endforeach()

function(run_check out_result out_output)
  execute_process(COMMAND "${CMAKE_COMMAND}" -DSOURCE_DIR=${tree} -DMODULES=math,core,ui -P "${CHECK}"
                  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  set(${out_result} "${result}" PARENT_SCOPE)
  set(${out_output} "${output}" PARENT_SCOPE)
endfunction()

run_check(result output)
if(result EQUAL 0)
  message(FATAL_ERROR "the check passed a tree with faults:\n${output}")
endif()
foreach(report ${expected})
  string(FIND "${output}" "${report}" at)
  if(at LESS 0)
    message(FATAL_ERROR "the check did not report \"${report}\":\n${output}")
  endif()
endforeach()
foreach(clean "platform/core/Engine.h" "platform/core/Log.cpp")
  string(FIND "${output}" "src/${clean}" at)
  if(NOT at LESS 0)
    message(FATAL_ERROR "the check reported the clean file ${clean}:\n${output}")
  endif()
endforeach()

# With the faults gone the same tree passes.
file(REMOVE "${tree}/platform/core/Bad.cpp" "${tree}/platform/ui/Canvas.h" "${tree}/platform/ui/Widget.cpp")
file(REMOVE_RECURSE "${tree}/platform/stray")
run_check(result output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the check failed a clean tree:\n${output}")
endif()
