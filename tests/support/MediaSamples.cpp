/*
 * Makes test images in memory through a texture, and test clips by running ffmpeg into a temporary
 * file that is read back, deleted and cached by its parameters.
 */
#include "support/MediaSamples.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>

#include "platform/core/FileUtil.h"
#include "platform/render/Texture2D.h"

namespace hideout::test {

std::string MediaSamples::Png(float r, float g, float b, int width, int height) {
    Texture2D tex(width, height);
    tex.Fill(Color(r, g, b, 1));
    return tex.EncodeToPNG();
}

std::string MediaSamples::Clip(const std::string& colour, double seconds, double fps, int width, int height) {
    static std::map<std::string, std::string> made;
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    // The defaults give "red/0.500000/10.000000/64x48".
    const std::string key = colour + "/" + std::to_string(seconds) + "/" + std::to_string(fps) + "/" + size;
    if (auto it = made.find(key); it != made.end()) return it->second;
    // The process id keeps parallel test programs apart; the map's size grows with each clip
    // stored, so it numbers them within one.
    const auto file = std::filesystem::temp_directory_path() /
                      ("hideout_clip_" + std::to_string(::getpid()) + "_" + std::to_string(made.size()) + ".mp4");
    const std::string cmd = "ffmpeg -loglevel error -nostdin -y -f lavfi -i color=c=" + colour +
                            ":s=" + size + ":r=" + std::to_string(fps) + " -t " + std::to_string(seconds) +
                            " -c:v mpeg4 -pix_fmt yuv420p '" + file.string() + "'";
    std::string bytes;
    if (std::system(cmd.c_str()) == 0) bytes = FileUtil::ReadFile(file).value_or("");
    std::error_code ec;
    std::filesystem::remove(file, ec);
    // A failed run is stored as an empty string too, so the same clip is not tried again.
    return made[key] = bytes;
}

} // namespace hideout::test
