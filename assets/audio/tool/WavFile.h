#pragma once
// RIFF/WAVE reading and writing. The game's clips are written as 16-bit PCM mono; what
// the speech synthesiser hands back is read whatever its channel count, as long as it
// is integer PCM of 8 or 16 bits, and mixed down to mono.

#include <cstdint>
#include <span>
#include <vector>

#include "assets/audio/tool/SoundBuffer.h"

namespace audiogen {

class WavFile {
public:
    // 16-bit PCM mono at the buffer's rate; samples beyond -1 .. 1 are clipped, not wrapped.
    static std::vector<std::uint8_t> encode(const SoundBuffer& sound);

    // Throws std::runtime_error naming what is wrong (not RIFF/WAVE, no fmt or data chunk,
    // unsupported encoding). A data chunk whose size runs past the end of the file, as a
    // writer that streamed its output leaves it, is read up to the end.
    static SoundBuffer decode(std::span<const std::uint8_t> bytes);
};

} // namespace audiogen
