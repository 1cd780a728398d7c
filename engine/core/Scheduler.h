#pragma once
// Delayed calls by name and timed sequences, for every component of the runtime.
// Delayed calls count game time and run in due order (ties in the order they were made);
// a call whose component is gone is dropped. Capacity is reserved up front, so steady play
// never allocates here.

#include "engine/core/Operations.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Component;

class Scheduler {
public:
    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    void invoke(Component& target, int operation, double dueGameTime, const OpArgs& args);
    // operation -1 cancels every pending call of the target.
    void cancel(const Component& target, int operation);
    bool isInvoking(const Component& target, int operation) const;
    // Runs the calls due at `gameTime` that were made before this run began.
    void runDueCalls(double gameTime);
    std::size_t pendingCalls() const { return _calls.size(); }

    void start(Component& owner, Sequence&& sequence, std::string_view name);
    // An empty name stops every sequence of the owner.
    void stop(const Component& owner, std::string_view name);
    bool isRunning(const Component& owner, std::string_view name) const;
    void resumePhysicsStepWaiters(double step);
    void resumeFrameWaiters(double gameTime, double realTime, double frame);
    std::size_t runningSequences() const;
    // Destroys every sequence and forgets every call (the runtime's end).
    void clear();

private:
    struct Call {
        ObjectId target;
        int operation;
        double due;
        std::uint64_t order;
        OpArgs args;
        bool cancelled;
    };
    struct Running {
        ObjectId owner;
        Sequence::Handle handle;
        std::string name;
        bool dead;
    };
    void resume(Running& r);
    void sweep();

    std::vector<Call> _calls; // sorted by (due, order)
    std::vector<Running> _running;
    std::uint64_t _nextOrder = 0;
    int _resumeDepth = 0;
};

} // namespace engine
