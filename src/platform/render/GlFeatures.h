#pragma once
#include <string>

namespace hideout {

// Where the current context differs between desktop GL 3.3 core and GL ES 3.0 (WebGL 2), asked
// at run time so that one renderer and one set of shader sources serve both.
class GlFeatures {
public:
    static bool IsEs();
    // True when the context is at least GL 3.3 core or GL ES 3.0.
    static bool Enough();
    // The context's version as the error message names it ("3.3", "ES 3.0").
    static std::string VersionName();
    // sRGB encoding of writes into an sRGB target: a switch on desktop GL, always on in GL ES.
    static void SetSrgbWrites(bool on);
    static bool SrgbWrites();
    // A shader source written for "#version 330 core", with the prelude this context wants in
    // place of that line: on GL ES "#version 300 es" and default precisions.
    static std::string ShaderSource(const char* source);
};

} // namespace hideout
