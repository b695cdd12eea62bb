/*
 * Builds the file names of the promotion cache and turns cached pictures into sprites. A sprite
 * can be reached in two ways: RequestPicture decodes off the frame and SpriteOf wraps its texture,
 * while LoadPNG decodes at once and SpriteFromTex2d wraps a copy. Both ways ask FileExists first,
 * so the empty path ImagePath gives for a refused id ends as no picture, and both finish in
 * PromoSprite, which keeps pivot and scale the same.
 */
#include "ads/config/Utils.h"

#include <system_error>

#include "platform/core/DataFolder.h"
#include "platform/core/FileUtil.h"
#include "platform/net/ServiceIds.h"
#include "platform/render/ImageCodec.h"

namespace hideout::Vela::Core {
namespace {

// A short word, or an app's package id ("com.maker.game": dot-separated words, at most 150
// characters, so never "." or ".." and never a separator).
bool IsSafeNamePart(std::string_view text) {
    // Tested first because the dots of a package id would be refused by the loop below, and its
    // length may pass the 64 characters allowed to a plain word.
    if (ServiceIds::IsApplicationId(text)) return true;
    if (text.empty() || text.size() > 64) return false;
    for (char c : text) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
        if (!ok) return false;
    }
    return true;
}

} // namespace

std::filesystem::path Utils::SettingsFilePath(std::string_view typeName) {
    return DataFolder::Path() / (std::string(typeName) + "_MoreApps.json");
}

std::filesystem::path Utils::ImagePath(std::string_view typeName, std::string_view id) {
    if (!IsSafeNamePart(id)) return {};
    const std::filesystem::path folder = DataFolder::Path();
    std::filesystem::path file = folder / (std::string(typeName) + "Image" + std::string(id) + ".png");
    // A second check, on the whole path: typeName is joined in as well and does not pass through
    // IsSafeNamePart.
    if (!FileUtil::IsInside(folder, file)) return {};
    return file;
}

bool Utils::FileExists(const std::filesystem::path& path) {
    const std::string text = path.string();
    if (text.empty() || text.back() == '/') return false;
    // With an error_code, a failed lookup gives false here instead of throwing.
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

bool Utils::IsPicture(std::string_view bytes) {
    ImageCodec::Image image;
    return ImageCodec::Decode(bytes, image, nullptr, kMaxPictureSide);
}

PictureRequest Utils::RequestPicture(const std::filesystem::path& path) {
    if (!FileExists(path)) return PictureRequest();
    return Pictures::Current().Load(path, {static_cast<size_t>(kMaxPictureBytes), kMaxPictureSide});
}

std::shared_ptr<Texture2D> Utils::LoadPNG(const std::filesystem::path& path) {
    if (!FileExists(path)) return nullptr;
    const auto bytes = FileUtil::ReadFile(path, kMaxPictureBytes);
    int width = 0, height = 0;
    // The header is read before a texture is made, so a picture with a side over 2048 is refused
    // without decoding its pixels.
    if (!bytes || !ImageCodec::ReadHeader(*bytes, width, height, nullptr, kMaxPictureSide)) return nullptr;
    auto texture = std::make_shared<Texture2D>(2, 2);
    if (!texture->LoadImage(*bytes)) return nullptr;
    return texture;
}

namespace {

Sprite PromoSprite(std::shared_ptr<Texture2D> texture) {
    Sprite sprite = Sprite::FromTexture(std::move(texture));
    sprite.pivot = Vector2(0.5f, 0.5f);
    sprite.pixelsPerUnit = 40.0f;
    return sprite;
}

} // namespace

std::optional<Sprite> Utils::SpriteOf(const PictureRequest& request) {
    auto texture = request.texture();
    if (!texture) return std::nullopt;
    return PromoSprite(std::move(texture));
}

std::optional<Sprite> Utils::SpriteFromTex2d(const std::shared_ptr<Texture2D>& texture) {
    if (!texture) return std::nullopt;
    // The sprite gets its own pixels, so later changes to the source texture do not reach it.
    auto copy = std::make_shared<Texture2D>(texture->width(), texture->height(), texture->format());
    copy->SetPixels32(texture->GetPixels32());
    copy->Apply();
    return PromoSprite(std::move(copy));
}

} // namespace hideout::Vela::Core
