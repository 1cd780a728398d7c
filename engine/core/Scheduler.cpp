/*
 * Keeps two lists, calls waiting for a game time and coroutines suspended at a wait, and advances
 * them when the clocks are passed in. Owners are held by id and resolved just before use, so an
 * entry may outlive its component. Cancelling and stopping set a flag and leave removal to
 * runDueCalls and sweep, because either list may be in use further up the stack.
 */
#include "engine/core/Scheduler.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <algorithm>

namespace engine {

Scheduler::Scheduler() {
    _calls.reserve(256);
    _running.reserve(64);
}

Scheduler::~Scheduler() { clear(); }

// Destroys the frames whatever _resumeDepth says, so it must not be called from inside a running
// sequence.
void Scheduler::clear() {
    for (auto& r : _running)
        if (r.handle) r.handle.destroy();
    _running.clear();
    _calls.clear();
}

void Scheduler::invoke(Component& target, int operation, double due, const OpArgs& args) {
    Call c{target.id(), operation, due, _nextOrder++, args, false};
    // Inserting in sorted place lets runDueCalls stop at the first call not yet due.
    auto pos = std::upper_bound(_calls.begin(), _calls.end(), c, [](const Call& a, const Call& b) {
        return a.due < b.due || (a.due == b.due && a.order < b.order);
    });
    _calls.insert(pos, c);
}

// Erasing here would shift the list under runDueCalls when a running call cancels others. Until
// the next run drops them, pendingCalls still counts the cancelled ones.
void Scheduler::cancel(const Component& target, int operation) {
    for (auto& c : _calls)
        if (c.target == target.id() && (operation < 0 || c.operation == operation)) c.cancelled = true;
}

bool Scheduler::isInvoking(const Component& target, int operation) const {
    for (auto& c : _calls)
        if (!c.cancelled && c.target == target.id() && (operation < 0 || c.operation == operation)) return true;
    return false;
}

void Scheduler::runDueCalls(double gameTime) {
    // With a limit of 8, a call that schedules another with no delay gives it order 8, which this
    // run skips. A call that keeps rescheduling itself therefore cannot loop forever.
    const std::uint64_t limit = _nextOrder;
    // Calls are taken from the front one at a time: a call may schedule or cancel others.
    std::size_t i = 0;
    while (i < _calls.size()) {
        Call& c = _calls[i];
        if (c.due > gameTime) break;
        if (c.order >= limit) { ++i; continue; } // made during this run: next frame
        // Copied and erased before the thunk runs, since the thunk may insert into _calls and move
        // its elements. The index stays put because the erase brings the next call to it.
        Call call = c;
        _calls.erase(_calls.begin() + static_cast<std::ptrdiff_t>(i));
        if (call.cancelled) continue;
        auto* target = static_cast<Component*>(Object::resolve(call.target));
        if (!target) continue;
        const Operation& op = target->operations().at(call.operation);
        op.thunk(*target, call.args);
    }
    std::erase_if(_calls, [](const Call& c) { return c.cancelled; });
}

void Scheduler::start(Component& owner, Sequence&& sequence, std::string_view name) {
    // The Sequence gives up its frame here, so from now on sweep or clear must destroy it.
    Sequence::Handle h = sequence.release();
    if (!h) return;
    _running.push_back({owner.id(), h, std::string(name), false});
    // Run at once up to the first wait. The record may move while it runs (a nested start),
    // so it is found again by its handle.
    ++_resumeDepth;
    h.resume();
    --_resumeDepth;
    for (auto& r : _running) {
        if (r.handle == h) {
            if (h.promise().done) r.dead = true;
            break;
        }
    }
    sweep();
}

// A sequence may stop itself: it runs on to its next wait and is destroyed by a sweep after that.
void Scheduler::stop(const Component& owner, std::string_view name) {
    for (auto& r : _running)
        if (r.owner == owner.id() && (name.empty() || r.name == name)) r.dead = true;
    sweep();
}

bool Scheduler::isRunning(const Component& owner, std::string_view name) const {
    for (auto& r : _running)
        if (!r.dead && r.owner == owner.id() && (name.empty() || r.name == name)) return true;
    return false;
}

std::size_t Scheduler::runningSequences() const {
    std::size_t n = 0;
    for (auto& r : _running) n += r.dead ? 0 : 1;
    return n;
}

void Scheduler::resume(Running& r) {
    Sequence::Handle h = r.handle;
    ++_resumeDepth;
    h.resume();
    --_resumeDepth;
    // `r` may have moved if the sequence started another; find it again.
    for (auto& x : _running) {
        if (x.handle == h) {
            if (h.promise().done) x.dead = true;
            break;
        }
    }
}

void Scheduler::resumePhysicsStepWaiters(double step) {
    const std::size_t n = _running.size();
    // Indexed, because a resumed sequence may start another and reallocate the vector. Those new
    // records lie past n and are left for the next call.
    for (std::size_t i = 0; i < n && i < _running.size(); ++i) {
        Running& r = _running[i];
        if (r.dead || !Object::resolve(r.owner)) { r.dead = true; continue; }
        auto& p = r.handle.promise();
        // A wait begun at step 7 stores 7 and ends once 8 is passed in.
        if (p.wait == WaitKind::NextPhysicsStep && step > p.until) resume(r);
    }
    sweep();
}

void Scheduler::resumeFrameWaiters(double gameTime, double realTime, double frame) {
    const std::size_t n = _running.size();
    for (std::size_t i = 0; i < n && i < _running.size(); ++i) {
        Running& r = _running[i];
        if (r.dead || !Object::resolve(r.owner)) { r.dead = true; continue; }
        auto& p = r.handle.promise();
        bool due = false;
        switch (p.wait) {
        case WaitKind::GameSeconds: due = gameTime >= p.until; break;
        case WaitKind::RealSeconds: due = realTime >= p.until; break;
        // Strictly greater, unlike the times above, or a sequence that began waiting in this frame
        // would wake in it again.
        case WaitKind::NextFrame: due = frame > p.until; break;
        default: break;
        }
        if (due) resume(r);
    }
    sweep();
}

void Scheduler::sweep() {
    if (_resumeDepth > 0) return; // never destroy a coroutine that is running
    // A coroutine handle does not own its frame, so erasing the record without destroying the
    // handle would leak it.
    for (auto& r : _running)
        if (r.dead && r.handle) {
            r.handle.destroy();
            r.handle = {};
        }
    std::erase_if(_running, [](const Running& r) { return r.dead; });
}

} // namespace engine
