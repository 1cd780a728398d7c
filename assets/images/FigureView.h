#pragma once
// Maps a picture's pixels to points on the finger figure's surface, so that one piece of
// drawing code paints both the wrapped skin texture and the front view in the portraits.
//
// Figure space: x is the arc length round the finger from the front (the face) in units of
// the radius (+x towards the viewer's right, +/-pi at the back); y is the distance along
// the profile from the bottom edge (0 .. FingerSkinLayout::kProfileLength).
//
// The skin view covers the whole texture with the whole surface (and wraps at the back).
// The front view shows the figure from slightly above: rings of constant y bow downwards
// towards the sides by "bend", which gives bands and the face a rounded look. Above
// "squashFrom" it shows "squash" times more of the figure per pixel, so that a portrait
// can be close on the face and still have room for the top of the head.

#include "Canvas.h"
#include "FingerSkinLayout.h"

#include <algorithm>
#include <numbers>

#include <glm/vec2.hpp>

namespace imagegen {

class FigureView {
public:
    static FigureView skin(int width, int height)
    {
        FigureView v;
        v._skin = true;
        v._size = {static_cast<float>(width), static_cast<float>(height)};
        const float pxPerX = v._size.x / (2.0f * std::numbers::pi_v<float>);
        const float pxPerY = v._size.y / game::FingerSkinLayout::kProfileLength;
        v._scale = 0.5f * (pxPerX + pxPerY);
        return v;
    }

    // anchor: the pixel where the figure point (0, anchorY) appears; scale: pixels per unit.
    static FigureView front(glm::vec2 anchor, float anchorY, float scale, float bend,
                            float squashFrom = 1e9f, float squash = 1.0f)
    {
        FigureView v;
        v._anchor = anchor;
        v._anchorY = anchorY;
        v._scale = scale;
        v._bend = bend;
        v._squashFrom = squashFrom;
        v._squash = squash;
        return v;
    }

    bool wraps() const { return _skin; }
    float pixelsPerUnit() const { return _scale; }

    glm::vec2 toFigure(glm::vec2 px) const
    {
        if (_skin) {
            const float u = px.x / _size.x;
            const float v = 1.0f - px.y / _size.y;
            return {(u - 0.5f) * 2.0f * std::numbers::pi_v<float>, v * game::FingerSkinLayout::kProfileLength};
        }
        const float x = (px.x - _anchor.x) / _scale;
        const float y = _anchorY + (_anchor.y - px.y) / _scale + _bend * x * x;
        return {x, y > _squashFrom ? _squashFrom + (y - _squashFrom) * _squash : y};
    }

    // A pixel box that holds the figure-space rectangle lo .. hi (generous in the front view,
    // where the bend moves points down by up to bend * x^2).
    Box pixelBox(glm::vec2 lo, glm::vec2 hi) const
    {
        if (_skin) {
            const float w = _size.x / (2.0f * std::numbers::pi_v<float>);
            const float h = _size.y / game::FingerSkinLayout::kProfileLength;
            return {(lo.x + std::numbers::pi_v<float>) * w, _size.y - hi.y * h,
                    (hi.x + std::numbers::pi_v<float>) * w, _size.y - lo.y * h};
        }
        const float maxX = std::max(std::abs(lo.x), std::abs(hi.x));
        const float minX = (lo.x <= 0.0f && hi.x >= 0.0f) ? 0.0f : std::min(std::abs(lo.x), std::abs(hi.x));
        const float dropHi = _bend * minX * minX;
        const float dropLo = _bend * maxX * maxX;
        auto unsquash = [this](float y) { return y > _squashFrom ? _squashFrom + (y - _squashFrom) / _squash : y; };
        return {_anchor.x + lo.x * _scale, _anchor.y - (unsquash(hi.y) - dropHi - _anchorY) * _scale,
                _anchor.x + hi.x * _scale, _anchor.y - (unsquash(lo.y) - dropLo - _anchorY) * _scale};
    }

private:
    bool _skin = false;
    glm::vec2 _size{0.0f};
    glm::vec2 _anchor{0.0f};
    float _anchorY = 0.0f;
    float _scale = 1.0f;
    float _bend = 0.0f;
    float _squashFrom = 1e9f;
    float _squash = 1.0f;
};

} // namespace imagegen
