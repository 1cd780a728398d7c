#pragma once
// Draws the mesh instances of a frame: into the sun's shadow map, then for each camera the
// opaque ones (lit or unlit, sorted to switch state rarely and drawn front to back) and the
// see-through ones (transparent blended, additive glowing, back to front, no depth writes).
// Materials' textures tile across their meshes whatever the texture's own wrap setting (the
// court's and the net's UVs run to several repeats, and the runtime the game was written
// for tiles a texture unless told otherwise); sprites on the UI keep theirs.
//
// A mesh's placement (its model and normal matrices) is a vertex attribute, not a uniform:
// a run of draws of one mesh with one material, texture, program and winding (the crowd's
// figures) goes to the GPU as one instanced draw, in the shadow map and in each camera's
// passes, its placements in a buffer written once per pass; a mesh drawn alone sets the
// attributes' current values instead. A run keeps the order its meshes had (front to back,
// or back to front), so the picture is the one separate draws would make. The shadow map
// takes only the faces of a closed mesh (`Mesh::closed`) that turn towards the sun.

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

    // GL draw calls, and meshes drawn by them (an instanced draw draws several), since the
    // last reset, in every pass.
    std::size_t drawCalls() const { return _drawCalls; }
    std::size_t meshesDrawn() const { return _meshesDrawn; }
    void resetCounters() { _drawCalls = _meshesDrawn = 0; }

    // Vertex attributes of the placement: the model matrix's four columns, then the normal
    // matrix's three. A mesh's own attributes take locations 0 to 3.
    static constexpr GLuint kModelAttribute = 4;
    static constexpr GLuint kNormalAttribute = 8;

private:
    // What a program does is fixed when it is built rather than chosen per pixel by
    // uniforms: a CPU rasteriser runs both sides of every branch, so a switched-off shadow
    // tap or texture tap costs as much as one that is used.
    enum Variant : unsigned { kLit = 1, kShadowed = 2, kSoftShadows = 4, kFineSurface = 8, kVariants = 16 };
    struct Program {
        GlShader shader;
        GLint viewProjection = -1, lightMatrix = -1, textureScale = -1, normalOffset = -1;
        GLint color = -1, cameraPosition = -1, toLight = -1, sunColor = -1, skyAmbient = -1, groundAmbient = -1;
        GLint glossiness = -1, shadowTexel = -1, shadowShare = -1, fogColor = -1, fog = -1;
        void locate();
    };
    struct ShadowProgram {
        GlShader shader;
        GLint lightViewProjection = -1, textureScale = -1, alpha = -1;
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
    // Draws _items[first] and the rest of its run (see runFrom) after setting the
    // material's uniforms.
    void draw(Program& p, const RenderList& list, std::size_t first);
    // How many of _items from `first` on can share one draw with it: the same mesh,
    // material, texture, program and winding.
    std::size_t runFrom(const RenderList& list, std::size_t first) const;
    // Finds the runs of _items (_runLength) and writes the placements of those longer than
    // one to the instance buffer in one upload (_runStart: where each run's placements begin).
    void prepareRuns(const RenderList& list);
    // Draws the mesh of _items[first] for its run: alone with its placement as the
    // attributes' values, or instanced.
    void drawRun(const RenderList& list, std::size_t first, bool normals);
    void setCulling(bool cullBack, bool frontClockwise);
    void bindSharedState();
    // Fills _items with the meshes of one pass (`inPass` of their shading) that the camera
    // can see and their programs, sorted by `key` (of the mesh and its program).
    template <class InPass, class Key>
    void collect(const RenderList& list, const CameraView& camera, InPass inPass, Key key);
    // Draws _items in order, switching programs only when the next item's differs;
    // `before` runs ahead of each draw (of a mesh or a run), given its first mesh and the
    // mesh drawn last (none at first), and may set the blending.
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
    // Per item of _items: the length of the run it starts (0 inside a run), and where the
    // run's placements start in the instance buffer, in floats.
    std::vector<std::uint32_t> _runLength;
    std::vector<std::uint32_t> _runStart;
    std::vector<float> _placements; // staged for the instance buffer
    GLuint _instanceBuffer = 0;
    std::size_t _meshesDrawn = 0;
    GLuint _tiling = 0; // sampler object: repeat, trilinear
    std::size_t _drawCalls = 0;
    int _cull = -1; // the culling state last set (see setCulling); -1 unknown
};

} // namespace engine::gl
