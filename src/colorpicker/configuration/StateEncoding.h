#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace hideout {

// The picker's own file encoding: a magic, a format version, the record's type name and a list of
// named, typed fields. Every length and value is bounded on read; anything off fails the whole read.
//   "HPST" | u8 version | u16 type length, type | u16 field count |
//   per field: u8 name length, name | u8 tag | value (bool u8, i32 LE, f32 LE, u16-length string,
//   u32-count array of i32 LE)
class StateWriter {
public:
    explicit StateWriter(std::string_view typeName);
    void Bool(std::string_view name, bool value);
    void Int(std::string_view name, std::int32_t value);
    void Float(std::string_view name, float value);
    void String(std::string_view name, std::string_view value);
    void IntArray(std::string_view name, const std::vector<std::int32_t>& values);
    // The encoded record; empty if a name, string or array was too long to store.
    std::string Finish() const;

private:
    void Field(std::string_view name, std::uint8_t tag);
    void U8(std::uint8_t v) { body_.push_back(static_cast<char>(v)); }
    void U16(std::uint16_t v);
    void U32(std::uint32_t v);
    std::string typeName_;
    std::string body_;
    std::uint32_t fields_ = 0;
    bool ok_ = true;
};

class StateReader {
public:
    static constexpr std::uint8_t kVersion = 1;
    static constexpr size_t kMaxName = 64;
    static constexpr size_t kMaxString = 1024;
    static constexpr size_t kMaxArray = 4096;
    static constexpr size_t kMaxFields = 256;
    static constexpr size_t kMaxBytes = 64 * 1024;

    // Decodes bytes written for `typeName`; false (with `error` set) on any fault.
    bool Parse(std::string_view bytes, std::string_view typeName);
    const std::string& error() const { return error_; }

    // The field with this name and type, or nullopt.
    std::optional<bool> Bool(std::string_view name) const;
    std::optional<std::int32_t> Int(std::string_view name) const;
    std::optional<float> Float(std::string_view name) const; // finite only
    std::optional<std::string> String(std::string_view name) const;
    std::optional<std::vector<std::int32_t>> IntArray(std::string_view name) const;

private:
    using Value = std::variant<bool, std::int32_t, float, std::string, std::vector<std::int32_t>>;
    std::map<std::string, Value, std::less<>> fields_;
    std::string error_;
};

} // namespace hideout
