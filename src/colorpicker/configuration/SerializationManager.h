#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "colorpicker/configuration/StateEncoding.h"
#include "platform/core/Log.h"

namespace hideout {

// Where a state read ended.
enum class StateLoad { Loaded, Missing, Failed };

// The picker's state store: one file per record type in a folder per owner reference under
// SerializationDir(). A record type R provides
//   static constexpr std::string_view kTypeName;   std::string NonVolatileReference() const;
//   void Write(StateWriter&) const;                 bool Read(const StateReader&);
class SerializationManager {
public:
    // <data folder>/ColorPicker
    static std::filesystem::path SerializationDir();
    // The type name as lowercase hex bytes, then ".bin".
    static std::string FileName(std::string_view typeName);
    // The record's file; nullopt unless the reference is 32 lowercase hex digits.
    static std::optional<std::filesystem::path> RecordPath(std::string_view reference, std::string_view typeName);

    template <class R>
    static bool Serialize(const R& record) {
        StateWriter w(R::kTypeName);
        record.Write(w);
        return WriteRecord(record.NonVolatileReference(), R::kTypeName, w.Finish());
    }

    // True when a stored record replaced `record`.
    template <class R>
    static bool Deserialize(R& record) {
        return Load(record) == StateLoad::Loaded;
    }

    // The record held in a state file's bytes, read over `base` (whose values stand for fields the
    // record leaves out); nullopt when the bytes are not a valid record of R. `error` tells why.
    template <class R>
    static std::optional<R> Decode(std::string_view bytes, R base = R(), std::string* error = nullptr) {
        StateReader reader;
        if (!reader.Parse(bytes, R::kTypeName) || !base.Read(reader)) {
            if (error) *error = reader.error().empty() ? "missing or bad field" : reader.error();
            return std::nullopt;
        }
        return base;
    }

    // As Deserialize, telling a missing file from one that could not be read (logged).
    template <class R>
    static StateLoad Load(R& record) {
        std::string bytes;
        const StateLoad found = ReadRecord(record.NonVolatileReference(), R::kTypeName, bytes);
        if (found != StateLoad::Loaded) return found;
        std::string error;
        std::optional<R> loaded = Decode(bytes, record, &error);
        if (!loaded) {
            KeepDamaged(record.NonVolatileReference(), R::kTypeName, error);
            return StateLoad::Failed;
        }
        record = std::move(*loaded);
        return StateLoad::Loaded;
    }

private:
    static bool WriteRecord(std::string_view reference, std::string_view typeName, const std::string& bytes);
    static StateLoad ReadRecord(std::string_view reference, std::string_view typeName, std::string& bytes);
    // Logs the fault and keeps the file as <file>.corrupt, so the next save does not erase the only copy.
    static void KeepDamaged(std::string_view reference, std::string_view typeName, const std::string& why);
};

} // namespace hideout
