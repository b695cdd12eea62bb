/*
 * Judges service ids and keys by length and character class alone, without asking any service.
 * Fixed-length forms go through All, the two ca-app-pub forms share IsAdmobId and differ just in
 * the separator, and the forms of varying length loop on their own.
 */
#include "platform/net/ServiceIds.h"

namespace hideout {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsHex(char c) { return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
bool IsUpperAlnum(char c) { return IsDigit(c) || (c >= 'A' && c <= 'Z'); }
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsWordChar(char c) { return IsLetter(c) || IsDigit(c) || c == '_'; }

template <class Pred>
bool All(std::string_view text, size_t length, Pred pred) {
    if (text.size() != length) return false;
    for (char c : text)
        if (!pred(c)) return false;
    return true;
}

bool IsAdmobId(std::string_view text, char separator) {
    constexpr std::string_view prefix = "ca-app-pub-";
    // The length, 11 + 16 + 1 + 10 = 38, is tested first; the fixed offsets below, such as
    // text[16], rely on it.
    if (text.size() != prefix.size() + 16 + 1 + 10 || text.substr(0, prefix.size()) != prefix) return false;
    text.remove_prefix(prefix.size());
    return All(text.substr(0, 16), 16, IsDigit) && text[16] == separator && All(text.substr(17), 10, IsDigit);
}

} // namespace

bool ServiceIds::IsAdmobAppId(std::string_view text) { return IsAdmobId(text, '~'); }
bool ServiceIds::IsAdmobAdUnitId(std::string_view text) { return IsAdmobId(text, '/'); }
bool ServiceIds::IsAppLovinAdUnitId(std::string_view text) { return All(text, 16, IsHex); }
bool ServiceIds::IsAppLovinSdkKey(std::string_view text) { return All(text, 86, IsWordChar); }
bool ServiceIds::IsLevelPlayAppKey(std::string_view text) { return All(text, 9, IsHex); }
bool ServiceIds::IsTenjinSdkKey(std::string_view text) { return All(text, 32, IsUpperAlnum); }

bool ServiceIds::IsStoreDeveloperId(std::string_view text) {
    if (text.empty() || text.size() > 20) return false;
    for (char c : text)
        if (!IsDigit(c)) return false;
    return true;
}

bool ServiceIds::IsApplicationId(std::string_view text) {
    if (text.empty() || text.size() > 150) return false;
    int parts = 0;
    size_t start = 0;
    // start may equal size(): after the final dot of "com.maker." the search goes on at the end,
    // finds an empty part and refuses the text. With < the trailing dot would pass.
    while (start <= text.size()) {
        const size_t dot = text.find('.', start);
        const std::string_view part = text.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
        if (part.empty() || !IsLetter(part[0])) return false;
        for (char c : part)
            if (!IsWordChar(c)) return false;
        ++parts;
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    return parts >= 2;
}

bool ServiceIds::IsLabel(std::string_view text) {
    if (text.empty() || text.size() > 64) return false;
    // Taken as unsigned so that bytes from 0x80 up, as in UTF-8 names, pass instead of turning
    // negative and looking like control characters. The limit of 64 therefore counts bytes.
    for (unsigned char c : text)
        if (c < 0x20 || c == 0x7f) return false;
    return true;
}

} // namespace hideout
