#pragma once
// Plays the user's side the way a person does: it watches the ball on the screen, and when
// the ball comes within reach it presses on the ball's touch target, drags and releases,
// through the same pointer path as a finger. It knows the feel of a swipe (the player's
// curves, as a practised player would) but never reads the rally's state. Its skill, from
// 0 (clumsy) to 1 (expert), sets how far its aim, swipe length, timing and press position
// stray, and how often it misjudges a ball.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <vector>

namespace engine {
class Runtime;
class GameObject;
} // namespace engine

namespace game {

class Player;

class AutoPlayer {
public:
    AutoPlayer(engine::Runtime& runtime, float skill);

    // Call once before each frame.
    void tick();

    float skill() const { return _skill; }
    int swipes() const { return _swipes; }

    // The swipe last started, as a person would describe it.
    struct Swipe {
        float length = 0;              // over the screen diagonal
        float seconds = 0;             // from press to release
        float degreesFromVertical = 0; // sideways lean of the stroke
        bool upward = true;
        bool serve = false;
    };
    const Swipe& lastSwipe() const { return _last; }

private:
    enum class Phase { Watching, Waiting, Swiping };
    void observe();
    bool wantsToHit(bool& serve);
    void planSwipe(bool serve);
    float gauss();
    // The swipe length (over the screen diagonal) that lands a shot from `from` at depth
    // `targetZ`, for the player's curves.
    float lengthFor(glm::vec3 from, float targetZ, float heading, bool serve, float duration) const;

    engine::Runtime& _runtime;
    float _skill;
    Phase _phase = Phase::Watching;
    engine::GameObject* _ball = nullptr;
    Player* _player = nullptr;
    glm::vec3 _lastPos{0}, _velocity{0};
    float _previousVy = 0;
    double _lastSeen = 0;
    bool _seen = false;
    bool _comingBack = false;   // the ball has been struck towards us and not yet played
    bool _bounced = false;
    int _servesDone = 0;
    double _hoverSince = -1;
    double _waitUntil = 0;
    double _lastSwipeTime = -10;
    bool _misjudge = false;
    // The swipe being played.
    std::vector<glm::vec2> _path;
    std::size_t _step = 0;
    int _swipes = 0;
    Swipe _last;
};

} // namespace game
