#pragma once
// Turns a synthesiser's raw take into a game clip: the common sample rate, no dead air
// before or after the words (the referee's timing assumes the call is heard at once), an
// optional length cap and grit for the short effort shouts, and a common peak level.

#include "assets/audio/tool/SoundBuffer.h"

namespace audiogen {

class VoiceShaper {
public:
    struct Shape {
        float peak = 0.89f;
        double maxSeconds = 0.0; // 0: keep the whole take
        float drive = 0.0f;      // 0: clean; more: saturated, as a strained voice
    };

    // Throws std::runtime_error when the take is silent: a clip that says nothing is a failure.
    static SoundBuffer shape(const SoundBuffer& raw, int sampleRate, const Shape& shape);

    // Cuts leading and trailing samples below `threshold` (relative to the peak), keeping a
    // few milliseconds of margin so that soft onsets and tails are not clipped; where the
    // take has less than that before or after the sound, the margin is added as silence.
    static SoundBuffer trimSilence(const SoundBuffer& sound, float threshold);
};

} // namespace audiogen
