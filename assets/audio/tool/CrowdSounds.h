#pragma once
// The crowd: applause bursts after a point (many hands clapping at their own pace, a
// swell and a fade as they drop out) and a soft murmur that loops without a seam.

#include <cstddef>

#include "assets/audio/tool/SoundBuffer.h"

namespace audiogen {

class CrowdSounds {
public:
    static constexpr int applauseVariants = 3;
    static constexpr double ambienceSeconds = 8.0;

    // variant 1 .. applauseVariants; 2.6, 3.2 and 3.8 s long.
    static SoundBuffer applause(int variant, int sampleRate);
    static SoundBuffer ambience(int sampleRate);

    // Turns `longer` (loopFrames plus an overlap) into a loop of loopFrames whose last
    // sample runs on into its first: the overlap is cross-faded into the start.
    static SoundBuffer closeLoop(const SoundBuffer& longer, std::size_t loopFrames);
};

} // namespace audiogen
