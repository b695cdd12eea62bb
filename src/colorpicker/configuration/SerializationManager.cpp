/*
 * Maps a record to its file and moves the encoded bytes in and out. The header's Serialize encodes
 * and calls WriteRecord; Load calls ReadRecord, decodes, and hands bytes that fail to decode to
 * KeepDamaged. All three find the file through RecordPath, so a malformed reference stops each of
 * them before it touches the disk.
 */
#include "colorpicker/configuration/SerializationManager.h"

#include <system_error>
#include <unistd.h>

#include "colorpicker/configuration/SerializableGuid.h"
#include "platform/core/DataFolder.h"
#include "platform/core/FileUtil.h"

namespace hideout {

namespace fs = std::filesystem;

fs::path SerializationManager::SerializationDir() { return DataFolder::Path() / "ColorPicker"; }

// Hex keeps characters such as the colons of a qualified type name out of the file name: "a:b"
// becomes "613a62.bin".
std::string SerializationManager::FileName(std::string_view typeName) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(typeName.size() * 2 + 4);
    for (char c : typeName) {
        // A plain char may be negative, which would give a negative index into kHex.
        const auto b = static_cast<unsigned char>(c);
        out.push_back(kHex[b >> 4]);
        out.push_back(kHex[b & 0xF]);
    }
    return out + ".bin";
}

std::optional<fs::path> SerializationManager::RecordPath(std::string_view reference, std::string_view typeName) {
    // The reference becomes a folder name, so this check also keeps separators and ".." out of the
    // path.
    if (!SerializableGuid::IsReferenceText(reference)) return std::nullopt;
    return SerializationDir() / std::string(reference) / FileName(typeName);
}

bool SerializationManager::WriteRecord(std::string_view reference, std::string_view typeName, const std::string& bytes) {
    const auto path = RecordPath(reference, typeName);
    if (!path) {
        Log::Error("Colour picker state not saved: the reference is not 32 lowercase hex digits");
        return false;
    }
    // StateWriter::Finish returns an empty string when a limit was exceeded; stopping here keeps
    // the previous file from being replaced by nothing.
    if (bytes.empty()) {
        Log::Error("Colour picker state not saved: a field is too long to store");
        return false;
    }
    // A file that exists but cannot be read may be sound: it is left as it is.
    if (::access(path->c_str(), F_OK) == 0 && ::access(path->c_str(), R_OK) != 0) {
        Log::Error("Colour picker state not saved: " + path->string() + " cannot be read and is not written over");
        return false;
    }
    if (!FileUtil::EnsureDirectory(path->parent_path())) {
        Log::Error("Colour picker state not saved: cannot create " + path->parent_path().string());
        return false;
    }
    return FileUtil::WriteFileAtomic(*path, bytes);
}

StateLoad SerializationManager::ReadRecord(std::string_view reference, std::string_view typeName, std::string& bytes) {
    const auto path = RecordPath(reference, typeName);
    if (!path) {
        Log::Error("Colour picker state not read: the reference is not 32 lowercase hex digits");
        return StateLoad::Failed;
    }
    std::error_code ec;
    const fs::path dir = SerializationDir();
    // An absent folder means nothing was saved yet, so it is created and reported as Missing
    // rather than as an error. The result of creating it is not needed here, because WriteRecord
    // ensures the directory again before saving.
    if (!fs::is_directory(dir, ec)) {
        FileUtil::EnsureDirectory(dir);
        return StateLoad::Missing;
    }
    if (!fs::is_directory(path->parent_path(), ec)) {
        FileUtil::EnsureDirectory(path->parent_path());
        return StateLoad::Missing;
    }
    FileUtil::ReadError error;
    auto content = FileUtil::ReadFile(*path, StateReader::kMaxBytes, &error);
    if (!content) {
        if (error.failure == FileUtil::ReadFailure::Missing) return StateLoad::Missing;
        // An oversized file counts as damaged and is set aside. Other read errors say nothing
        // about the content, so the file stays where it is.
        if (error.failure == FileUtil::ReadFailure::TooLarge) {
            KeepDamaged(reference, typeName, error.message);
        } else {
            Log::Error("Colour picker state " + path->string() + " could not be read (" + error.message +
                       "); the defaults are used and the file is left as it is");
        }
        return StateLoad::Failed;
    }
    bytes = std::move(*content);
    return StateLoad::Loaded;
}

// Reached from ReadRecord for oversized files and from Load for bytes that do not decode. It only
// logs and moves on; the caller reports the failure.
void SerializationManager::KeepDamaged(std::string_view reference, std::string_view typeName, const std::string& why) {
    const auto path = RecordPath(reference, typeName);
    if (!path) return;
    std::string error;
    if (auto aside = FileUtil::KeepAside(*path, &error)) {
        Log::Error("Colour picker state " + path->string() + " is damaged (" + why + "); the defaults are used, kept as " +
                   aside->string());
        return;
    }
    Log::Error("Colour picker state " + path->string() + " is damaged (" + why +
               "); the defaults are used; could not keep it as " + path->string() + ".corrupt: " + error);
}

} // namespace hideout
