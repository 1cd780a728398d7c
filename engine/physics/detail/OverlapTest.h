#pragma once
// Exact overlap of two of the world's shapes (boxes and spheres) at given poses, touching
// included: sphere against sphere by the distance of the centres, sphere against box by
// the closest point of the box to the centre, box against box by separating axes (the
// three face normals of each and the nine edge-by-edge cross products).
//
// This is how trigger pairs are decided. Bullet would run its general convex solver (GJK
// and, whenever the shapes interpenetrate, EPA) and keep a contact manifold for each, on
// every step, for a yes/no answer; a ball sits inside several large trigger volumes all
// the time. The shapes are the ones Bullet's own collision sees, so that a trigger box
// and a solid box of the same size meet a ball at the same moment: against a sphere, a
// box's edges and corners are rounded by its collision margin (ShapeFactory keeps that
// at most 0.01, from inside the box, so its faces stay where they are); two boxes meet
// with sharp edges, as in Bullet's box-box test.

#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

class btCollisionShape;

namespace engine::detail {

class OverlapTest {
public:
    struct Result {
        btVector3 point;     // between the two surfaces where they overlap most
        btVector3 normal;    // unit, from b towards a: the way a would leave b soonest
        btScalar distance;   // <= 0: minus the depth of the overlap along the normal
    };

    // Whether overlap() can judge this shape (boxes and spheres).
    static bool handles(const btCollisionShape& shape);

    // True when the shapes overlap or touch; `out` is then filled in.
    static bool overlap(const btCollisionShape& a, const btTransform& poseA, const btCollisionShape& b,
                        const btTransform& poseB, Result& out);

private:
    // The box is `core` (its half extents less the rounding) grown by `rounding` in every
    // direction. Normals from the box towards the sphere.
    static bool sphereBox(const btVector3& centre, btScalar radius, const btTransform& box, const btVector3& core,
                          btScalar rounding, Result& out);
    static bool sphereSphere(const btVector3& centreA, btScalar radiusA, const btVector3& centreB, btScalar radiusB,
                             Result& out);
    static bool boxBox(const btTransform& poseA, const btVector3& halfA, const btTransform& poseB,
                       const btVector3& halfB, Result& out);
};

} // namespace engine::detail
