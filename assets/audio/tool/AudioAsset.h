#pragma once
// One file the audio generator produces: its resource path (below the resource root,
// without extension) and the recipe that makes its bytes. Recipes are independent of each
// other, so they may run in any order and on any thread.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace audiogen {

struct AudioAsset {
    struct Encoded {
        std::vector<std::uint8_t> bytes;
        std::string extension; // ".wav", ".ogg"
        double seconds = 0.0;
        int sampleRate = 0;
    };

    std::string path;
    std::function<Encoded()> make;
};

} // namespace audiogen
