// Bullet, Debian's shared library natively, turns a spinning body with the game's portable
// sine and cosine rather than the C library's, as the browser's Bullet does: the two builds
// spin a ball alike.
#include "engine/core/PortableMath.h"
#include "engine/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

namespace {

std::string hex(const btQuaternion& q) {
    char s[128];
    std::snprintf(s, sizeof s, "%a %a %a %a", static_cast<double>(q.x()), static_cast<double>(q.y()),
                  static_cast<double>(q.z()), static_cast<double>(q.w()));
    return s;
}

} // namespace

TEST(BulletMathTest, BulletTurnsASpinningBodyWithThePortableSineAndCosine) {
    // 9.5 rad/s about x for one step: glibc's sinf(0.095) is a float away from the nearest,
    // which PortableMath returns, so a Bullet calling glibc would land elsewhere.
    const float dt = engine::PhysicsWorld::kFixedStep, spin = 9.5f;
    btSphereShape shape(0.1f);
    btRigidBody body(btRigidBody::btRigidBodyConstructionInfo(1.0f, nullptr, &shape, btVector3(0.004f, 0.004f, 0.004f)));
    body.setAngularVelocity(btVector3(spin, 0, 0));
    btTransform predicted;
    body.predictIntegratedTransform(dt, predicted); // compiled into libBulletDynamics

    // Bullet's exponential map (btTransformUtil::integrateTransform) from the identity.
    btQuaternion turn(spin * (engine::PortableMath::sin(0.5f * spin * dt) / spin), 0, 0,
                      engine::PortableMath::cos(spin * dt * 0.5f));
    turn.safeNormalize();
    btTransform expected;
    expected.setRotation(turn);
    EXPECT_EQ(hex(predicted.getRotation()), hex(expected.getRotation()));
}
