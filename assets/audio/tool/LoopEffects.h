#pragma once
// Effects for a buffer that loops. Each effect runs over the buffer twice and keeps the
// second pass, so the echoes and the reverberation of the loop's last bars are heard at
// its start, exactly as they will be when the game plays it round again.

#include <vector>

namespace audiogen {

class LoopEffects {
public:
    // Adds feedback echoes `delayFrames` apart; returns the echoes alone (without the input).
    static std::vector<float> echo(const std::vector<float>& in, std::size_t delayFrames, float feedback);

    // Removes rumble and any DC offset below `hz`, in place.
    static void highPass(std::vector<float>& buffer, int sampleRate, float hz);

    // A small hall (parallel damped combs into all-pass diffusers); returns the wet signal.
    static std::vector<float> reverb(const std::vector<float>& in, int sampleRate, float roomSize, float damping);
};

} // namespace audiogen
