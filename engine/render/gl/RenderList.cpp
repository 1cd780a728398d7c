/*
 * Turns the scene's components into the flat lists a frame is drawn from. `gather` empties the
 * previous lists, sorts the components into them by type, orders cameras and canvases, and fills
 * in the sun; `addMesh` resolves a renderer's mesh and texture through the caches and works out
 * its placement and world bounds. The lists hold plain pointers to components, so they must not be
 * used after those are destroyed.
 */
#include "engine/render/gl/RenderList.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextMesh.h"
#include "engine/render/TrailRenderer.h"
#include "engine/render/gl/GpuMeshCache.h"
#include "engine/render/gl/GpuTextureCache.h"
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

namespace engine::gl {

namespace {
// Instances keep a pointer to their material, so the fallback is a static that outlives every
// list.
const Material& defaultMaterial() {
    static const Material m;
    return m;
}
} // namespace

// Negative channels are clamped first, since squaring would turn -0.5 into 0.25.
glm::vec3 toLinear(const glm::vec3& c) {
    const glm::vec3 p = glm::max(c, glm::vec3(0));
    return p * p; // the shaders' gamma 2: an unlit colour comes out exactly as authored
}

RenderList::RenderList() {
    _all.reserve(1024);
    _sorting.reserve(64);
    cameras.reserve(8);
    meshes.reserve(512);
    particles.reserve(32);
    trails.reserve(8);
    texts.reserve(8);
    canvases.reserve(8);
}

void RenderList::gather(Runtime& runtime, GpuMeshCache& meshCache, GpuTextureCache& textureCache) {
    cameras.clear();
    meshes.clear();
    particles.clear();
    trails.clear();
    texts.clear();
    canvases.clear();
    hasLight = false;
    _all.clear();
    runtime.findObjectsOfType<Component>(_all);

    Light* light = nullptr;
    // Each component lands in the first type that matches. Particle systems without particles,
    // trails of fewer than two points and empty texts are left out, and the first light found is
    // the one used.
    for (Component* c : _all) {
        if (auto* r = dynamic_cast<MeshRenderer*>(c)) addMesh(*r, meshCache, textureCache);
        else if (auto* p = dynamic_cast<ParticleSystem*>(c)) { if (p->particleCount() > 0) particles.push_back(p); }
        else if (auto* t = dynamic_cast<TrailRenderer*>(c)) { if (t->pointCount() > 1) trails.push_back(t); }
        else if (auto* x = dynamic_cast<TextMesh*>(c)) { if (!x->text.empty()) texts.push_back(x); }
        else if (auto* cam = dynamic_cast<Camera*>(c)) cameras.push_back(cam);
        else if (auto* v = dynamic_cast<Canvas*>(c)) canvases.push_back(v);
        else if (auto* l = dynamic_cast<Light*>(c); l && !light) light = l;
    }

    // Orders are stable: equal keys keep the order the components were created in.
    _sorting.clear();
    // `std::sort` does not keep equal elements in order by itself, so the position goes along with
    // the key.
    for (std::size_t i = 0; i < cameras.size(); ++i) _sorting.push_back({cameras[i]->depth, i, cameras[i]});
    std::sort(_sorting.begin(), _sorting.end());
    for (std::size_t i = 0; i < _sorting.size(); ++i) cameras[i] = static_cast<Camera*>(_sorting[i].item);
    _sorting.clear();
    for (std::size_t i = 0; i < canvases.size(); ++i)
        _sorting.push_back({static_cast<float>(canvases[i]->sortingOrder), i, canvases[i]});
    std::sort(_sorting.begin(), _sorting.end());
    for (std::size_t i = 0; i < _sorting.size(); ++i) canvases[i] = static_cast<Canvas*>(_sorting[i].item);

    if (light) {
        hasLight = true;
        sun.toLight = light->toLight();
        sun.color = toLinear(light->color) * std::max(light->intensity, 0.0f);
        // An ambient channel of 0.5 becomes 0.25; a grey of that value gives a sky of (0.25, 0.26,
        // 0.28) and a ground of (0.18, 0.165, 0.145).
        const glm::vec3 ambient = toLinear(light->ambient);
        // The hemisphere: a cooler light from the sky above, a warmer bounce from below.
        sun.skyAmbient = ambient * glm::vec3(1.0f, 1.04f, 1.12f);
        sun.groundAmbient = ambient * glm::vec3(0.72f, 0.66f, 0.58f);
        sun.shadows = light->shadows;
        sun.shadowCenter = light->shadowCenter;
        sun.shadowExtent = light->shadowExtent;
    } else {
        // Clears the last frame's values, which would otherwise outlive a removed light.
        sun = SunLight{};
    }
}

void RenderList::addMesh(MeshRenderer& r, GpuMeshCache& meshCache, GpuTextureCache& textureCache) {
    if (!r.mesh) return;
    const GpuMesh* gpu = meshCache.get(*r.mesh);
    if (!gpu) return;
    MeshInstance m;
    m.mesh = gpu;
    m.material = r.sharedMaterial ? r.sharedMaterial.get() : &defaultMaterial();
    m.texture = textureCache.get(m.material->mainTexture.get());
    m.model = r.transform().localToWorldMatrix();
    const glm::mat3 linear(m.model);
    const float det = glm::determinant(linear);
    if (std::fabs(det) < 1e-12f) return; // squashed flat: nothing to see
    // A negative determinant means the model matrix flips handedness, as a scale of (-1, 1, 1)
    // does, which reverses the winding of the triangles on screen.
    m.mirrored = det < 0;
    // The inverse transpose keeps normals perpendicular to their surface under uneven scaling. The
    // inverse needs a non-zero determinant, so the check above must come first.
    m.normalMatrix = glm::transpose(glm::inverse(linear));
    const glm::vec3 localCenter = (gpu->boundsMin + gpu->boundsMax) * 0.5f;
    const glm::vec3 localExtent = (gpu->boundsMax - gpu->boundsMin) * 0.5f;
    m.center = glm::vec3(m.model * glm::vec4(localCenter, 1));
    // With absolute values the axes' contributions add up instead of cancelling, giving the half
    // size of a world-aligned box round the turned one. A quarter turn about z takes (3, 1, 2) to
    // (1, 3, 2).
    const glm::mat3 a(glm::abs(linear[0]), glm::abs(linear[1]), glm::abs(linear[2]));
    m.extent = a * localExtent;
    meshes.push_back(m);
}

} // namespace engine::gl
