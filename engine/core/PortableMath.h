#pragma once
// The transcendental functions the simulation depends on, computed the same way on every
// platform. The C library's sinf, atan2f, logf and the rest differ between glibc and the
// browser's libc (and between glibc's variants for different CPUs) in the last bit of
// some results; a match amplifies one such bit into another rally. These use only
// addition, multiplication, division and square root, which IEEE 754 rounds the same way
// everywhere, and work in double precision, so that the float they return is the nearest
// float to the true value in all but a vanishing share of inputs (where the C libraries
// themselves disagree).
//
//   sin, cos, tan   accurate for |x| below 2^20 pi/2 (1.6e6); beyond that reduced less
//                   accurately, though still the same way everywhere
//   asin, acos,     the C library's results at the edges (NaN outside [-1, 1], the signed
//   atan2           zeros and infinities of atan2)
//   log, log2, exp2 log2 and exp2 are exact where the result is a power of two, or an
//                   integer

namespace engine {

class PortableMath {
public:
    static float sin(float x);
    static float cos(float x);
    static float tan(float x);
    static float asin(float x);
    static float acos(float x);
    static double acos(double x);
    static float atan2(float y, float x);
    static float log(float x);
    static float log2(float x);
    static float exp2(float x);
};

} // namespace engine
