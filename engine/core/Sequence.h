#pragma once
// Timed sequences: C++20 coroutines owned by a component.
//
//   engine::Sequence GameGUI::fadeOutMusic() {
//       while (music->volume() > 0) {
//           music->setVolume(music->volume() - 0.01f);
//           co_await engine::nextFrame();
//       }
//       ...
//   }
//   startSequence(fadeOutMusic(), "fadeOutMusic");
//
// Waits: waitSeconds (game time), waitRealSeconds (real time), nextFrame, nextPhysicsStep.
// A sequence runs at once up to its first wait. It ends when its body returns, when its
// component stops it, when the component is destroyed, or when the component's object is
// deactivated. Coroutine frames come from a pool, so starting a sequence in steady play
// does not touch the heap once the pool has warmed up.

#if __has_include(<coroutine>)
#include <coroutine>
namespace engine::co { using std::coroutine_handle; using std::suspend_always; using std::suspend_never; }
#else
#include <experimental/coroutine>
namespace engine::co { using std::experimental::coroutine_handle; using std::experimental::suspend_always; using std::experimental::suspend_never; }
#endif

#include <cstddef>
#include <exception>
#include <utility>

namespace engine {

enum class WaitKind { None, GameSeconds, RealSeconds, NextFrame, NextPhysicsStep };

namespace detail {
void* allocateSequenceFrame(std::size_t size);
void freeSequenceFrame(void* p, std::size_t size);
double currentGameTime();
double currentRealTime();
double currentFrame();       // frames begun so far
double currentPhysicsStep(); // physics steps taken so far
} // namespace detail

class Sequence {
public:
    struct promise_type {
        WaitKind wait = WaitKind::None;
        double until = 0; // game or real time to wake at, or the frame / step counter at the wait
        bool done = false;

        Sequence get_return_object() { return Sequence(co::coroutine_handle<promise_type>::from_promise(*this)); }
        co::suspend_always initial_suspend() noexcept { return {}; }
        co::suspend_always final_suspend() noexcept { done = true; return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
        static void* operator new(std::size_t size) { return detail::allocateSequenceFrame(size); }
        static void operator delete(void* p, std::size_t size) { detail::freeSequenceFrame(p, size); }
    };
    using Handle = co::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : _handle(h) {}
    Sequence(Sequence&& o) noexcept : _handle(std::exchange(o._handle, {})) {}
    Sequence& operator=(Sequence&& o) noexcept {
        if (this != &o) { reset(); _handle = std::exchange(o._handle, {}); }
        return *this;
    }
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence() { reset(); }

    Handle release() { return std::exchange(_handle, {}); }
    explicit operator bool() const { return static_cast<bool>(_handle); }

private:
    void reset() {
        if (_handle) _handle.destroy();
        _handle = {};
    }
    Handle _handle{};
};

struct WaitAwaiter {
    WaitKind kind;
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const noexcept {
        auto& p = h.promise();
        p.wait = kind;
        if (kind == WaitKind::GameSeconds) p.until = detail::currentGameTime() + seconds;
        else if (kind == WaitKind::RealSeconds) p.until = detail::currentRealTime() + seconds;
        else if (kind == WaitKind::NextFrame) p.until = detail::currentFrame();
        else p.until = detail::currentPhysicsStep();
    }
    void await_resume() const noexcept {}
};

inline WaitAwaiter waitSeconds(double s) { return {WaitKind::GameSeconds, s}; }
inline WaitAwaiter waitRealSeconds(double s) { return {WaitKind::RealSeconds, s}; }
inline WaitAwaiter nextFrame() { return {WaitKind::NextFrame, 0}; }
inline WaitAwaiter nextPhysicsStep() { return {WaitKind::NextPhysicsStep, 0}; }

} // namespace engine
