/*
 * Both calls forward to optional functions on the page's Module object; without them persist()
 * does nothing and syncing() answers false. The path is not used.
 */
#include "engine/platform/web/BrowserStorage.h"

#include <emscripten.h>

EM_JS(void, qt_persist_storage, (), {
    if (Module.qtPersist) Module.qtPersist();
});
EM_JS(int, qt_storage_syncing, (), { return Module.qtSyncing && Module.qtSyncing() ? 1 : 0; });

namespace engine {

void BrowserStorage::persist(const std::filesystem::path&) { qt_persist_storage(); }

bool BrowserStorage::syncing() { return qt_storage_syncing() != 0; }

} // namespace engine
