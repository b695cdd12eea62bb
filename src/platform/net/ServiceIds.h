#pragma once
#include <string_view>

namespace hideout {

// The forms of the identifiers and keys of the outside services. Each check takes the whole text:
// nothing before or after the form is allowed.
class ServiceIds {
public:
    // "ca-app-pub-" + 16 digits + "~" + 10 digits.
    static bool IsAdmobAppId(std::string_view text);
    // "ca-app-pub-" + 16 digits + "/" + 10 digits.
    static bool IsAdmobAdUnitId(std::string_view text);
    // 16 hexadecimal digits.
    static bool IsAppLovinAdUnitId(std::string_view text);
    // 86 letters, digits and underscores.
    static bool IsAppLovinSdkKey(std::string_view text);
    // 9 hexadecimal digits.
    static bool IsLevelPlayAppKey(std::string_view text);
    // 32 upper-case letters and digits.
    static bool IsTenjinSdkKey(std::string_view text);
    // The store's developer number: 1 to 20 decimal digits.
    static bool IsStoreDeveloperId(std::string_view text);
    // A reverse-domain application id such as "com.maker.game": at least two parts of letters,
    // digits and underscores, each starting with a letter.
    static bool IsApplicationId(std::string_view text);
    // A short name or label: 1 to 64 printable characters, no control characters.
    static bool IsLabel(std::string_view text);
};

} // namespace hideout
