#pragma once
// A colour as the painters think of it: sRGB components and straight (not premultiplied)
// alpha, all 0 .. 1. Blending is done in sRGB on purpose: cartoon art is judged by eye
// in that space and gradients look the way an illustrator would draw them.

#include <algorithm>
#include <cstdint>

namespace imagegen {

struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;

    static constexpr Color hex(std::uint32_t rgb, float alpha = 1.0f)
    {
        return {static_cast<float>((rgb >> 16) & 0xFFu) / 255.0f,
                static_cast<float>((rgb >> 8) & 0xFFu) / 255.0f,
                static_cast<float>(rgb & 0xFFu) / 255.0f, alpha};
    }

    constexpr Color withAlpha(float alpha) const { return {r, g, b, alpha}; }

    // Straight interpolation of every channel, t clamped to 0 .. 1.
    constexpr Color mixed(const Color& o, float t) const
    {
        t = std::clamp(t, 0.0f, 1.0f);
        return {r + (o.r - r) * t, g + (o.g - g) * t, b + (o.b - b) * t, a + (o.a - a) * t};
    }

    constexpr Color lighter(float t) const { return mixed(Color{1, 1, 1, a}, t); }
    constexpr Color darker(float t) const { return mixed(Color{0, 0, 0, a}, t); }

    // Multiplies the colour (not the alpha); values above 1 brighten and are clamped on output.
    constexpr Color scaled(float k) const { return {r * k, g * k, b * k, a}; }

    constexpr float luma() const { return 0.299f * r + 0.587f * g + 0.114f * b; }

    // Pulls the colour towards its own grey (t = 1 is fully grey).
    constexpr Color desaturated(float t) const
    {
        const float y = luma();
        return mixed(Color{y, y, y, a}, t);
    }
};

namespace colors {
inline constexpr Color kWhite{1, 1, 1, 1};
inline constexpr Color kBlack{0, 0, 0, 1};
inline constexpr Color kClear{0, 0, 0, 0};
inline constexpr Color kInk = Color::hex(0x2A1E1A);   // the outline colour of every cartoon shape
} // namespace colors

} // namespace imagegen
