#pragma once
// Draws canvases, lowest sorting order first: each canvas's draw list becomes quads in
// screen pixels (pictures, flat colours, the nine pieces of sliced images) and glyphs laid
// out in their rectangles, batched by texture. One call draws the canvases of one camera's
// pass, or (camera null) those drawn over the finished 3-D picture.

#include "engine/render/gl/QuadBatch.h"
#include "engine/render/gl/QuadPrograms.h"
#include "engine/render/gl/TextLayout.h"
#include "engine/ui/UIDrawList.h"

#include <glm/vec2.hpp>

#include <cstddef>
#include <vector>

namespace engine {
class Camera;
class Canvas;
}

namespace engine::gl {

class GpuTextureCache;
class FontAtlas;
class FontTexture;

class UIRenderer {
public:
    UIRenderer(QuadPrograms& programs, GpuTextureCache& textures, FontAtlas& fonts, FontTexture& fontTexture);

    // The canvases of `canvases` whose drawing camera is `camera`, into the bound target's
    // whole screen (the caller's scissor still clips).
    void draw(const std::vector<Canvas*>& canvases, glm::ivec2 screen, const Camera* camera);
    // Quads of the last draw.
    std::size_t quadCount() const { return _batch.size(); }

private:
    void collect(const std::vector<Canvas*>& canvases, const Camera* camera);
    void addText(const UIDrawItem& item);

    QuadPrograms& _programs;
    GpuTextureCache& _textures;
    FontAtlas& _fonts;
    FontTexture& _fontTexture;
    QuadBatch _batch;
    TextLayout _layout;
    UIDrawList _list;
    std::vector<QuadPrograms::Range> _ranges;
};

} // namespace engine::gl
