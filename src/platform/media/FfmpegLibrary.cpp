/*
 * Opens four FFmpeg libraries at run time and fills a table with the addresses of the functions
 * used from them. Get triggers Load once; Load opens the libraries, binds the calls by name and
 * records whether all were found. The result is all or nothing, so a caller that gets a table may
 * use any entry without testing it.
 */
#include "platform/media/FfmpegLibrary.h"

#include <dlfcn.h>

#include <memory>
#include <string>

namespace hideout {
namespace {

#if !defined(LIBAVUTIL_VERSION_MAJOR) || !defined(LIBAVCODEC_VERSION_MAJOR) || !defined(LIBAVFORMAT_VERSION_MAJOR) || \
    !defined(LIBSWSCALE_VERSION_MAJOR)
#error "FFmpeg's headers give no major versions to find the libraries by"
#endif

// Two levels are needed so that the version macro expands before # quotes it. A major of 58 then
// yields "libavutil.so.58" rather than the macro's own name.
#define HIDEOUT_STRINGIFY2(x) #x
#define HIDEOUT_STRINGIFY(x) HIDEOUT_STRINGIFY2(x)

struct Loaded {
    FfmpegLibrary calls{};
    bool ok = false;
};

// Opens one library by soname for good (FFmpeg keeps process-wide state, so it is never closed).
void* Open(const char* soname) { return dlopen(soname, RTLD_NOW | RTLD_LOCAL); }

// A null library counts as a missing function, so Load need not check its handles.
template <class Fn>
bool Bind(void* library, const char* name, Fn& out) {
    out = library ? reinterpret_cast<Fn>(dlsym(library, name)) : nullptr;
    return out != nullptr;
}

std::unique_ptr<Loaded> Load() {
    auto loaded = std::make_unique<Loaded>();
    // avutil first: the others need it.
    void* util = Open("libavutil.so." HIDEOUT_STRINGIFY(LIBAVUTIL_VERSION_MAJOR));
    void* codec = Open("libavcodec.so." HIDEOUT_STRINGIFY(LIBAVCODEC_VERSION_MAJOR));
    void* format = Open("libavformat.so." HIDEOUT_STRINGIFY(LIBAVFORMAT_VERSION_MAJOR));
    void* scale = Open("libswscale.so." HIDEOUT_STRINGIFY(LIBSWSCALE_VERSION_MAJOR));
    FfmpegLibrary& f = loaded->calls;
    bool ok = true;
// Bind stands left of &&, so it still runs after an earlier failure and sets every entry to an
// address or null. The name is both the symbol and the field, so the two cannot drift apart.
#define HIDEOUT_BIND(library, call) ok = Bind(library, #call, f.call) && ok
    HIDEOUT_BIND(format, avformat_alloc_context);
    HIDEOUT_BIND(format, avformat_open_input);
    HIDEOUT_BIND(format, avformat_find_stream_info);
    HIDEOUT_BIND(format, avformat_close_input);
    HIDEOUT_BIND(format, av_find_best_stream);
    HIDEOUT_BIND(format, av_read_frame);
    HIDEOUT_BIND(format, avio_alloc_context);
    HIDEOUT_BIND(format, avio_context_free);
    HIDEOUT_BIND(codec, avcodec_alloc_context3);
    HIDEOUT_BIND(codec, avcodec_parameters_to_context);
    HIDEOUT_BIND(codec, avcodec_open2);
    HIDEOUT_BIND(codec, avcodec_free_context);
    HIDEOUT_BIND(codec, avcodec_send_packet);
    HIDEOUT_BIND(codec, avcodec_receive_frame);
    HIDEOUT_BIND(codec, av_packet_alloc);
    HIDEOUT_BIND(codec, av_packet_free);
    HIDEOUT_BIND(codec, av_packet_unref);
    HIDEOUT_BIND(util, av_frame_alloc);
    HIDEOUT_BIND(util, av_frame_free);
    HIDEOUT_BIND(util, av_frame_unref);
    HIDEOUT_BIND(util, av_malloc);
    HIDEOUT_BIND(util, av_free);
    HIDEOUT_BIND(util, av_freep);
    HIDEOUT_BIND(scale, sws_getCachedContext);
    HIDEOUT_BIND(scale, sws_scale);
    HIDEOUT_BIND(scale, sws_freeContext);
#undef HIDEOUT_BIND
    loaded->ok = ok;
    return loaded;
}

} // namespace

const FfmpegLibrary* FfmpegLibrary::Get() {
    static const std::unique_ptr<Loaded> loaded = Load(); // thread-safe, once
    // A failed load is remembered too: later calls return null without trying again.
    return loaded->ok ? &loaded->calls : nullptr;
}

} // namespace hideout
