#include "engine/physics/detail/OverlapTest.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>

namespace engine::detail {
namespace {

// Added to the cosines between the two boxes' axes, so that an edge-by-edge axis of
// nearly parallel edges (a cross product of almost nothing) cannot report a false gap.
constexpr btScalar kParallel = btScalar(1e-6);

bool isBox(const btCollisionShape& shape) { return shape.getShapeType() == BOX_SHAPE_PROXYTYPE; }
bool isSphere(const btCollisionShape& shape) { return shape.getShapeType() == SPHERE_SHAPE_PROXYTYPE; }

const btBoxShape& asBox(const btCollisionShape& shape) { return static_cast<const btBoxShape&>(shape); }
// A box's full size, and its core: the box less the margin that rounds it against spheres.
btVector3 halfExtents(const btCollisionShape& box) { return asBox(box).getHalfExtentsWithMargin(); }
btVector3 core(const btCollisionShape& box) { return asBox(box).getHalfExtentsWithoutMargin(); }
btScalar radius(const btCollisionShape& sphere) { return static_cast<const btSphereShape&>(sphere).getRadius(); }

btVector3 clampedInto(const btVector3& local, const btVector3& half)
{
    return btVector3(btClamped(local.x(), -half.x(), half.x()), btClamped(local.y(), -half.y(), half.y()),
                     btClamped(local.z(), -half.z(), half.z()));
}

} // namespace

bool OverlapTest::handles(const btCollisionShape& shape) { return isBox(shape) || isSphere(shape); }

bool OverlapTest::overlap(const btCollisionShape& a, const btTransform& poseA, const btCollisionShape& b,
                          const btTransform& poseB, Result& out)
{
    if (isSphere(a) && isSphere(b))
        return sphereSphere(poseA.getOrigin(), radius(a), poseB.getOrigin(), radius(b), out);
    if (isSphere(a) && isBox(b))
        return sphereBox(poseA.getOrigin(), radius(a), poseB, core(b), b.getMargin(), out);
    if (isBox(a) && isSphere(b)) {
        if (!sphereBox(poseB.getOrigin(), radius(b), poseA, core(a), a.getMargin(), out))
            return false;
        out.normal = -out.normal;
        return true;
    }
    if (isBox(a) && isBox(b))
        return boxBox(poseA, halfExtents(a), poseB, halfExtents(b), out);
    return false;
}

bool OverlapTest::sphereSphere(const btVector3& centreA, btScalar radiusA, const btVector3& centreB, btScalar radiusB,
                               Result& out)
{
    const btVector3 apart = centreA - centreB;
    const btScalar reach = radiusA + radiusB;
    const btScalar length2 = apart.length2();
    if (length2 > reach * reach)
        return false;
    const btScalar length = btSqrt(length2);
    // Concentric spheres have no preferred way apart; any unit normal will do.
    out.normal = length > SIMD_EPSILON ? apart / length : btVector3(0, 1, 0);
    out.distance = length - reach;
    out.point = ((centreA - out.normal * radiusA) + (centreB + out.normal * radiusB)) * btScalar(0.5);
    return true;
}

bool OverlapTest::sphereBox(const btVector3& centre, btScalar radius, const btTransform& box, const btVector3& core,
                            btScalar rounding, Result& out)
{
    const btVector3 local = box.invXform(centre);
    btVector3 nearest = clampedInto(local, core);
    const btVector3 outside = local - nearest;
    const btScalar gap2 = outside.length2();
    const btScalar reach = radius + rounding;
    if (gap2 > reach * reach)
        return false;

    btVector3 localNormal;
    if (gap2 > 0) {
        const btScalar gap = btSqrt(gap2);
        localNormal = outside / gap;
        out.distance = gap - reach;
    } else {
        // The centre is inside: the sphere leaves soonest through the nearest face.
        int axis = 0;
        btScalar depth = core[0] - btFabs(local[0]);
        for (int i = 1; i < 3; ++i) {
            const btScalar d = core[i] - btFabs(local[i]);
            if (d < depth) {
                depth = d;
                axis = i;
            }
        }
        localNormal = btVector3(0, 0, 0);
        localNormal[axis] = local[axis] < 0 ? btScalar(-1) : btScalar(1);
        nearest[axis] = localNormal[axis] * core[axis];
        out.distance = -depth - reach;
    }
    out.normal = box.getBasis() * localNormal;
    const btVector3 onBox = box(nearest + localNormal * rounding);
    out.point = (onBox + (centre - out.normal * radius)) * btScalar(0.5);
    return true;
}

bool OverlapTest::boxBox(const btTransform& poseA, const btVector3& halfA, const btTransform& poseB,
                         const btVector3& halfB, Result& out)
{
    // Everything in A's frame: R's column j is B's axis j, t runs from A's centre to B's.
    const btMatrix3x3 R = poseA.getBasis().transposeTimes(poseB.getBasis());
    const btVector3 t = poseA.getBasis().transpose() * (poseB.getOrigin() - poseA.getOrigin());
    btScalar absR[3][3];   // for the face axes, exact
    btScalar looseR[3][3]; // for the edge-by-edge axes
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            absR[i][j] = btFabs(R[i][j]);
            looseR[i][j] = absR[i][j] + kParallel;
        }

