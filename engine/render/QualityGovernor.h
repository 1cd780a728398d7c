#pragma once
// Picks the renderer's quality tier from the time between frames, as phone games do: over
// each second of play it takes the median frame interval; when frames do not keep up it
// steps down one tier, when they come with clear headroom it steps up one. A display that
// waits for its refresh shows no headroom (every interval is one refresh), so after a while
// at a tier that keeps up it also tries the tier above; a try that fails sends it back and
// doubles the wait before the next try, so the tier does not swing back and forth.
// The first moments after a start or a change are not judged: they carry loading and the
// re-creation of the render targets. Allocation-free per frame.

#include "engine/render/RenderQuality.h"

#include <array>
#include <cstddef>

namespace engine {

class QualityGovernor {
public:
    struct Config {
        float targetSeconds = 1.0f / 60; // the frame rate aimed at
        float keepUpFactor = 1.2f;       // a median up to this times the target keeps up
        float headroomFactor = 0.7f;     // a median below this times the target has room to spare
        float windowSeconds = 1.0f;      // of frames per judgement
        float settleSeconds = 0.5f;      // not judged after a start or a change,
        int settleFrames = 10;           // nor these many frames (new shader variants compile in them)
        float retrySeconds = 8.0f;       // at a tier that keeps up, before trying the one above
        float maxRetrySeconds = 128.0f;
    };

    QualityGovernor(QualityTier start, bool automatic, Config config);
    QualityGovernor(QualityTier start, bool automatic) : QualityGovernor(start, automatic, Config{}) {}

    // One frame's interval in seconds; true when the tier changed with it.
    bool frame(float seconds);
    QualityTier tier() const { return _tier; }
    bool automatic() const { return _automatic; }
    // The median interval of the last judged window, seconds (0 before the first).
    float lastMedian() const { return _lastMedian; }

private:
    void change(QualityTier to);
    void resetWindow();

    Config _config;
    QualityTier _tier;
    bool _automatic;
    std::array<float, 512> _window{};
    std::size_t _count = 0;
    int _settleFrames = 0;
    float _windowTime = 0, _settle = 0, _keptUpFor = 0, _retryAfter = 0, _lastMedian = 0;
    bool _trying = false;      // the current tier is a try from the one below
    bool _failedAbove = false; // the tier above did not keep up, since the last try that held
};

} // namespace engine
