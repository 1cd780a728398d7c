/*
 * Moves the quality tier one step at a time from measured frame times. After a settling wait,
 * frames fill a window whose median is judged: too slow steps down, while headroom or a long
 * enough spell of keeping up steps up on trial. Each change restarts the settling and the window,
 * and frame() returns true only then.
 */
#include "engine/render/QualityGovernor.h"

#include <algorithm>

namespace engine {

QualityGovernor::QualityGovernor(QualityTier start, bool automatic, Config config)
    : _config(config), _tier(start), _automatic(automatic), _settleFrames(config.settleFrames), _settle(config.settleSeconds),
      _retryAfter(config.retrySeconds) {}

void QualityGovernor::resetWindow() {
    _count = 0;
    _windowTime = 0;
}

void QualityGovernor::change(QualityTier to) {
    _tier = to;
    _settle = _config.settleSeconds;
    _settleFrames = _config.settleFrames;
    _keptUpFor = 0;
    resetWindow();
}

bool QualityGovernor::frame(float seconds) {
    if (!_automatic || !(seconds > 0)) return false;
    // Both waits must run out, so neither a few long frames nor many short ones end the settling
    // early.
    if (_settle > 0 || _settleFrames > 0) {
        _settle -= seconds;
        --_settleFrames;
        return false;
    }
    // Once the array is full, further frames add only their time, so the window still closes.
    if (_count < _window.size()) _window[_count++] = seconds;
    _windowTime += seconds;
    if (_windowTime < _config.windowSeconds) return false;

    const auto middle = _window.begin() + static_cast<std::ptrdiff_t>(_count / 2);
    std::nth_element(_window.begin(), middle, _window.begin() + static_cast<std::ptrdiff_t>(_count));
    _lastMedian = *middle;
    const float judged = _windowTime;
    resetWindow();

    const int t = static_cast<int>(_tier);
    if (_lastMedian > _config.targetSeconds * _config.keepUpFactor) {
        // A failed trial doubles the wait before the next, say 30 s to 60 s, up to the maximum.
        if (_trying) _retryAfter = std::min(_retryAfter * 2, _config.maxRetrySeconds);
        _trying = false;
        if (_tier == QualityTier::Lowest) return false;
        // Relies on tiers being numbered consecutively upwards from Lowest.
        change(static_cast<QualityTier>(t - 1));
        _failedAbove = true;
        return true;
    }
    // Keeping up: a try that holds is a tier won, and the waits start afresh.
    if (_trying) {
        _trying = false;
        _failedAbove = false;
        _retryAfter = _config.retrySeconds;
    }
    if (_tier == QualityTier::High) return false;
    _keptUpFor += judged;
    // Headroom alone does not lead back into a tier that has just failed: only the wait does.
    const bool headroom = _lastMedian < _config.targetSeconds * _config.headroomFactor && !_failedAbove;
    if (headroom || _keptUpFor >= _retryAfter) {
        change(static_cast<QualityTier>(t + 1));
        _trying = true;
        return true;
    }
    return false;
}

} // namespace engine
