/*
 * Builds, parses and prints 128-bit ids held as two signed halves. The two-argument constructor
 * passes both halves through SafeAbs, so ids made from raw bytes or random data never hold a
 * negative half, and Parse accepts only text that keeps to the same rule.
 */
#include "colorpicker/configuration/SerializableGuid.h"

#include <charconv>
#include <functional>
#include <limits>
#include <random>

namespace hideout {

std::int64_t SerializableGuid::SafeAbs(std::int64_t x) {
    // Negating the minimum would overflow, which is undefined behaviour, so it is handled before
    // the negation.
    if (x == std::numeric_limits<std::int64_t>::min()) return std::numeric_limits<std::int64_t>::max();
    return x < 0 ? -x : x;
}

SerializableGuid SerializableGuid::FromBytes(const std::array<std::uint8_t, 16>& bytes) {
    auto half = [&](int from) {
        std::uint64_t u = 0;
        // Runs from the highest byte down so that the first byte ends up lowest: 01 02 followed by
        // six zeros gives 0x0201, or 513.
        for (int i = 7; i >= 0; --i) u = (u << 8) | bytes[static_cast<size_t>(from + i)];
        return static_cast<std::int64_t>(u); // two's complement since C++20
    };
    return SerializableGuid(half(0), half(8));
}

SerializableGuid SerializableGuid::NewRandom() {
    std::random_device device;
    std::array<std::uint8_t, 16> bytes{};
    for (auto& b : bytes) b = static_cast<std::uint8_t>(device() & 0xFFu);
    SerializableGuid id = FromBytes(bytes);
    // An all-zero draw would equal Empty(), which NonVolatileReference treats as not yet set and
    // would replace.
    return id == Empty() ? SerializableGuid(1, 0) : id;
}

bool SerializableGuid::IsReferenceText(std::string_view text) {
    if (text.size() != 32) return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

bool SerializableGuid::Parse(std::string_view text, SerializableGuid& out) {
    if (!IsReferenceText(text)) return false;
    std::uint64_t a = 0, b = 0;
    if (std::from_chars(text.data(), text.data() + 16, a, 16).ec != std::errc() ||
        std::from_chars(text.data() + 16, text.data() + 32, b, 16).ec != std::errc())
        return false;
    constexpr auto kMax = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    // A half above the int64 maximum would be altered by the constructor and no longer print as
    // the text given.
    if (a > kMax || b > kMax) return false;
    out = SerializableGuid(static_cast<std::int64_t>(a), static_cast<std::int64_t>(b));
    return true;
}

std::size_t SerializableGuid::Hash() const {
    const std::hash<std::int64_t> h;
    return 2u * h(part1) + 3u * h(part2); // unsigned: wraps, never overflows
}

std::string SerializableGuid::ToString() const {
    std::string out(32, '0');
    auto put = [&](std::int64_t part, size_t at) {
        auto u = static_cast<std::uint64_t>(part);
        // Fills from the right, lowest four bits first, leaving leading zeros in place.
        for (int i = 15; i >= 0; --i, u >>= 4) out[at + static_cast<size_t>(i)] = "0123456789abcdef"[u & 0xFu];
    };
    put(part1, 0);
    put(part2, 16);
    return out;
}

} // namespace hideout
