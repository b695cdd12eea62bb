# Installs the build into a scratch prefix and runs the installed program from another folder:
# it must find its assets beside itself (prefix/share/hideout), with no source tree to fall back on.
# cmake -DBUILD_DIR=... -DWORK_DIR=... -P InstalledProgram.cmake
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}/elsewhere")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${WORK_DIR}/prefix"
                RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${rc}")
endif()
foreach(file bin/hideout share/hideout/levels/House.json share/hideout/sounds/click.wav
        share/applications/hideout.desktop share/icons/hicolor/256x256/apps/hideout.png)
  if(NOT EXISTS "${WORK_DIR}/prefix/${file}")
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()

set(program "${WORK_DIR}/prefix/bin/hideout")
execute_process(COMMAND "${CMAKE_COMMAND}" -E env --unset=HIDEOUT_SOURCE_DIR "${program}" --version
                WORKING_DIRECTORY "${WORK_DIR}/elsewhere" RESULT_VARIABLE rc OUTPUT_VARIABLE version)
if(NOT rc EQUAL 0 OR NOT version MATCHES "^hideout [0-9]+\\.[0-9]+")
  message(FATAL_ERROR "--version gave ${rc}: ${version}")
endif()
execute_process(COMMAND "${CMAKE_COMMAND}" -E env --unset=HIDEOUT_SOURCE_DIR "${program}" --headless --scene Warehouse
                        --frames 30 --trace trace.jsonl --data-dir data
                WORKING_DIRECTORY "${WORK_DIR}/elsewhere" RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR err MATCHES "\\[error\\]")
  message(FATAL_ERROR "the installed program failed (${rc}): ${out}${err}")
endif()
file(READ "${WORK_DIR}/elsewhere/trace.jsonl" trace)
if(NOT trace MATCHES "\"scene_loaded\",\"scene\":\"Warehouse\"")
  message(FATAL_ERROR "the installed program did not load its level: ${trace}")
endif()
# The build tree's own program finds the sources' assets through the build tree's share/hideout.
if(NOT IS_SYMLINK "${BUILD_DIR}/share/hideout" OR NOT EXISTS "${BUILD_DIR}/share/hideout/levels/House.json")
  message(FATAL_ERROR "the build tree has no share/hideout link to the assets")
endif()
message(STATUS "installed program ran from ${WORK_DIR}/elsewhere")
