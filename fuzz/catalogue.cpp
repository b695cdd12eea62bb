// The cross-promotion catalogue as the promotion slots and the video catalogue read it, downloaded
// or from a slot's cache: CrossPromoDescriptor::Parse for the shipped publisher and game, then the
// file paths the slots make from the kept ids. Every kept app id must be a package name of bounded
// length, and every path made from an id (kept, or the raw input) must be a plain file name in
// the data folder.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "ScratchFolder.h"
#include "ads/config/Utils.h"
#include "crosspromo/CrossPromoDescriptor.h"
#include "crosspromo/InHouse.h"
#include "platform/core/DataFolder.h"
#include "platform/core/FileUtil.h"
#include "platform/core/Log.h"
#include "platform/net/ServiceSettings.h"
#include "platform/net/UrlRules.h"

namespace {

using namespace hideout;
using Utils = Vela::Core::Utils;
namespace fs = std::filesystem;

constexpr std::array<InHouse, 8> kKinds = {InHouse::TopBanner, InHouse::SecondBanner, InHouse::Icon,    InHouse::Big,
                                           InHouse::Native,    InHouse::InhouseAd,    InHouse::AppOpen, InHouse::LevelAd};

void Expect(bool holds) {
    if (!holds) std::abort();
}

const ServiceSettings& Shipped() {
    static const ServiceSettings shipped = [] {
        const auto text = FileUtil::ReadFile(fs::path(HIDEOUT_SOURCE_ROOT) / "assets/config/services.json", 1u << 20);
        if (!text) std::abort();
        auto parsed = ParseServiceSettings(*text);
        if (!parsed.ok()) std::abort();
        return parsed.settings;
    }();
    return shipped;
}

const fs::path& Data() {
    static const fuzz::ScratchFolder scratch("catalogue");
    static const fs::path folder = [] {
        DataFolder::SetOverride(scratch.path());
        return DataFolder::Path();
    }();
    return folder;
}

// Reverse-domain words of letters, digits and '_', each starting with a letter, at most 150.
bool IsPackageName(std::string_view id) {
    if (id.size() < 3 || id.size() > 150 || id.find('.') == std::string_view::npos) return false;
    bool wordStart = true;
    for (char c : id) {
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        const bool digit = c >= '0' && c <= '9';
        if (c == '.') {
            if (wordStart) return false;
            wordStart = true;
            continue;
        }
        if (wordStart && !letter) return false;
        if (!letter && !digit && c != '_') return false;
        wordStart = false;
    }
    return !wordStart;
}

bool IsUtf8(std::string_view s) {
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        const size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        if (n == 0 || i + n > s.size()) return false;
        for (size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        i += n;
    }
    return true;
}

// A path made from `id` for a slot: empty, or one plain file name right inside the data folder.
void CheckPath(const fs::path& path, std::string_view kind, std::string_view id) {
    if (path.empty()) return;
    Expect(path.parent_path() == Data());
    Expect(FileUtil::IsInside(Data(), path));
    const std::string name = path.filename().string();
    Expect(name == std::string(kind) + "Image" + std::string(id) + ".png");
    Expect(name.size() <= 255 && name.find('/') == std::string::npos);
}

void CheckDescriptor(const CrossPromoDescriptor& d) {
    if (!d.valid) {
        Expect(!d.error.empty() && d.Items.empty() && d.AppsCount == 0);
        return;
    }
    Expect(d.AppsCount == static_cast<int>(d.Items.size()) && d.AppsCount <= CrossPromoDescriptor::kMaxApps);
    Expect(d.tooMany >= 0 && (d.tooMany == 0 || d.AppsCount == CrossPromoDescriptor::kMaxApps));
    const ServiceSettings& s = Shipped();
    for (const AppItem& item : d.Items) {
        Expect(item.Id && item.StoreID && item.IconUrl);
        Expect(CrossPromoDescriptor::IsValidAppId(*item.Id) && IsPackageName(*item.Id));
        Expect(*item.StoreID == s.developerId && *item.Id != s.applicationId);
        Expect(UrlRules::Refusal(*item.IconUrl).empty() && UrlRules::Parse(*item.IconUrl));
        if (item.AppTitle) Expect(item.AppTitle->size() <= CrossPromoDescriptor::kTitleMaxBytes && IsUtf8(*item.AppTitle));
        for (InHouse kind : kKinds) {
            const fs::path path = Utils::GetImagePath(kind, *item.Id);
            Expect(!path.empty());
            CheckPath(path, EnumName(kind), *item.Id);
        }
    }
    for (const auto& drop : d.dropped) {
        Expect(!drop.why.empty());
        Expect(drop.id.empty() || IsPackageName(drop.id));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Log::SetEnabled(false);
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Data();
    const ServiceSettings& s = Shipped();
    CheckDescriptor(CrossPromoDescriptor::Parse(text, s.developerId, s.applicationId));
    // The input as an id on its own: the check and the paths a slot would make from it.
    if (CrossPromoDescriptor::IsValidAppId(text)) Expect(IsPackageName(text));
    if (size <= 512)
        for (InHouse kind : kKinds) CheckPath(Utils::GetImagePath(kind, text), EnumName(kind), text);
    return 0;
}
