// The runtime's frame: a scene of 200 objects with per-frame and per-step components,
// 5 rigid bodies bouncing on a floor and 165 per-frame movers (a stand of spectators).
// Reports the CPU cost of a frame and the heap allocations of a steady-state frame
// (operator new and Bullet's allocator both counted): the budget is zero.
#include "bench/AllocationCounter.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace {

class Mover : public engine::Component {
public:
    float phase = 0;
    void update() override {
        phase += runtime().time().deltaTime;
        glm::vec3 p = transform().localPosition();
        p.y = 0.1f * std::sin(phase * 6.0f);
        transform().setLocalPosition(p);
        transform().lookAt({0, 1, 0});
    }
};

class Stepper : public engine::Component {
public:
    int steps = 0;
    void fixedUpdate() override { ++steps; }
};

class Kicker : public engine::Component {
public:
    void fixedUpdate() override {
        auto* rb = gameObject().getComponent<engine::Rigidbody>();
        if (rb && transform().position().y < 0.3f && rb->velocity().y < 0.5f)
            rb->setVelocity({engine::Random::range(-1.0f, 1.0f), 6.0f, engine::Random::range(-1.0f, 1.0f)});
    }
};

void buildScene(engine::Scene& s) {
    auto& floor = s.createObject("floor");
    floor.addComponent<engine::BoxCollider>().size = {40, 1, 40};
    floor.transform().setPosition({0, -0.5f, 0});
    for (int i = 0; i < 5; ++i) {
        auto& b = s.createObject("ball" + std::to_string(i));
        b.transform().setPosition({static_cast<float>(i) - 2.0f, 2.0f + static_cast<float>(i) * 0.3f, 0});
        auto& rb = b.addComponent<engine::Rigidbody>();
        rb.continuous = true;
        b.addComponent<engine::SphereCollider>().radius = 0.134f;
        b.addComponent<Kicker>();
    }
    auto& stand = s.createObject("stand");
    for (int i = 0; i < 165; ++i) {
        auto& f = s.createObject("fan" + std::to_string(i), &stand);
        f.transform().setLocalPosition({static_cast<float>(i % 15) - 7.0f, 0, -8.0f - static_cast<float>(i / 15)});
        f.addComponent<Mover>().phase = static_cast<float>(i);
    }
    for (int i = 0; i < 28; ++i) s.createObject("stepper" + std::to_string(i)).addComponent<Stepper>();
}

void BM_RuntimeFrame(benchmark::State& state) {
    engine::Random::seed(7);
    engine::Runtime rt;
    rt.registerScene("bench", buildScene);
    rt.loadSceneNow("bench");
    rt.runFrames(300, 1.0f / 60); // warm up: every buffer reaches its working size
    const std::size_t before = bench::allocationCount();
    std::size_t frames = 0;
    for (auto _ : state) {
        rt.frame(1.0f / 60);
        ++frames;
    }
    const std::size_t allocations = bench::allocationCount() - before;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
    state.counters["objects"] = 200;
}
BENCHMARK(BM_RuntimeFrame)->Unit(benchmark::kMicrosecond);

} // namespace

