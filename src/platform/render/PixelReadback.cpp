/*
 * Reads pixels back with a delay: Request blits one pixel of the default framebuffer into a 1x1
 * target and sets a fence, and Collect later checks the oldest fence and lets Finish fetch the
 * colour. Targets move from free_ to inFlight_ and back, and results wait in done_, which holds
 * older reads than inFlight_. The GL names belong to the renderer remembered in glSet_, so they
 * are dropped when that one is gone.
 */
#include "platform/render/PixelReadback.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/render/GlFeatures.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Renderer.h"

namespace hideout {

namespace {

// One second, the longest Finish waits on a fence.
constexpr GLuint64 kWaitNanoseconds = 1'000'000'000;

void DeleteTarget(unsigned int texture, unsigned int framebuffer) {
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteTextures(1, &texture);
}

} // namespace

PixelReadback::~PixelReadback() { ForgetGl(); }

// GL names mean something only in their own context, so the texture set must still exist and its
// context must be the current one.
bool PixelReadback::SameGl() const {
    const auto set = glSet_.lock();
    return set && SDL_GL_GetCurrentContext() == set->context;
}

// Frees the targets and fences while their context is current; made under a renderer that is
// gone, their names mean nothing and are dropped.
void PixelReadback::ForgetGl() {
    if (SameGl()) {
        for (const Read& r : inFlight_) {
            glDeleteSync(static_cast<GLsync>(r.fence));
            DeleteTarget(r.target.texture, r.target.framebuffer);
        }
        for (const Target& t : free_) DeleteTarget(t.texture, t.framebuffer);
    }
    inFlight_.clear();
    free_.clear();
    glSet_.reset();
}

void PixelReadback::Discard() {
    done_.clear();
    if (!SameGl()) {
        ForgetGl();
        return;
    }
    for (const Read& r : inFlight_) {
        glDeleteSync(static_cast<GLsync>(r.fence));
        // The target can be reused even while its copy is running, because GL carries out a
        // context's commands in order.
        free_.push_back(r.target);
    }
    inFlight_.clear();
}

void PixelReadback::Request(int x, int y) {
    Renderer* gl = Renderer::CurrentGL();
    if (!gl) {
        done_.push_back(Color32(RenderSettings::emptyFrameColor()));
        return;
    }
    if (glSet_.lock() != gl->textureSet()) {
        // Reads of an earlier renderer are lost with it.
        ForgetGl();
        glSet_ = gl->textureSet();
    }
    if (inFlight_.size() >= kTargets) {
        // Finish may block here, but it returns the target to free_, where it is picked up below,
        // so there are never more than kTargets. The entry is popped afterwards because Finish
        // works on a reference to it.
        done_.push_back(Finish(inFlight_.front()));
        inFlight_.pop_front();
    }
    GLint previousRead = 0, previousDraw = 0, previousTexture = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previousRead);
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previousDraw);
    Read read;
    if (!free_.empty()) {
        read.target = free_.front();
        free_.pop_front();
    } else {
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &previousTexture);
        glGenTextures(1, &read.target.texture);
        glBindTexture(GL_TEXTURE_2D, read.target.texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previousTexture));
        glGenFramebuffers(1, &read.target.framebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, read.target.framebuffer);
        glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, read.target.texture, 0);
    }
    // In a frame 800 wide, x = 900 becomes 799. The inner max keeps the upper bound at 0 or more
    // for an empty frame, as std::clamp needs.
    x = std::clamp(x, 0, std::max(0, gl->width() - 1));
    y = std::clamp(y, 0, std::max(0, gl->height() - 1));
    // A raw copy of the stored value: no sRGB decoding on the way.
    const bool srgb = GlFeatures::SrgbWrites();
    GlFeatures::SetSrgbWrites(false);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, read.target.framebuffer);
    glBlitFramebuffer(x, y, x + 1, y + 1, 0, 0, 1, 1, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(previousRead));
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(previousDraw));
    if (srgb) GlFeatures::SetSrgbWrites(true);
    // Placed after the blit, so that the fence passes only once the copy is done.
    read.fence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    glFlush(); // hands the copy to the GPU now; nothing waits for it
    inFlight_.push_back(read);
}

// Deletes the fence and frees the target, so a read may be finished only once. Should the wait
// time out, glReadPixels itself still blocks until the copy is there.
Color32 PixelReadback::Finish(const Read& read) {
    glClientWaitSync(static_cast<GLsync>(read.fence), GL_SYNC_FLUSH_COMMANDS_BIT, kWaitNanoseconds);
    glDeleteSync(static_cast<GLsync>(read.fence));
    std::uint8_t p[4] = {0, 0, 0, 0};
    GLint previous = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, read.target.framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(previous));
    free_.push_back(read.target);
    return Color32(p[0], p[1], p[2], p[3]);
}

std::optional<Color32> PixelReadback::Collect(bool wait) {
    if (!inFlight_.empty() && !SameGl()) {
        // The context went away with the reads in it.
        ForgetGl();
    }
    if (done_.empty() && !inFlight_.empty()) {
        const Read& oldest = inFlight_.front();
        if (!wait) {
            // A timeout of 0 only asks for the state. The flush bit makes sure the fence reaches
            // the GPU, or repeated polls might never see it pass.
            const GLenum status = glClientWaitSync(static_cast<GLsync>(oldest.fence), GL_SYNC_FLUSH_COMMANDS_BIT, 0);
            if (status == GL_TIMEOUT_EXPIRED) return std::nullopt;
        }
        done_.push_back(Finish(oldest));
        inFlight_.pop_front();
    }
    if (done_.empty()) return std::nullopt;
    const Color32 c = done_.front();
    done_.pop_front();
    return c;
}

} // namespace hideout
