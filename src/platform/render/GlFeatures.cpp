/*
 * Asks epoxy which kind of context is current and adapts version checks, sRGB switching and shader
 * text to it, so a context must be current for each call.
 */
#include "platform/render/GlFeatures.h"

#include <epoxy/gl.h>

#include <cstring>

#ifndef GL_FRAMEBUFFER_SRGB
#define GL_FRAMEBUFFER_SRGB 0x8DB9
#endif

namespace hideout {

namespace {
constexpr const char* kDesktopVersion = "#version 330 core";
constexpr const char* kEsPrelude =
    "#version 300 es\n"
    "precision highp float;\n"
    "precision highp int;\n"
    "precision highp sampler2D;\n"
    "precision highp sampler2DShadow;";
} // namespace

bool GlFeatures::IsEs() { return !epoxy_is_desktop_gl(); }

// epoxy gives the version as major * 10 + minor, so 3.3 is 33.
bool GlFeatures::Enough() { return epoxy_gl_version() >= (IsEs() ? 30 : 33); }

std::string GlFeatures::VersionName() {
    const int v = epoxy_gl_version();
    return std::string(IsEs() ? "ES " : "") + std::to_string(v / 10) + "." + std::to_string(v % 10);
}

void GlFeatures::SetSrgbWrites(bool on) {
    if (IsEs()) return;
    on ? glEnable(GL_FRAMEBUFFER_SRGB) : glDisable(GL_FRAMEBUFFER_SRGB);
}

bool GlFeatures::SrgbWrites() { return IsEs() || glIsEnabled(GL_FRAMEBUFFER_SRGB); }

std::string GlFeatures::ShaderSource(const char* source) {
    // Only an exact match at the very start is replaced; other sources pass unchanged. The prelude
    // needs no final newline, as the one after the old version line remains.
    if (!IsEs() || std::strncmp(source, kDesktopVersion, std::strlen(kDesktopVersion)) != 0) return source;
    return kEsPrelude + std::string(source + std::strlen(kDesktopVersion));
}

} // namespace hideout
