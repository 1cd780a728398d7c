#pragma once
// Draws the mesh instances of a frame: into the sun's shadow map, then for each camera the
// opaque ones (lit or unlit, sorted to switch state rarely and drawn front to back) and the
// see-through ones (transparent blended, additive glowing, back to front, no depth writes).
// Materials' textures tile across their meshes whatever the texture's own wrap setting (the
// court's and the net's UVs run to several repeats, and the runtime the game was written
// for tiles a texture unless told otherwise); sprites on the UI keep theirs.

#include "engine/render/gl/CameraView.h"
#include "engine/render/gl/Frustum.h"
#include "engine/render/gl/GlShader.h"
#include "engine/render/gl/RenderList.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine::gl {

class ShadowMap;

class MeshPass {
public:
    explicit MeshPass(float anisotropy);
    // From the quality tier: four shadow taps or one; two texture taps on tiling surfaces
    // (only where the GPU filters no texture anisotropically). Builds the programs the
    // tier draws with, if they are not built yet.
    void setDetail(bool softShadows, bool fineSurfaces);
    ~MeshPass();
    MeshPass(const MeshPass&) = delete;
    MeshPass& operator=(const MeshPass&) = delete;
    bool ready() const { return program(kLit).shader.valid() && program(0).shader.valid(); }

    // The sun and its shadow map for this frame's draws; the map stays bound (samplers
    // need a depth texture) even when `shadowed` is false and nothing is shadowed.
    void setSun(const SunLight& sun, const ShadowMap& shadow, bool shadowed);
    void drawShadowCasters(const RenderList& list, const ShadowMap& shadow);
    void drawOpaque(const RenderList& list, const CameraView& camera);
    void drawTransparent(const RenderList& list, const CameraView& camera);

    std::size_t drawCalls() const { return _drawCalls; }
    void resetCounters() { _drawCalls = 0; }

private:
    // What a program does is fixed when it is built rather than chosen per pixel by
    // uniforms: a CPU rasteriser runs both sides of every branch, so a switched-off shadow
    // tap or texture tap costs as much as one that is used.
    enum Variant : unsigned { kLit = 1, kShadowed = 2, kSoftShadows = 4, kFineSurface = 8, kVariants = 16 };
    struct Program {
        GlShader shader;
        GLint model = -1, normalMatrix = -1, viewProjection = -1, lightMatrix = -1, textureScale = -1, normalOffset = -1;
        GLint color = -1, cameraPosition = -1, toLight = -1, sunColor = -1, skyAmbient = -1, groundAmbient = -1;
        GLint glossiness = -1, shadowTexel = -1, shadowShare = -1, fogColor = -1, fog = -1;
        void locate();
    };
    struct ShadowProgram {
        GlShader shader;
        GLint model = -1, lightViewProjection = -1, textureScale = -1, alpha = -1;
    };
    struct Item {
        std::uint64_t key;
        std::size_t index;
        unsigned variant;
        bool operator<(const Item& o) const { return key < o.key || (key == o.key && index < o.index); }
    };

    static unsigned variantOf(bool lit, bool shadowed, bool soft, bool fine);
    unsigned variantFor(const MeshInstance& m) const;
    Program& program(unsigned variant) { return _programs[variant]; }
    const Program& program(unsigned variant) const { return _programs[variant]; }
    void begin(Program& p, const CameraView& camera);
    void draw(Program& p, const MeshInstance& m);
    void setCulling(const MeshInstance& m);
    void bindSharedState();
    // Fills _items with the meshes of one pass (`inPass` of their shading) that the camera
    // can see and their programs, sorted by `key` (of the mesh and its program).
    template <class InPass, class Key>
    void collect(const RenderList& list, const CameraView& camera, InPass inPass, Key key);
    // Draws _items in order, switching programs only when the next item's differs;
    // `before` runs ahead of each draw, given the mesh drawn last (none at first), and may
    // set the blending.
    template <class Before>
    void drawItems(const RenderList& list, const CameraView& camera, Before before);

    std::array<Program, kVariants> _programs;
    ShadowProgram _shadow, _shadowClip;
    SunLight _sun;
    const ShadowMap* _shadowMap = nullptr;
    bool _shadowed = false;
    // What the shadow map covers: surfaces outside it are drawn without reading it.
    Frustum _shadowReach{glm::mat4(1)};
    float _shadowMargin = 0;
    bool _softShadows = true, _fineSurfaces = false, _hardwareAnisotropy = false;
    std::vector<Item> _items;
    GLuint _tiling = 0; // sampler object: repeat, trilinear
    std::size_t _drawCalls = 0;
    int _cull = -1; // the culling state last set (see setCulling); -1 unknown
};

} // namespace engine::gl
