#pragma once
// Runs the catalog's recipes in parallel and writes their files below the resource root.
// A file whose bytes have not changed is left alone (its time stamp too), and a clip
// that changed format loses its old file, so the runtime never finds two candidates for
// one resource path.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "assets/audio/tool/AudioAsset.h"

namespace audiogen {

class AssetWriter {
public:
    struct Result {
        std::string path;   // resource path
        std::string file;   // below the root, with extension
        std::size_t bytes = 0;
        double seconds = 0.0;
        int sampleRate = 0;
        bool written = false; // false: the file already held these bytes
    };
    struct Report {
        std::vector<Result> results;  // in catalog order
        std::vector<std::string> errors;
        double seconds = 0.0;
    };

    static Report run(const std::vector<AudioAsset>& assets, const std::filesystem::path& root, unsigned threads);

    // Returns true when the file was (re)written.
    static bool writeIfChanged(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes);

    // After a complete run: removes the audio files below `folders` (of the root) that the
    // report does not name, left by clips since renamed or dropped. Returns what it removed.
    static std::vector<std::string> removeStale(const std::filesystem::path& root, const std::vector<std::string>& folders,
                                                const Report& report);

    // The text list of what was produced, one file a line, with a total.
    static std::string listing(const Report& report);
};

} // namespace audiogen
