#pragma once
// Signed distance functions of the 2-D shapes the painters are built from: negative
// inside, positive outside, in the units of the point given. Most are the well-known
// exact forms; the ellipse and the strokes are close approximations, good to a fraction
// of a pixel at the sizes drawn here, which is all anti-aliasing needs.

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <numbers>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

namespace imagegen::sdf {

inline constexpr float kPi = std::numbers::pi_v<float>;

inline glm::vec2 rotate(glm::vec2 p, float angle)
{
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    return {c * p.x + s * p.y, -s * p.x + c * p.y};
}

inline float circle(glm::vec2 p, glm::vec2 c, float r) { return glm::length(p - c) - r; }

inline float ellipse(glm::vec2 p, glm::vec2 c, glm::vec2 radii)
{
    const glm::vec2 q = p - c;
    const float k0 = glm::length(q / radii);
    const float k1 = glm::length(q / (radii * radii));
    if (k1 < 1e-6f)
        return -std::min(radii.x, radii.y);
    return k0 * (k0 - 1.0f) / k1;
}

inline float box(glm::vec2 p, glm::vec2 c, glm::vec2 half)
{
    const glm::vec2 d = glm::abs(p - c) - half;
    return glm::length(glm::max(d, glm::vec2(0.0f))) + std::min(std::max(d.x, d.y), 0.0f);
}

inline float roundBox(glm::vec2 p, glm::vec2 c, glm::vec2 half, float radius)
{
    return box(p, c, half - glm::vec2(radius)) - radius;
}

// Distance to the segment a-b (unsigned; subtract a half-width to get a capsule).
inline float segment(glm::vec2 p, glm::vec2 a, glm::vec2 b)
{
    const glm::vec2 pa = p - a;
    const glm::vec2 ba = b - a;
    const float len2 = glm::dot(ba, ba);
    const float h = len2 > 0.0f ? std::clamp(glm::dot(pa, ba) / len2, 0.0f, 1.0f) : 0.0f;
    return glm::length(pa - ba * h);
}

inline float capsule(glm::vec2 p, glm::vec2 a, glm::vec2 b, float r) { return segment(p, a, b) - r; }

// A quadratic Bezier stroke from a through the control c to b whose half-width tapers
// from r0 at a to r1 at b through rMid at the middle: brows, moustaches, smiles, lashes.
inline float stroke(glm::vec2 p, glm::vec2 a, glm::vec2 c, glm::vec2 b, float r0, float rMid, float r1)
{
    constexpr int kSteps = 12;
    float best = 1e9f;
    glm::vec2 prev = a;
    for (int i = 1; i <= kSteps; ++i) {
        const float t = static_cast<float>(i) / kSteps;
        const float u = 1.0f - t;
        const glm::vec2 cur = u * u * a + 2.0f * u * t * c + t * t * b;
        const glm::vec2 pa = p - prev;
        const glm::vec2 ba = cur - prev;
        const float len2 = glm::dot(ba, ba);
        const float h = len2 > 0.0f ? std::clamp(glm::dot(pa, ba) / len2, 0.0f, 1.0f) : 0.0f;
        const float tt = (static_cast<float>(i - 1) + h) / kSteps;
        const float r = tt < 0.5f ? r0 + (rMid - r0) * (tt * 2.0f) : rMid + (r1 - rMid) * (tt * 2.0f - 1.0f);
        best = std::min(best, glm::length(pa - ba * h) - r);
        prev = cur;
    }
    return best;
}

// Convex or concave polygon given by its corners in order.
inline float polygon(glm::vec2 p, std::initializer_list<glm::vec2> pts)
{
    const glm::vec2* v = pts.begin();
    const int n = static_cast<int>(pts.size());
    float d = glm::dot(p - v[0], p - v[0]);
    float s = 1.0f;
    for (int i = 0, j = n - 1; i < n; j = i, ++i) {
        const glm::vec2 e = v[j] - v[i];
        const glm::vec2 w = p - v[i];
        const glm::vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
        d = std::min(d, glm::dot(b, b));
        const bool c1 = p.y >= v[i].y;
        const bool c2 = p.y < v[j].y;
        const bool c3 = e.x * w.y > e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3))
            s = -s;
    }
    return s * std::sqrt(d);
}

// A regular star of n points with outer radius r; m (2 .. n) sets how deep the notches are
// (2 is a plain polygon, n the thinnest star). Point up when the y axis points up.
inline float star(glm::vec2 p, glm::vec2 c, float r, int n, float m, float angle = 0.0f)
{
    glm::vec2 q = rotate(p - c, angle);
    const float an = kPi / static_cast<float>(n);
    const float en = kPi / m;
    const glm::vec2 acs(std::cos(an), std::sin(an));
    const glm::vec2 ecs(std::cos(en), std::sin(en));
    // Measure the angle from the y axis so that a point sits on top.
    float bn = std::fmod(std::atan2(q.x, q.y) + 2.0f * kPi, 2.0f * an) - an;
    q = glm::length(q) * glm::vec2(std::cos(bn), std::abs(std::sin(bn)));
    q -= r * acs;
    q += ecs * std::clamp(-glm::dot(q, ecs), 0.0f, r * acs.y / ecs.y);
    return glm::length(q) * (q.x > 0.0f ? 1.0f : -1.0f);
}

// A heart of about unit height with its point at the origin and the lobes above (y up).
inline float heart(glm::vec2 p)
{
    p.x = std::abs(p.x);
    if (p.y + p.x > 1.0f)
        return std::sqrt(glm::dot(p - glm::vec2(0.25f, 0.75f), p - glm::vec2(0.25f, 0.75f))) -
               std::sqrt(2.0f) / 4.0f;
    const float a = glm::dot(p - glm::vec2(0.0f, 1.0f), p - glm::vec2(0.0f, 1.0f));
    const float m = 0.5f * std::max(p.x + p.y, 0.0f);
    const float b = glm::dot(p - glm::vec2(m), p - glm::vec2(m));
    return std::sqrt(std::min(a, b)) * (p.x - p.y < 0.0f ? -1.0f : 1.0f);
}

// Boolean operations on distances.
inline float unite(float a, float b) { return std::min(a, b); }
inline float intersect(float a, float b) { return std::max(a, b); }
inline float subtract(float a, float b) { return std::max(a, -b); }
inline float ring(float d, float halfWidth) { return std::abs(d) - halfWidth; }

// A union that blends the two shapes over k units, for blobby cartoon outlines.
inline float smoothUnite(float a, float b, float k)
{
    const float h = std::clamp(0.5f + 0.5f * (b - a) / k, 0.0f, 1.0f);
    return b + (a - b) * h - k * h * (1.0f - h);
}

inline float smoothstep(float e0, float e1, float x)
{
    const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

} // namespace imagegen::sdf
