#pragma once
// The ball's sounds: racket hits (a short string "thock" over a hollow body) and the
// bounce on the court. Each hit variant has its own pitches and decays so that a rally
// does not repeat one sample.

#include "assets/audio/tool/SoundBuffer.h"

namespace audiogen {

class BallSounds {
public:
    static constexpr int hitVariants = 4;

    // variant 1 .. hitVariants
    static SoundBuffer hit(int variant, int sampleRate);
    static SoundBuffer bounce(int sampleRate);
};

} // namespace audiogen
