#pragma once
// The scene's light-weight geometry, rebuilt for each camera: particles as camera-facing
// billboards (additive or blended, fading and shrinking as they age), trails as ribbons
// turned towards the camera that narrow and fade towards their tail, and 3-D texts from the
// distance-field atlas, readable from the side their object's +Z points to.

#include "engine/render/gl/CameraView.h"
#include "engine/render/gl/QuadBatch.h"
#include "engine/render/gl/QuadPrograms.h"
#include "engine/render/gl/TextLayout.h"

#include <cstddef>
#include <vector>

namespace engine {
class ParticleSystem;
class TrailRenderer;
class TextMesh;
} // namespace engine

namespace engine::gl {

class RenderList;
class GpuTextureCache;
class FontAtlas;
class FontTexture;

class EffectRenderer {
public:
    EffectRenderer(QuadPrograms& programs, GpuTextureCache& textures, FontAtlas& fonts, FontTexture& fontTexture);
    ~EffectRenderer();
    EffectRenderer(const EffectRenderer&) = delete;
    EffectRenderer& operator=(const EffectRenderer&) = delete;

    // Everything, or (for a camera that draws the UI) the trails only.
    void draw(const RenderList& list, const CameraView& camera, bool trailsOnly);

private:
    void addParticles(const ParticleSystem& p, const CameraView& camera);
    void addTrail(const TrailRenderer& t, const CameraView& camera);
    void addText(const TextMesh& t);

    QuadPrograms& _programs;
    GpuTextureCache& _textures;
    FontAtlas& _fonts;
    FontTexture& _fontTexture;
    QuadBatch _batch;
    TextLayout _layout;
    std::vector<QuadPrograms::Range> _ranges;
    struct Sorted {
        float distance;
        const ParticleSystem* system;
        bool operator<(const Sorted& o) const { return distance > o.distance; }
    };
    std::vector<Sorted> _sorted;
    GLuint _softDot = 0; // the particles' default picture, and the trails' soft edge
};

} // namespace engine::gl
