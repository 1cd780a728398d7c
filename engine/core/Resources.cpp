/*
 * Finds resource files under a root by type and extension and loads them, either at once or ahead
 * of time on one worker thread. A prefetch queues a job; a later load of the same type and path
 * takes that job's result, or does the work itself if the worker has not begun. The mutex guards
 * the jobs, the queue and the stop flag, and one condition variable signals every change to them.
 */
#include "engine/core/Resources.h"

#include "engine/core/Log.h"

namespace engine {

Resources::~Resources() { stopWorker(); }

void Resources::clear() {
    _entries.clear();
    _missing.clear();
    _unprefetched.clear();
    std::lock_guard lock(_mutex);
    _jobs.clear(); // a job under way finishes into nothing
    _queue.clear();
}

std::filesystem::path Resources::findFile(std::type_index type, std::string_view path) const {
    if (_root.empty()) return {};
    auto it = _loaders.find(type);
    if (it == _loaders.end()) return {};
    // Extensions are tried in the order the loader lists them, and the first regular file wins.
    // The error code keeps a failed file check from throwing; an empty path means nothing was
    // found.
    for (const auto& ext : it->second.extensions) {
        std::filesystem::path candidate = _root / (std::string(path) + ext);
        std::error_code ec;
        if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
    }
    return {};
}

std::shared_ptr<void> Resources::loadFromFile(std::type_index type, std::string_view path) {
    bool prefetched = false;
    std::filesystem::path file;
    std::shared_ptr<void> loaded = takePrefetched(type, path, prefetched, file);
    if (!prefetched) {
        file = findFile(type, path);
        // No file gives null without a log line here, whereas a file that fails to load is logged
        // as an error below.
        if (file.empty()) return nullptr;
        _unprefetched.emplace_back(type, path);
        loaded = _loaders.at(type).load(file);
    }
    if (!loaded) Log::error("resource \"" + std::string(path) + "\" could not be read from " + file.string());
    return loaded;
}

void Resources::reportMissing(std::type_index type, std::string_view path) {
    auto key = std::make_pair(type, std::string(path));
    // The insert succeeds once per type and path, so repeated requests warn only once until clear.
    if (_missing.insert(key).second) Log::warning("missing resource \"" + std::string(path) + "\"");
}

void Resources::prefetchFile(std::type_index type, std::string_view path) {
    if constexpr (!kBackgroundLoading) return;
    if (hasEntry(type, path)) return;
    JobKey key(type, std::string(path));
    {
        std::lock_guard lock(_mutex);
        if (_jobs.find(key) != _jobs.end()) return;
    }
    std::filesystem::path file = findFile(type, path);
    if (file.empty()) return; // the load reports it, once, if it is ever asked for
    auto job = std::make_shared<Job>();
    job->file = std::move(file);
    job->load = _loaders.at(type).load;
    std::lock_guard lock(_mutex);
    _jobs.emplace(std::move(key), job);
    _queue.push_back(std::move(job));
    // The worker starts with the first job, so a run that never prefetches has no extra thread.
    if (!_worker.joinable()) _worker = std::thread([this] { work(); });
    // Both the worker and threads awaiting a result sleep on this variable, so waking just one
    // could wake the wrong one.
    _changed.notify_all();
}

std::shared_ptr<void> Resources::takePrefetched(std::type_index type, std::string_view path, bool& found,
                                               std::filesystem::path& file) {
    found = false;
    std::shared_ptr<Job> job;
    {
        std::unique_lock lock(_mutex);
        auto it = _jobs.find(JobKey(type, std::string(path)));
        if (it == _jobs.end()) return nullptr;
        job = std::move(it->second);
        _jobs.erase(it);
        // Set even if the job then yields null, so the caller reports the failure instead of
        // loading the file a second time.
        found = true;
        file = job->file;
        if (!job->started) {
            // Still queued: decoding it here is sooner than waiting behind the others.
            for (auto q = _queue.begin(); q != _queue.end(); ++q)
                if (*q == job) {
                    // Removed from the queue so the worker cannot load it too; the load then runs
                    // on the calling thread, after the lock is released.
                    _queue.erase(q);
                    break;
                }
        } else {
            _changed.wait(lock, [&] { return job->done; });
            return std::move(job->result);
        }
    }
    return job->load(job->file);
}

void Resources::finishPrefetches() {
    std::unique_lock lock(_mutex);
    // Finished results stay in the job table until a load takes them or clear drops them.
    _changed.wait(lock, [this] {
        if (!_queue.empty()) return false;
        for (const auto& [key, job] : _jobs)
            if (job->started && !job->done) return false;
        return true;
    });
}

void Resources::work() {
    std::unique_lock lock(_mutex);
    for (;;) {
        _changed.wait(lock, [this] { return _stopping || !_queue.empty(); });
        if (_stopping) return;
        std::shared_ptr<Job> job = std::move(_queue.front());
        _queue.pop_front();
        job->started = true;
        // The load runs unlocked, so other threads can queue or take jobs meanwhile. The local
        // shared pointer keeps the job alive even if clear drops it from the table.
        lock.unlock();
        std::shared_ptr<void> result = job->load(job->file);
        lock.lock();
        job->result = std::move(result);
        job->done = true;
        _changed.notify_all();
    }
}

void Resources::stopWorker() {
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
        _queue.clear();
        _changed.notify_all();
    }
    // Joined after the lock is released, because the worker needs the mutex to see the stop flag.
    // A load under way is completed first, while queued ones are dropped.
    if (_worker.joinable()) _worker.join();
}

} // namespace engine
