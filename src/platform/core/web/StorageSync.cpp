// The web build's files live in memory; the page mounts the data folder on IndexedDB (IDBFS) and
// fills it before the game starts. Each change is written back; a change made while a write-back
// is under way is written by one more once it ends.
#include "platform/core/StorageSync.h"

#include <emscripten.h>

namespace hideout {
namespace {

// clang-format off
EM_JS(void, WriteBackToIndexedDb, (), {
    if (Module.hideoutWriteBack) {
        Module.hideoutWriteBack.again = true;
        return;
    }
    var writeBack = Module.hideoutWriteBack = {again: false};
    function run() {
        FS.syncfs(false, function(error) {
            if (error) err("The data folder could not be written to IndexedDB: " + error);
            if (writeBack.again) {
                writeBack.again = false;
                run();
            } else {
                Module.hideoutWriteBack = null;
            }
        });
    }
    run();
});
// clang-format on

} // namespace

void StorageSync::FolderChanged(const std::filesystem::path&) { WriteBackToIndexedDb(); }

} // namespace hideout
