#pragma once
// The browser keeps the data directory in IndexedDB. The page mounts it and fills it from
// the database before main() runs (web/pre.js); the browser's file system lives in memory,
// and its fsync does not reach the database. persist() does: the settings store calls it
// after each rename, so that a save is stored as soon as it is made. A sync asked for while
// one runs is merged into one more sync after it, so the database always ends with the
// latest files and never queues more than one. While a sync runs, the frame loop holds the
// game (syncing()), so a save is in the database before play goes on.
//
// Built with Emscripten only; main thread only.

#include <filesystem>

namespace engine {

class BrowserStorage {
public:
    // Where the page mounts the database-backed directory.
    static constexpr const char* kDataDirectory = "/data";

    static void persist(const std::filesystem::path& directory);
    static bool syncing();
};

} // namespace engine
