#pragma once
// Plays a ThemeScore into one seamless mono loop: the buffer lasts exactly the score's
// bars, and whatever rings on past the end (releases, crash tails, echoes, reverb) is
// mixed into the start, so looping playback has no gap and no click.

#include "assets/audio/tool/SoundBuffer.h"
#include "assets/audio/tool/ThemeScore.h"

namespace audiogen {

class ThemeRenderer {
public:
    static SoundBuffer render(const ThemeScore& score, int sampleRate);

    // The sample at which a beat starts (wrapped into the loop).
    static std::size_t frameOf(const ThemeScore& score, int sampleRate, double beat);
    static std::size_t loopFrames(const ThemeScore& score, int sampleRate);
};

} // namespace audiogen
