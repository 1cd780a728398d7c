/*
 * Encodes a list of clips on up to the requested number of threads and brings the files on disk in
 * line with them. Workers draw indexes from one shared atomic counter, and each index has its own
 * result and error slot, so the slots need no lock. The report is complete only after the joins.
 * It then drives both the clean-up of stale files and the text listing, which rely on the file
 * names the workers filled in.
 */
#include "assets/audio/tool/AssetWriter.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <set>
#include <stdexcept>
#include <thread>

namespace audiogen {

namespace {

constexpr std::array<std::string_view, 2> audioExtensions{".wav", ".ogg"};

} // namespace

bool AssetWriter::writeIfChanged(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes) {
    {
        // The inner scope closes this stream before the rename below, since Windows refuses to
        // replace a file that is still open.
        std::ifstream in(file, std::ios::binary);
        if (in) {
            const std::vector<char> old((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            // char may be signed, so each old byte is cast first: 0xFF would otherwise compare as
            // -1 against 255 and force a rewrite every time.
            if (old.size() == bytes.size() && std::equal(old.begin(), old.end(), bytes.begin(),
                                                         [](char a, std::uint8_t b) { return std::uint8_t(a) == b; }))
                return false;
        }
    }
    std::filesystem::create_directories(file.parent_path());
    // Written beside and renamed over, so that an interrupted build never leaves half a file.
    std::filesystem::path temp = file;
    temp += ".partial";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        // Closing flushes the buffer, so a full disk shows up in the stream state tested next,
        // before the old file is replaced.
        out.close();
        if (!out) throw std::runtime_error("cannot write " + temp.string());
    }
    std::filesystem::rename(temp, file);
    return true;
}

AssetWriter::Report AssetWriter::run(const std::vector<AudioAsset>& assets, const std::filesystem::path& root,
                                     unsigned threads) {
    const auto started = std::chrono::steady_clock::now();
    Report report;
    report.results.resize(assets.size());
    std::vector<std::string> errors(assets.size());
    std::atomic<std::size_t> next{0};

    const auto work = [&] {
        // The increment returns the old value, so no two workers get the same index. With 3 assets
        // and 2 threads, 0, 1 and 2 are handed out once, then 3 and 4 end the two loops.
        for (std::size_t i = next++; i < assets.size(); i = next++) {
            const AudioAsset& asset = assets[i];
            Result& r = report.results[i];
            r.path = asset.path;
            // An exception leaving a thread function would terminate the program, so it becomes an
            // error text and the worker goes on to the next asset.
            try {
                const AudioAsset::Encoded clip = asset.make();
                r.file = asset.path + clip.extension;
                r.bytes = clip.bytes.size();
                r.seconds = clip.seconds;
                r.sampleRate = clip.sampleRate;
                r.written = writeIfChanged(root / r.file, clip.bytes);
                // Reached only once the new file is in place: a failed write throws past this loop
                // and leaves the clip's other format alone.
                for (std::string_view other : audioExtensions) {
                    if (other == clip.extension) continue;
                    std::error_code ignored;
                    std::filesystem::remove(root / (asset.path + std::string(other)), ignored);
                }
            } catch (const std::exception& e) {
                errors[i] = asset.path + ": " + e.what();
            }
        }
    };
    // 8 threads for 3 assets give 3 workers. Zero threads or no assets still give 1, the calling
    // thread itself, which is why the pool starts counting at 1.
    const unsigned count = std::max(1u, std::min<unsigned>(threads, unsigned(assets.size())));
    std::vector<std::thread> pool;
    for (unsigned t = 1; t < count; ++t) pool.emplace_back(work);
    work();
    for (std::thread& t : pool) t.join();

    for (std::string& e : errors)
        if (!e.empty()) report.errors.push_back(std::move(e));
    report.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    return report;
}

std::vector<std::string> AssetWriter::removeStale(const std::filesystem::path& root,
                                                  const std::vector<std::string>& folders, const Report& report) {
    std::set<std::string> produced;
    // A recipe that threw has an empty name here, so its earlier file would count as stale. That
    // is why the run has to be complete first.
    for (const Result& r : report.results) produced.insert(r.file);
    std::vector<std::string> removed;
    for (const std::string& folder : folders) {
        std::error_code ec;
        // Paths are collected first and deleted afterwards, because changing a directory while
        // iterating over it has unspecified effects on the iteration.
        std::vector<std::filesystem::path> stale;
        for (auto it = std::filesystem::recursive_directory_iterator(root / folder, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
            if (!it->is_regular_file()) continue;
            const std::string extension = it->path().extension().string();
            if (std::find(audioExtensions.begin(), audioExtensions.end(), extension) == audioExtensions.end()) continue;
            // The generic form uses forward slashes on every platform, matching names built from
            // resource paths.
            const std::string file = std::filesystem::relative(it->path(), root).generic_string();
            if (!produced.contains(file)) stale.push_back(it->path());
        }
        for (const auto& path : stale)
            if (std::filesystem::remove(path, ec)) removed.push_back(std::filesystem::relative(path, root).generic_string());
    }
    std::sort(removed.begin(), removed.end());
    return removed;
}

std::string AssetWriter::listing(const Report& report) {
    std::string text = "# file  bytes  seconds  rate\n";
    std::size_t total = 0;
    char line[512];
    for (const Result& r : report.results) {
        if (r.file.empty()) continue;
        std::snprintf(line, sizeof line, "%s  %zu  %.3f  %d\n", r.file.c_str(), r.bytes, r.seconds, r.sampleRate);
        text += line;
        total += r.bytes;
    }
    std::snprintf(line, sizeof line, "# %zu files, %zu bytes\n", report.results.size(), total);
    text += line;
    return text;
}

} // namespace audiogen
