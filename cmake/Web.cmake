# The web build (WebAssembly with emscripten). Its libraries come from the wasm cache that
# scripts/web builds from Debian's source packages, never from the host's /usr.
set(HIDEOUT_WEB_DEPS "${PROJECT_SOURCE_DIR}/build/web-deps/prefix" CACHE PATH "The libraries built for wasm")
if(NOT EXISTS "${HIDEOUT_WEB_DEPS}/lib/libSDL2.a")
  message(FATAL_ERROR "No wasm libraries in ${HIDEOUT_WEB_DEPS}: scripts/web builds them")
endif()
list(APPEND CMAKE_FIND_ROOT_PATH "${HIDEOUT_WEB_DEPS}")
set(ENV{PKG_CONFIG_LIBDIR} "${HIDEOUT_WEB_DEPS}/lib/pkgconfig:${HIDEOUT_WEB_DEPS}/share/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
set(SDL2_DIR "${HIDEOUT_WEB_DEPS}/lib/cmake/SDL2")
set(nlohmann_json_DIR "${HIDEOUT_WEB_DEPS}/share/cmake/nlohmann_json")

# What emscripten's libc++ lacks (src/platform/compat), ahead of the system headers.
include_directories(BEFORE "${PROJECT_SOURCE_DIR}/src/platform/compat")
include_directories(SYSTEM "${HIDEOUT_WEB_DEPS}/include")
# The engine catches what a step throws; no threads, so the page needs no special server headers.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)
# Tasks hand over to one another by symmetric transfer, a tail call.
add_compile_options(-mtail-call)
add_link_options(-mtail-call)
link_directories("${HIDEOUT_WEB_DEPS}/lib")

# GL: WebGL 2 through emscripten's bindings, where the desktop loads GL 3.3 through libepoxy.
add_library(hideout_gl INTERFACE)
target_include_directories(hideout_gl INTERFACE "${PROJECT_SOURCE_DIR}/src/platform/render/web")
target_link_options(hideout_gl INTERFACE -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2)

# The program for the page: hideout.js and hideout.wasm, with the assets and the interface's
# fonts packed into hideout.data at the paths the program looks for them, beside index.html.
function(hideout_web_program target)
  file(WRITE "${PROJECT_BINARY_DIR}/sdl-js-helpers.json" "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")
  set(fonts /usr/share/fonts/truetype/dejavu)
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}")
  target_link_options(${target} PRIVATE
    -sALLOW_MEMORY_GROWTH=1
    # The page adds the trace device and the fetched input script before the game starts.
    "-sEXPORTED_RUNTIME_METHODS=FS,addRunDependency,removeRunDependency"
    # The data folder on IndexedDB.
    -lidbfs.js
    # SDL2's audio and main-loop code call JS helpers that emscripten adds only for its own port;
    # their names start with '$', which a file keeps away from the shell.
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${PROJECT_BINARY_DIR}/sdl-js-helpers.json"
    "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/assets@/assets"
    "SHELL:--preload-file ${fonts}/DejaVuSans.ttf@${fonts}/DejaVuSans.ttf"
    "SHELL:--preload-file ${fonts}/DejaVuSans-Bold.ttf@${fonts}/DejaVuSans-Bold.ttf")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${PROJECT_SOURCE_DIR}/assets")
  # The page sides of the web backends (a module adds its own to HIDEOUT_WEB_JS_LIBRARIES).
  get_property(js_libraries GLOBAL PROPERTY HIDEOUT_WEB_JS_LIBRARIES)
  foreach(library ${js_libraries})
    target_link_options(${target} PRIVATE "--js-library=${library}")
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${library}")
  endforeach()
  # The page is copied whenever it changes, whether the program is linked again or not.
  set(page "${PROJECT_BINARY_DIR}/index.html")
  add_custom_command(OUTPUT "${page}"
    COMMAND ${CMAKE_COMMAND} -E copy "${PROJECT_SOURCE_DIR}/packaging/web/index.html" "${page}"
    DEPENDS "${PROJECT_SOURCE_DIR}/packaging/web/index.html")
  add_custom_target(${target}_page DEPENDS "${page}")
  add_dependencies(${target} ${target}_page)
endfunction()
