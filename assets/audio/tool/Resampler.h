#pragma once
// Sample-rate conversion for voices that a synthesiser delivers at another rate than the
// game's clips. Band-limited (windowed sinc), so going down in rate does not alias.

#include "assets/audio/tool/SoundBuffer.h"

namespace audiogen {

class Resampler {
public:
    // A buffer already at `targetRate` comes back unchanged.
    static SoundBuffer resample(const SoundBuffer& in, int targetRate);
};

} // namespace audiogen
