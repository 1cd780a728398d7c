// Bullet turns a spinning body with sinf and cosf (btTransformUtil::integrateTransform),
// measures turns with acosf and builds rotations with sincosf. Natively those calls go from
// Debian's libbullet to glibc, in the browser from the wasm Bullet to its musl, and the two
// libraries round some results differently: a spinning ball then comes out of its next
// bounce a last bit apart, which a rally grows into another point. Defined here with C
// linkage, these take the C library's place for the whole program (natively the
// executable's definitions come first in the dynamic linker's search; the browser's static
// link takes them before libc's), so both builds turn bodies with the same bits. powf,
// fmodf and sqrtf, Bullet's other float calls, are exact already (powf only ever sees 1
// raised to the step, as the bodies have no damping).
//
// No C library header may be included here: theirs declare these functions, and not alike
// (glibc's as noexcept, musl's not).
#include "engine/physics/detail/BulletMath.h"

#include "engine/core/PortableMath.h"

extern "C" {

float sinf(float x) { return engine::PortableMath::sin(x); }
float cosf(float x) { return engine::PortableMath::cos(x); }
float asinf(float x) { return engine::PortableMath::asin(x); }
float acosf(float x) { return engine::PortableMath::acos(x); }
float atan2f(float y, float x) { return engine::PortableMath::atan2(y, x); }

void sincosf(float x, float* s, float* c)
{
    *s = engine::PortableMath::sin(x);
    *c = engine::PortableMath::cos(x);
}

} // extern "C"

namespace engine::detail {

void useBulletMath() {}

} // namespace engine::detail
