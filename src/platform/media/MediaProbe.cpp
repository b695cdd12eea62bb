/*
 * Decides whether a block of bytes is a playable MP4-family video by letting FFmpeg open it
 * straight from memory. HasVideoStream wraps the bytes in a MemoryReader, whose position
 * ReadPacket and Seek share, and hands both callbacks to a custom AVIOContext. The reader and the
 * bytes must outlive that context, which is why everything is created and released within one
 * call.
 */
#include "platform/media/MediaProbe.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "platform/media/FfmpegLibrary.h"

namespace hideout {
namespace {

struct MemoryReader {
    std::string_view bytes;
    int64_t at = 0;
};

int ReadPacket(void* opaque, uint8_t* buffer, int size) {
    auto* r = static_cast<MemoryReader*>(opaque);
    const int64_t left = static_cast<int64_t>(r->bytes.size()) - r->at;
    // End of data must be reported as AVERROR_EOF, not as a read of 0 bytes.
    if (left <= 0) return AVERROR_EOF;
    const int n = static_cast<int>(std::min<int64_t>(left, size));
    std::memcpy(buffer, r->bytes.data() + r->at, static_cast<size_t>(n));
    r->at += n;
    return n;
}

int64_t Seek(void* opaque, int64_t offset, int whence) {
    auto* r = static_cast<MemoryReader*>(opaque);
    const auto size = static_cast<int64_t>(r->bytes.size());
    // FFmpeg asks for the total size through this call; the position must not move.
    if (whence == AVSEEK_SIZE) return size;
    int64_t to = offset;
    if ((whence & ~AVSEEK_FORCE) == SEEK_CUR)
        to = r->at + offset;
    else if ((whence & ~AVSEEK_FORCE) == SEEK_END)
        to = size + offset;
    // A refused seek leaves the position as it was. Landing exactly on size is allowed, and the
    // next read then reports the end. With 100 bytes, SEEK_END and -10 lead to 90.
    if (to < 0 || to > size) return -1;
    r->at = to;
    return to;
}

} // namespace

bool MediaProbe::HasVideoStream(std::string_view bytes) {
    if (bytes.empty()) return false;
    const FfmpegLibrary* library = FfmpegLibrary::Get();
    if (!library) return false;
    const FfmpegLibrary& ff = *library;
    constexpr int kBuffer = 32 * 1024;
    MemoryReader reader{bytes};
    // The buffer must come from av_malloc, because FFmpeg may free or replace it.
    auto* buffer = static_cast<unsigned char*>(ff.av_malloc(kBuffer));
    if (!buffer) return false;
    AVIOContext* io = ff.avio_alloc_context(buffer, kBuffer, 0, &reader, &ReadPacket, nullptr, &Seek);
    if (!io) {
        ff.av_free(buffer);
        return false;
    }
    AVFormatContext* format = ff.avformat_alloc_context();
    bool ok = false;
    if (format) {
        format->pb = io;
        // Marks the I/O context as ours, so closing the format leaves it for the cleanup below.
        format->flags |= AVFMT_FLAG_CUSTOM_IO;
        if (ff.avformat_open_input(&format, nullptr, nullptr, nullptr) == 0) {
            if (ff.avformat_find_stream_info(format, nullptr) >= 0) {
                const AVCodec* codec = nullptr;
                const int stream = ff.av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
                // A video file (the MP4 family), not a still picture that a picture demuxer opens.
                const std::string_view name = format->iformat ? format->iformat->name : "";
                // The demuxer's name is a comma-separated list of formats, hence a search instead
                // of a comparison.
                ok = name.find("mp4") != std::string_view::npos && stream >= 0 && codec != nullptr &&
                     format->streams[stream]->codecpar->width > 0 && format->streams[stream]->codecpar->height > 0;
            }
            ff.avformat_close_input(&format);
        } else {
            format = nullptr; // freed by the failed open
        }
    }
    // Freed through io->buffer, since FFmpeg may have swapped the original buffer for another.
    ff.av_freep(&io->buffer);
    ff.avio_context_free(&io);
    return ok;
}

} // namespace hideout
