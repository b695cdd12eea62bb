/*
 * Encodes records into a compact binary form and decodes them again under fixed limits.
 * StateWriter gathers fields in a body and remembers in ok_ whether a limit was broken; Finish
 * then puts the header in front, or returns nothing. StateReader::Parse walks the bytes with a
 * Cursor and fills a map, which the typed getters search afterwards. Parse must succeed before the
 * getters have anything to return.
 */
#include "colorpicker/configuration/StateEncoding.h"

#include <bit>
#include <cmath>

#include "platform/core/Log.h"

namespace hideout {

namespace {
constexpr char kMagic[4] = {'H', 'P', 'S', 'T'};
// These numbers are written into files, so existing ones must keep their meaning; a new type needs
// a new number and a case in Parse.
enum Tag : std::uint8_t { kBool = 1, kInt = 2, kFloat = 3, kString = 4, kIntArray = 5 };

void PutU16(std::string& out, std::uint16_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
}

// Reads little-endian values from a span, failing once past its end.
struct Cursor {
    // Once ok turns false it stays false, so callers may do several reads and check once. Failed
    // reads return zero or an empty string.
    std::string_view data;
    size_t at = 0;
    bool ok = true;
    bool Need(size_t n) {
        // The position never passes the end, so the subtraction cannot wrap, whereas adding a
        // large n to the position could.
        if (!ok || data.size() - at < n) ok = false;
        return ok;
    }
    std::uint32_t Le(int bytes) {
        if (!Need(static_cast<size_t>(bytes))) return 0;
        std::uint32_t v = 0;
        // Starts at the last byte, the most significant one: 2C 01 gives 0x012C, or 300.
        for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | static_cast<std::uint8_t>(data[at + static_cast<size_t>(i)]);
        at += static_cast<size_t>(bytes);
        return v;
    }
    std::string Bytes(size_t n) {
        if (!Need(n)) return {};
        std::string s(data.substr(at, n));
        at += n;
        return s;
    }
};
} // namespace

StateWriter::StateWriter(std::string_view typeName) : typeName_(typeName) {
    if (typeName_.size() > StateReader::kMaxString) ok_ = false;
}

void StateWriter::U16(std::uint16_t v) { PutU16(body_, v); }
void StateWriter::U32(std::uint32_t v) {
    for (int i = 0; i < 4; ++i) U8(static_cast<std::uint8_t>((v >> (8 * i)) & 0xFF));
}

// Writes each field's name and tag ahead of its value. A broken limit only clears ok_ and writing
// goes on, so callers need no checks until Finish. The count is tested before it is raised, so 256
// fields fit and the 257th fails.
void StateWriter::Field(std::string_view name, std::uint8_t tag) {
    if (name.empty() || name.size() > StateReader::kMaxName || fields_ >= StateReader::kMaxFields) ok_ = false;
    U8(static_cast<std::uint8_t>(name.size() & 0xFF));
    body_.append(name.substr(0, StateReader::kMaxName));
    U8(tag);
    ++fields_;
}

void StateWriter::Bool(std::string_view name, bool value) {
    Field(name, kBool);
    U8(value ? 1 : 0);
}
void StateWriter::Int(std::string_view name, std::int32_t value) {
    Field(name, kInt);
    U32(static_cast<std::uint32_t>(value));
}
void StateWriter::Float(std::string_view name, float value) {
    Field(name, kFloat);
    // Parse rejects a whole file over one non-finite number, so zero is stored instead to keep the
    // other fields readable.
    if (!std::isfinite(value)) value = 0.0f;
    U32(std::bit_cast<std::uint32_t>(value));
}
void StateWriter::String(std::string_view name, std::string_view value) {
    Field(name, kString);
    if (value.size() > StateReader::kMaxString) {
        ok_ = false;
        // Cutting the value keeps its size within the 16-bit length below; the shortened text
        // never leaves the writer, because Finish returns an empty string.
        value = value.substr(0, StateReader::kMaxString);
    }
    U16(static_cast<std::uint16_t>(value.size()));
    body_.append(value);
}
void StateWriter::IntArray(std::string_view name, const std::vector<std::int32_t>& values) {
    Field(name, kIntArray);
    const size_t n = values.size() > StateReader::kMaxArray ? StateReader::kMaxArray : values.size();
    if (n != values.size()) ok_ = false;
    U32(static_cast<std::uint32_t>(n));
    for (size_t i = 0; i < n; ++i) U32(static_cast<std::uint32_t>(values[i]));
}

// The field count stands before the fields but is known only after the last one, so the header is
// put together here.
std::string StateWriter::Finish() const {
    if (!ok_) return {};
    std::string out(kMagic, 4);
    out.push_back(static_cast<char>(StateReader::kVersion));
    PutU16(out, static_cast<std::uint16_t>(typeName_.size()));
    out += typeName_;
    PutU16(out, static_cast<std::uint16_t>(fields_));
    out += body_;
    return out;
}

bool StateReader::Parse(std::string_view bytes, std::string_view typeName) {
    fields_.clear();
    error_.clear();
    // Drops the fields gathered so far, so that a failed parse never leaves half a record for the
    // getters.
    auto fail = [&](std::string why) {
        fields_.clear();
        error_ = std::move(why);
        return false;
    };
    if (bytes.size() > kMaxBytes) return fail("file too large");
    Cursor c{bytes};
    // Input shorter than four bytes yields an empty string here and so fails the same comparison.
    if (c.Bytes(4) != std::string_view(kMagic, 4)) return fail("not a picker state file");
    const std::uint32_t version = c.Le(1);
    if (!c.ok || version != kVersion) return fail("unsupported version " + std::to_string(version));
    const std::uint32_t typeLength = c.Le(2);
    if (typeLength > kMaxString) return fail("type name too long");
    const std::string type = c.Bytes(typeLength);
    if (!c.ok) return fail("truncated");
    if (type != typeName) return fail("holds a record of another type");
    const std::uint32_t count = c.Le(2);
    if (count > kMaxFields) return fail("too many fields");
    for (std::uint32_t i = 0; i < count && c.ok; ++i) {
        const std::uint32_t nameLength = c.Le(1);
        // A length that could not be read comes back as 0 and is caught here too.
        if (nameLength == 0 || nameLength > kMaxName) return fail("bad field name");
        std::string name = c.Bytes(nameLength);
        const std::uint32_t tag = c.Le(1);
        Value value;
        switch (tag) {
            case kBool: {
                const std::uint32_t b = c.Le(1);
                // Only 0 and 1 are accepted, rather than taking every non-zero byte as true.
                if (b > 1) return fail("bad bool in " + Log::Quote(name));
                value = b == 1;
                break;
            }
            case kInt:
                value = static_cast<std::int32_t>(c.Le(4));
                break;
            case kFloat: {
                const float f = std::bit_cast<float>(c.Le(4));
                if (!std::isfinite(f)) return fail("non-finite number in " + Log::Quote(name));
                value = f;
                break;
            }
            case kString: {
                const std::uint32_t n = c.Le(2);
                if (n > kMaxString) return fail("string too long in " + Log::Quote(name));
                value = c.Bytes(n);
                break;
            }
            case kIntArray: {
                const std::uint32_t n = c.Le(4);
                if (n > kMaxArray) return fail("array too long in " + Log::Quote(name));
                // Checks that the whole array is present before allocating for it: a count of 4096
                // needs 16384 bytes left. The break leaves only the switch; the check of c.ok
                // after it ends the loop.
                if (!c.Need(size_t(n) * 4)) break;
                std::vector<std::int32_t> values(n);
                for (auto& v : values) v = static_cast<std::int32_t>(c.Le(4));
                value = std::move(values);
                break;
            }
            default:
                return fail("unknown field type in " + Log::Quote(name));
        }
        if (!c.ok) break;
        // emplace does not replace an existing entry, so a second field of the same name fails the
        // parse instead of silently winning or losing.
        if (!fields_.emplace(std::move(name), std::move(value)).second) return fail("repeated field " + Log::Quote(name));
    }
    if (!c.ok) return fail("truncated");
    // The declared fields must use up the input exactly.
    if (c.at != bytes.size()) return fail("trailing bytes");
    return true;
}

namespace {
// The stored type must match exactly, with no conversion: asking for a float where an int was
// stored gives nullopt, just as an absent name does. The map's transparent comparator lets find
// take a string_view without building a string.
template <class T, class Map>
std::optional<T> Get(const Map& fields, std::string_view name) {
    auto it = fields.find(name);
    if (it == fields.end()) return std::nullopt;
    if (const T* v = std::get_if<T>(&it->second)) return *v;
    return std::nullopt;
}
} // namespace

std::optional<bool> StateReader::Bool(std::string_view name) const { return Get<bool>(fields_, name); }
std::optional<std::int32_t> StateReader::Int(std::string_view name) const { return Get<std::int32_t>(fields_, name); }
std::optional<float> StateReader::Float(std::string_view name) const { return Get<float>(fields_, name); }
std::optional<std::string> StateReader::String(std::string_view name) const { return Get<std::string>(fields_, name); }
std::optional<std::vector<std::int32_t>> StateReader::IntArray(std::string_view name) const {
    return Get<std::vector<std::int32_t>>(fields_, name);
}

} // namespace hideout
