#pragma once
// Grows Bullet's internal working arrays before the first real step. Bullet keeps the
// capacity of its pair cache, manifold list, island lists and solver pools, but most of
// them are private and have no reserve, so each grows the first time a scene reaches a
// new number of pairs or contact points: in a match that would be an allocation in the
// middle of a rally. Stepping a throwaway pile of boxes twice, at construction, sizes them
// for more contact than a tennis scene has (the ball, the court, a few props); the pile is then removed without a trace
// the world's users could see (no bodies, no events, no pairs).

class btDiscreteDynamicsWorld;

namespace engine::detail {

class CapacityWarmUp {
public:
    // What the pile reaches, so what later steps can reach without allocating:
    // touching pairs at once (98 solid pairs with manifolds, 18 trigger pairs, which
    // keep none), and contact points at once (all in the solid pairs' manifolds).
    static constexpr int kPairs = 116;
    static constexpr int kPoints = 392;

    static void run(btDiscreteDynamicsWorld& world);
};

} // namespace engine::detail