    // Tests one axis (not necessarily unit, in A's frame); false when it separates the
    // boxes. Keeps the axis along which the overlap is shallowest.
    btScalar leastDepth = BT_LARGE_FLOAT;
    btVector3 leastAxis(0, 1, 0);
    const auto overlapsAlong = [&](const btVector3& axis, btScalar reachA, btScalar reachB) {
        const btScalar along = t.dot(axis);
        const btScalar gap = btFabs(along) - (reachA + reachB);
        if (gap > 0)
            return false;
        const btScalar length = axis.length();
        if (length > kParallel && -gap / length < leastDepth) {
            leastDepth = -gap / length;
            // From B towards A: against the direction A -> B.
            leastAxis = (along > 0 ? -axis : axis) / length;
        }
        return true;
    };

    for (int i = 0; i < 3; ++i) {
        btVector3 axis(0, 0, 0);
        axis[i] = 1;
        const btScalar reachB = halfB[0] * absR[i][0] + halfB[1] * absR[i][1] + halfB[2] * absR[i][2];
        if (!overlapsAlong(axis, halfA[i], reachB))
            return false;
    }
    for (int j = 0; j < 3; ++j) {
        const btVector3 axis(R[0][j], R[1][j], R[2][j]);
        const btScalar reachA = halfA[0] * absR[0][j] + halfA[1] * absR[1][j] + halfA[2] * absR[2][j];
        if (!overlapsAlong(axis, reachA, halfB[j]))
            return false;
    }
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            btVector3 axis(0, 0, 0);  // A's axis i crossed with B's axis j
            axis[i1] = -R[i2][j];
            axis[i2] = R[i1][j];
            const btScalar reachA = halfA[i1] * looseR[i2][j] + halfA[i2] * looseR[i1][j];
            const btScalar reachB = halfB[j1] * looseR[i][j2] + halfB[j2] * looseR[i][j1];
            if (!overlapsAlong(axis, reachA, reachB))
                return false;
        }
    }

    out.normal = poseA.getBasis() * leastAxis;
    out.distance = -leastDepth;
    // B's corner (or edge or face centre) that reaches furthest into A, pulled into A.
    const btVector3 intoA = R.transpose() * leastAxis;  // the normal in B's frame
    btVector3 deepest(0, 0, 0);
    for (int j = 0; j < 3; ++j)
        if (btFabs(intoA[j]) > kParallel)
            deepest[j] = intoA[j] > 0 ? halfB[j] : -halfB[j];
    const btVector3 inA = poseA.invXform(poseB(deepest));
    out.point = poseA(clampedInto(inA, halfA));
    return true;
}

} // namespace engine::detail
