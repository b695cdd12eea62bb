#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/render/Pictures.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture2D.h"

namespace hideout::Vela::Core {

// File paths and sprites of the in-house promotion cache in the persistent data folder. The
// `type` is any enumeration value with an EnumName overload; its name starts the file name.
class Utils {
public:
    static constexpr std::uintmax_t kMaxPictureBytes = 8u << 20;
    // The largest promotion picture is drawn 1400 x 700 at the 1920 x 1080 reference size; a side of
    // up to 2048 pixels leaves room for sharper screens. Larger pictures are refused from their header.
    static constexpr int kMaxPictureSide = 2048;

    template <class E>
    static std::filesystem::path GetSettingsFilePath(E type) {
        return SettingsFilePath(EnumName(type));
    }
    template <class E>
    static bool ConfigFileExists(E type) {
        return FileExists(GetSettingsFilePath(type));
    }
    // Empty when `id` (downloaded text) is not a safe file-name part: 1 to 64 letters, digits,
    // '-' or '_', or a package id (dot-separated words of letters, digits and '_', at most 150).
    template <class E>
    static std::filesystem::path GetImagePath(E type, std::string_view id) {
        return ImagePath(EnumName(type), id);
    }
    template <class E>
    static std::optional<Sprite> GetPromoSprite(E type, std::string_view id) {
        return GetSprite(GetImagePath(type, id));
    }
    // The slot's picture of app `id`, decoded off the frame (see RequestPicture).
    template <class E>
    static PictureRequest RequestPromoPicture(E type, std::string_view id) {
        return RequestPicture(GetImagePath(type, id));
    }

    static std::filesystem::path SettingsFilePath(std::string_view typeName);
    static std::filesystem::path ImagePath(std::string_view typeName, std::string_view id);
    // False for an empty path or one ending in '/'.
    static bool FileExists(const std::filesystem::path& path);
    // Whether downloaded bytes are a promotion picture: a picture format whose header gives sides
    // of at most kMaxPictureSide, read before anything is decoded, and whose pixels then decode.
    // Safe off the main thread (the download check runs on the transfer thread).
    static bool IsPicture(std::string_view bytes);
    // Starts decoding the picture at `path` off the frame, within kMaxPictureBytes and
    // kMaxPictureSide; a request for a missing file is done at once, without a texture.
    static PictureRequest RequestPicture(const std::filesystem::path& path);
    // The sprite over a done request's texture: pivot (0.5, 0.5), 40 pixels per unit, no border.
    // Nullopt without a texture.
    static std::optional<Sprite> SpriteOf(const PictureRequest& request);
    // The picture at `path` decoded now into a texture, within the same bounds; null when there is
    // none or it does not decode.
    static std::shared_ptr<Texture2D> LoadPNG(const std::filesystem::path& path);
    // A copy of the texture under a sprite over its whole rectangle: pivot (0.5, 0.5), 40 pixels
    // per unit, no border. Nullopt for no texture.
    static std::optional<Sprite> SpriteFromTex2d(const std::shared_ptr<Texture2D>& texture);
    static std::optional<Sprite> GetSprite(const std::filesystem::path& path) { return SpriteFromTex2d(LoadPNG(path)); }
};

} // namespace hideout::Vela::Core
