#pragma once
// The theme's drum kit, synthesised once per build: each piece in a few takes with
// their own noise, so that repeated hats and snares do not sound like one sample.

#include <array>
#include <vector>

namespace audiogen {

class DrumKit {
public:
    enum class Piece { Kick, Snare, Clap, ClosedHat, OpenHat, Crash, TomHigh, TomMid, TomLow };
    static constexpr int pieceCount = 9;
    static constexpr int takes = 4;

    explicit DrumKit(int sampleRate);

    // A take chosen by `round` (any integer; consecutive hits should pass consecutive rounds).
    const std::vector<float>& sample(Piece piece, int round) const;

private:
    std::vector<float> make(Piece piece, int take) const;

    int _rate;
    std::array<std::array<std::vector<float>, takes>, pieceCount> _samples;
};

} // namespace audiogen
