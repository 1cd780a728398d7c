/*
 * Stores painted pixels as premultiplied floats and turns them back into straight colour on
 * reading. The matte is never painted in; it only stands in where no colour can be recovered.
 */
#include "Canvas.h"

namespace imagegen {

Canvas::Canvas(int width, int height, Color matte)
    : _width(width), _height(height), _matte(matte),
      _pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0.0f)
{
}

void Canvas::clear(Color c)
{
    for (std::size_t i = 0; i < _pixels.size(); i += 4) {
        _pixels[i] = c.r * c.a;
        _pixels[i + 1] = c.g * c.a;
        _pixels[i + 2] = c.b * c.a;
        _pixels[i + 3] = c.a;
    }
}

Color Canvas::at(int x, int y) const
{
    // No bounds check: x and y must lie inside the picture.
    const float* px = &_pixels[(static_cast<std::size_t>(y) * _width + x) * 4];
    // Avoids dividing by zero alpha.
    if (px[3] <= 0.0f)
        return _matte.withAlpha(0.0f);
    return {px[0] / px[3], px[1] / px[3], px[2] / px[3], px[3]};
}

std::vector<std::uint8_t> Canvas::rgba8() const
{
    std::vector<std::uint8_t> out(static_cast<std::size_t>(_width) * _height * 4);
    auto quantise = [](float v) {
        return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    for (int y = 0; y < _height; ++y) {
        for (int x = 0; x < _width; ++x) {
            const std::size_t i = (static_cast<std::size_t>(y) * _width + x) * 4;
            // Alpha is rounded first, as it decides the colour: 0.001 gives 0 and takes the matte,
            // while 0.002 gives 1 and keeps the painted colour.
            const std::uint8_t a = quantise(_pixels[i + 3]);
            // Below one step of alpha the colour is meaningless; the matte keeps edges clean.
            const Color c = a == 0 ? _matte : at(x, y);
            out[i] = quantise(c.r);
            out[i + 1] = quantise(c.g);
            out[i + 2] = quantise(c.b);
            out[i + 3] = a;
        }
    }
    return out;
}

} // namespace imagegen
