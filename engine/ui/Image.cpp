/*
 * Turns an image into textured quads: one for a simple image, nine for a sliced one. appendTo
 * multiplies colour, tint and inherited alpha, takes the screen rectangle from the frame, and then
 * either fits the sprite's shape or cuts rectangle and texture along matching grid lines.
 */
#include "engine/ui/Image.h"

#include "engine/ui/UIDrawList.h"

#include <cmath>

namespace engine {

namespace {

const glm::vec4 kFullUv{0, 0, 1, 1};

// Shrinks `r` to the sprite's shape, keeping the element's pivot where it was.
Rect fitAspect(Rect r, glm::vec2 spriteSize, glm::vec2 pivot) {
    if (spriteSize.x <= 0 || spriteSize.y <= 0 || r.width <= 0 || r.height <= 0) return r;
    const float spriteRatio = spriteSize.x / spriteSize.y;
    // A 200 x 100 sprite in a 100 x 100 rectangle has ratio 2 against 1, so the height becomes 50;
    // a pivot of 0.5 moves y up by 25, a pivot of 0 leaves it.
    if (spriteRatio > r.width / r.height) {
        const float h = r.width / spriteRatio;
        r.y += (r.height - h) * pivot.y;
        r.height = h;
    } else {
        const float w = r.height * spriteRatio;
        r.x += (r.width - w) * pivot.x;
        r.width = w;
    }
    return r;
}

} // namespace

void Image::appendTo(const RectTransform::Frame& frame, float alpha, UIDrawList& out) const {
    glm::vec4 c = color * _tint;
    c.w *= alpha;
    if (c.w <= 0) return;
    Rect r = frame.screenRect();
    const Texture* texture = sprite ? sprite->texture.get() : nullptr;
    const glm::vec4 uv = sprite ? sprite->uvRect : kFullUv;

    // A sliced image without a texture or without borders has nothing to keep at its size, so it
    // takes the single-quad path.
    const bool sliced = type == Type::Sliced && texture && texture->width > 0 && texture->height > 0 &&
                        sprite->border != glm::vec4(0);
    if (!sliced) {
        if (preserveAspect && sprite) r = fitAspect(r, sprite->pixelSize(), frame.pivot);
        out.addQuad(r, c, texture, uv);
        return;
    }

    // Borders are sprite pixels at one layout unit each, so they scale with the element;
    // where they would overlap they shrink in proportion, as the common runtime does.
    const glm::vec4& b = sprite->border; // left, bottom, right, top
    // The absolute scale keeps border widths positive on a mirrored element.
    float left = b.x * std::fabs(frame.scale.x), right = b.z * std::fabs(frame.scale.x);
    float bottom = b.y * std::fabs(frame.scale.y), top = b.w * std::fabs(frame.scale.y);
    if (left + right > r.width && left + right > 0) {
        // Borders of 30 and 10 in a width of 20 give a factor of 0.5, so they become 15 and 5 and
        // the middle column has no width.
        const float f = r.width / (left + right);
        left *= f;
        right *= f;
    }
    if (bottom + top > r.height && bottom + top > 0) {
        const float f = r.height / (bottom + top);
        bottom *= f;
        top *= f;
    }
    const float tw = static_cast<float>(texture->width), th = static_cast<float>(texture->height);
    const float xs[4] = {r.x, r.x + left, r.x + r.width - right, r.x + r.width};
    const float ys[4] = {r.y, r.y + bottom, r.y + r.height - top, r.y + r.height};
    // Texture cuts use the unshrunk borders, so a shrunk border still shows its whole strip,
    // squeezed. A border of 16 on a texture 64 wide cuts 0.25 in from the edge.
    const float us[4] = {uv.x, uv.x + b.x / tw, uv.x + uv.z - b.z / tw, uv.x + uv.z};
    const float vs[4] = {uv.y, uv.y + b.y / th, uv.y + uv.w - b.w / th, uv.y + uv.w};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            out.addQuad({xs[col], ys[row], xs[col + 1] - xs[col], ys[row + 1] - ys[row]}, c, texture,
                        {us[col], vs[row], us[col + 1] - us[col], vs[row + 1] - vs[row]});
}

} // namespace engine
