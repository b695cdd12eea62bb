#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace hideout {

// A 128-bit id in two non-negative 64-bit halves; its text is 32 lowercase hex digits.
struct SerializableGuid {
    std::int64_t part1 = 0;
    std::int64_t part2 = 0;

    SerializableGuid() = default;
    SerializableGuid(std::int64_t p1, std::int64_t p2) : part1(SafeAbs(p1)), part2(SafeAbs(p2)) {}

    // Bytes 0-7 little-endian give part1, bytes 8-15 part2, each made non-negative.
    static SerializableGuid FromBytes(const std::array<std::uint8_t, 16>& bytes);
    static SerializableGuid NewRandom();
    static SerializableGuid Empty() { return {}; }
    // The inverse of ToString; false for anything but 32 lowercase hex digits of two
    // non-negative halves.
    static bool Parse(std::string_view text, SerializableGuid& out);
    // True for exactly 32 lowercase hexadecimal digits.
    static bool IsReferenceText(std::string_view text);

    // |x|, with the smallest 64-bit number (whose magnitude has no int64) taken as the largest.
    static std::int64_t SafeAbs(std::int64_t x);

    bool operator==(const SerializableGuid& o) const { return part1 == o.part1 && part2 == o.part2; }
    bool operator!=(const SerializableGuid& o) const { return !(*this == o); }
    std::size_t Hash() const;
    std::string ToString() const;
};

} // namespace hideout
