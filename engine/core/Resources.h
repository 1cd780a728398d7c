#pragma once
// Resources by path ("GUI/players/dedalez", "PhysicsMaterials/Court Clay"). The game and
// the scene builders register what they make in code; files generated at build time are
// found below a root folder by the loaders that the backends install per type and file
// extension. A missing resource gives an empty pointer and one log line (per path and
// type), never a crash.
//
// A file can be asked for ahead of its use (prefetch): it is decoded on a worker thread
// while the game goes on, and the load that needs it takes the result, waiting only for
// what is still being decoded (or decoding it on the spot when the worker has not started on
// it). A build without threads (the browser's) decodes when the load asks, as before:
// prefetch is then nothing. Loaders run on the worker, so they must touch no shared state.

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <typeindex>
#include <utility>
#include <vector>

namespace engine {

class Resources {
public:
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    static constexpr bool kBackgroundLoading = false;
#else
    static constexpr bool kBackgroundLoading = true;
#endif

    Resources() = default;
    // Waits for the file being decoded, drops the ones not started.
    ~Resources();
    Resources(const Resources&) = delete;
    Resources& operator=(const Resources&) = delete;

    template <class T>
    void add(std::string path, std::shared_ptr<T> resource) {
        _entries[typeid(T)][std::move(path)] = std::move(resource);
    }

    template <class T>
    std::shared_ptr<T> load(std::string_view path) {
        auto& table = _entries[typeid(T)];
        if (auto it = table.find(path); it != table.end()) return std::static_pointer_cast<T>(it->second);
        if (auto d = _derived.find(typeid(T)); d != _derived.end()) {
            // Built from the other type's resource of the same path, here on the caller's
            // thread; a missing one is reported under that type.
            std::shared_ptr<void> made = d->second.make(*this, path);
            if (made) table.emplace(std::string(path), made);
            return std::static_pointer_cast<T>(made);
        }
        if (auto loaded = loadFromFile(typeid(T), path)) {
            table.emplace(std::string(path), loaded);
            return std::static_pointer_cast<T>(loaded);
        }
        reportMissing(typeid(T), path);
        return nullptr;
    }

    // Starts decoding the file `path` would load, unless it is loaded or under way already
    // (or has no file, or the build has no threads).
    template <class T>
    void prefetch(std::string_view path) {
        prefetchFile(fileType(typeid(T)), path);
    }
    // Whether a prefetch of `path` is waiting for its load (finished or not).
    template <class T>
    bool prefetched(std::string_view path) const {
        const JobKey key(fileType(typeid(T)), std::string(path));
        std::lock_guard lock(_mutex);
        return _jobs.find(key) != _jobs.end();
    }

    // Waits until the worker has nothing queued or under way. For measurements only (a frame
    // must never wait): the worker's allocations are not the frame's.
    void finishPrefetches();

    // The files loaded with no prefetch before them, by path in the order first loaded: what
    // the preparation of a scene left to its build.
    const std::vector<std::pair<std::type_index, std::string>>& unprefetchedLoads() const { return _unprefetched; }

    template <class T>
    bool has(std::string_view path) {
        return hasEntry(typeid(T), path) || hasEntry(fileType(typeid(T)), path) || !findFile(fileType(typeid(T)), path).empty();
    }

    // Files: `root`/path + one of the loader's extensions.
    void setRoot(std::filesystem::path root) { _root = std::move(root); }
    const std::filesystem::path& root() const { return _root; }
    template <class T>
    void setFileLoader(std::vector<std::string> extensions,
                       std::function<std::shared_ptr<T>(const std::filesystem::path&)> loader) {
        _loaders[typeid(T)] = {std::move(extensions), [loader = std::move(loader)](const std::filesystem::path& p) {
                                   return std::static_pointer_cast<void>(loader(p));
                               }};
    }

    // `T` at a path is made from the `From` at the same path (a sprite from its picture), so
    // that a file used as both is decoded once. The making runs on the loading thread, never
    // on the worker: a prefetch of a `T` prefetches its `From`.
    template <class T, class From>
    void setDerivedLoader(std::function<std::shared_ptr<T>(std::shared_ptr<From>)> make) {
        _derived.insert_or_assign(typeid(T), Derived{typeid(From), [make = std::move(make)](Resources& r, std::string_view path) {
                                                         auto from = r.load<From>(path);
                                                         return std::static_pointer_cast<void>(from ? make(std::move(from)) : nullptr);
                                                     }});
    }

    void clear();

private:
    struct Derived {
        std::type_index from;
        std::function<std::shared_ptr<void>(Resources&, std::string_view)> make;
    };
    using LoadFunction = std::function<std::shared_ptr<void>(const std::filesystem::path&)>;
    struct Loader {
        std::vector<std::string> extensions;
        LoadFunction load;
    };
    using JobKey = std::pair<std::type_index, std::string>;
    struct Job {
        std::filesystem::path file;
        LoadFunction load;
        bool started = false, done = false;
        std::shared_ptr<void> result;
    };
    // The type whose file a `type` is read from: its own, or the one a derived loader makes it from.
    std::type_index fileType(std::type_index type) const {
        auto d = _derived.find(type);
        return d != _derived.end() ? d->second.from : type;
    }
    bool hasEntry(std::type_index type, std::string_view path) const {
        auto table = _entries.find(type);
        return table != _entries.end() && table->second.find(path) != table->second.end();
    }
    void prefetchFile(std::type_index type, std::string_view path);
    // The prefetch's result and file if there is one (`found`), after waiting for it.
    std::shared_ptr<void> takePrefetched(std::type_index type, std::string_view path, bool& found, std::filesystem::path& file);
    void work();
    void stopWorker();
    std::filesystem::path findFile(std::type_index type, std::string_view path) const;
    std::shared_ptr<void> loadFromFile(std::type_index type, std::string_view path);
    void reportMissing(std::type_index type, std::string_view path);

    std::map<std::type_index, std::map<std::string, std::shared_ptr<void>, std::less<>>> _entries;
    std::map<std::type_index, Loader> _loaders;
    std::map<std::type_index, Derived> _derived;
    std::set<std::pair<std::type_index, std::string>> _missing;
    std::filesystem::path _root;
    std::vector<std::pair<std::type_index, std::string>> _unprefetched;

    // The worker's queue and the prefetches not yet taken, under _mutex.
    mutable std::mutex _mutex;
    std::condition_variable _changed;
    std::map<JobKey, std::shared_ptr<Job>> _jobs;
    std::deque<std::shared_ptr<Job>> _queue;
    bool _stopping = false;
    std::thread _worker;
};

} // namespace engine
