/*
 * Gathers the matching canvases into one batch of quads, with ranges that record the texture and
 * program for each stretch, then draws them together. Gathering comes first because laying out
 * text can add glyphs to the atlas, and the font texture is updated after that and before drawing.
 * Depth testing is off, so the order of the items decides what covers what.
 */
#include "engine/render/gl/UIRenderer.h"

#include "engine/render/gl/FontTexture.h"
#include "engine/render/gl/GpuTextureCache.h"
#include "engine/ui/Canvas.h"

#include <glm/gtc/matrix_transform.hpp>

namespace engine::gl {

UIRenderer::UIRenderer(QuadPrograms& programs, GpuTextureCache& textures, FontAtlas& fonts, FontTexture& fontTexture)
    : _programs(programs), _textures(textures), _fonts(fonts), _fontTexture(fontTexture) {
    _ranges.reserve(128);
}

void UIRenderer::draw(const std::vector<Canvas*>& canvases, glm::ivec2 screen, const Camera* camera) {
    // A glyph new to the atlas can make it grow, which moves every glyph's coordinates:
    // what was laid out before is laid out again.
    const int atlasRows = _fonts.height();
    collect(canvases, camera);
    if (_fonts.height() != atlasRows) collect(canvases, camera);
    if (_ranges.empty()) return;
    _fontTexture.update();
    _programs.setGlyphShadow(_fonts.glyphShadowOffset());
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    // One unit is one pixel with the origin at the bottom left, matching the y-up rectangles of
    // the layout.
    const glm::mat4 pixels = glm::ortho(0.0f, static_cast<float>(screen.x), 0.0f, static_cast<float>(screen.y), -1.0f, 1.0f);
    glViewport(0, 0, screen.x, screen.y);
    _programs.draw(_batch, _ranges, pixels);
    // Depth clears obey the write mask too, so leaving it off would make a later clear of the
    // depth buffer do nothing.
    glDepthMask(GL_TRUE);
}

void UIRenderer::collect(const std::vector<Canvas*>& canvases, const Camera* camera) {
    _batch.clear();
    _ranges.clear();
    for (const Canvas* canvas : canvases) {
        // A null camera selects the canvases whose own drawing camera is null.
        if (canvas->drawingCamera() != camera) continue;
        canvas->buildDrawList(_list);
        for (const UIDrawItem& item : _list.items()) {
            if (item.kind == UIDrawItem::Kind::Text) {
                addText(item);
                continue;
            }
            const std::size_t first = _batch.size();
            // The item's uv holds a corner and a size: (0.25, 0, 0.5, 1) becomes the corners
            // (0.25, 0) and (0.75, 1).
            _batch.addRect(item.rect.min(), item.rect.max(), {item.uv.x, item.uv.y}, {item.uv.x + item.uv.z, item.uv.y + item.uv.w},
                           item.color);
            QuadPrograms::extend(_ranges, _textures.get(item.texture), false, QuadPrograms::Blend::Alpha, first, 1);
        }
    }
}

void UIRenderer::addText(const UIDrawItem& item) {
    // Until the fonts are ready texts are skipped, while pictures still draw.
    if (!_fonts.ready()) return;
    TextLayout::Request r;
    r.text = item.text;
    r.rect = item.rect;
    r.fontSize = item.fontSize;
    r.minFontSize = item.minFontSize;
    r.bestFit = item.bestFit;
    r.alignment = item.alignment;
    _layout.layout(_fonts.face(item.bold), r);
    const std::size_t first = _batch.size();
    // The layout is shared by all texts and the next one overwrites its quads, so they are copied
    // into the batch at once.
    for (const GlyphQuad& g : _layout.quads()) _batch.addRect(g.min, g.max, g.uvMin, g.uvMax, item.color);
    QuadPrograms::extend(_ranges, _fontTexture.id(), true, QuadPrograms::Blend::Alpha, first, _batch.size() - first);
}

} // namespace engine::gl
