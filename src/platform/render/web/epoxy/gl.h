// The web build's GL entry points: WebGL 2 through emscripten's OpenGL ES 3.0 bindings, where the
// desktop loads GL 3.3 core through libepoxy. Only on the include path of the web build, so the
// renderer includes one header in both builds and asks the same two questions of the context.
#pragma once

#include <GLES3/gl3.h>

inline bool epoxy_is_desktop_gl() { return false; }
inline int epoxy_gl_version() { return 30; }
