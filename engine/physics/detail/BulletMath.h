#pragma once
// Bullet's calls into the C library's float functions, answered by PortableMath (see
// BulletMath.cpp).

namespace engine::detail {

// Does nothing; WorldState calls it so that a static link always takes BulletMath.cpp in,
// whose definitions nothing names directly.
void useBulletMath();

} // namespace engine::detail
