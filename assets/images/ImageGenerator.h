#pragma once
// Paints every picture of the game and stores it below the resource folder as
// "<name>.png". The pictures are independent, so they are painted on several threads;
// each one depends only on its own code, which keeps the output byte-identical from run
// to run and machine to machine.

#include "Canvas.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace imagegen {

struct ImageJob {
    std::string name;   // resource name, e.g. "GUI/players/spain"
    int width = 0;
    int height = 0;
    Color matte{1, 1, 1, 0};
    std::function<void(Canvas&)> paint;
};

struct GeneratedImage {
    std::string name;
    int width = 0;
    int height = 0;
    std::uintmax_t bytes = 0;
};

class ImageGenerator {
public:
    // Every picture of the game, in the order they are listed. Throws when the tables behind
    // them disagree (a country without colours or a flag, two pictures with one name).
    static std::vector<ImageJob> jobs();

    // Paints and stores the jobs. Returns false, with a message, on the first failure;
    // nothing is reported as written unless it was.
    static bool run(const std::vector<ImageJob>& jobs, const std::filesystem::path& outputRoot,
                    std::vector<GeneratedImage>& written, std::string& error, unsigned threads = 0);
};

} // namespace imagegen
