# The crash test's saver keeps its own files bounded, so that the crash test can run as many kills
# as it is asked for: after more versions than the analytics bound holds, the analytics file stays
# under it and the check reads every file whole.
#   cmake -DSAVER=<crash_saver> -DWORK_DIR=<scratch folder> -P SaverBoundsTest.cmake
cmake_minimum_required(VERSION 3.25)
set(versions 80)      # 16 KiB lines: 1.3 MiB unbounded
set(bound 1048576)    # the saver's analytics bound
set(line 20000)       # one line and a little
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
execute_process(COMMAND "${SAVER}" save "${WORK_DIR}" 1 ${versions} RESULT_VARIABLE result ERROR_VARIABLE err)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "crash_saver save failed (${result}): ${err}")
endif()
file(SIZE "${WORK_DIR}/analytics/crash.jsonl" size)
math(EXPR most "${bound} + ${line}")
if(size GREATER most)
  message(FATAL_ERROR "the analytics file grew to ${size} bytes, past the bound of ${bound}")
endif()
execute_process(COMMAND "${SAVER}" check "${WORK_DIR}" RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT result EQUAL 0 OR NOT out MATCHES "analytics ${versions}\n")
  message(FATAL_ERROR "crash_saver check (${result}) after ${versions} versions:\n${out}${err}")
endif()
file(REMOVE_RECURSE "${WORK_DIR}")
