// Cached world placements: whatever the order of writes and reads, at every depth, under a
// root, a placed parent or a parent at the identity, the cached world values are the ones
// the local values compose to.
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include <cstdint>
#include <string>

using namespace engine;

namespace {

TEST(Transform, CachedWorldValuesFollowEveryWriteAndRead) {
    Runtime rt;
    GameObject& root = rt.createObject("root");
    GameObject& child = rt.createObject("child", &root);
    GameObject& grandchild = rt.createObject("grandchild", &child);
    GameObject& origin = rt.createObject("origin"); // stays at the identity
    GameObject& underOrigin = rt.createObject("underOrigin", &origin);
    GameObject& underLeaf = rt.createObject("underLeaf", &underOrigin);
    GameObject* const all[] = {&root, &child, &grandchild, &origin, &underOrigin, &underLeaf};
    GameObject* const moved[] = {&root, &child, &grandchild, &underOrigin, &underLeaf};

    std::uint32_t s = 99;
    auto next = [&s] {
        s = s * 1664525u + 1013904223u;
        return static_cast<float>(s >> 8) / 16777216.0f * 2.0f - 1.0f;
    };
    root.transform().setLocalScale({1.5f, 1.5f, 1.5f}); // uniform: the cache keeps a lossy scale
    for (int step = 0; step < 400; ++step) {
        GameObject& o = *moved[static_cast<std::size_t>(next() * 2.49f + 2.5f)];
        const glm::vec3 v(next() * 5, next() * 5, next() * 5);
        const glm::quat q = glm::normalize(glm::quat(next(), next(), next(), next()));
        const std::string what = "step " + std::to_string(step) + ", " + o.name();
        switch (static_cast<int>(next() * 1.99f + 2.0f)) {
        case 0: o.transform().setPosition(v); break;
        case 1: o.transform().setRotation(q); break;
        case 2: o.transform().setLocalPosition(v); break;
        default: o.transform().setPositionAndRotation(v, q); break;
        }
        // Reads now and then, so that writes land on fresh caches as well as stale ones.
        if (next() > 0) (void)all[static_cast<std::size_t>(next() * 2.99f + 3.0f)]->transform().position();
        for (GameObject* x : all) {
            const Transform& t = x->transform();
            const glm::mat4 m = t.localToWorldMatrix(); // composed from the local values, no cache
            const glm::vec3 p(m[3]);
            EXPECT_NEAR(glm::distance(t.position(), p), 0.0f, 1e-4f) << what << ": " << x->name();
            const glm::vec3 axis = glm::vec3(m * glm::vec4(1, 0, 0, 0));
            EXPECT_NEAR(glm::distance(t.transformPoint({1, 0, 0}) - t.position(), axis), 0.0f, 1e-4f)
                << what << ": " << x->name();
        }
    }
    // A position written under the identity is taken as it is, at once and later.
    underOrigin.transform().setPosition({1, 2, 3});
    EXPECT_EQ(underOrigin.transform().position(), glm::vec3(1, 2, 3));
    EXPECT_EQ(underOrigin.transform().localPosition(), glm::vec3(1, 2, 3));
}

} // namespace
