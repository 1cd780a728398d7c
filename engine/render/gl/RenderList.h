#pragma once
// What one frame draws, gathered from the runtime's active and enabled components: the
// cameras in drawing order, the sun, the mesh instances with their world placement, bounds
// and GPU copies, the particle systems, trails, 3-D texts and canvases. Every list keeps
// its capacity, so gathering a frame like the last allocates nothing.

#include <GLES3/gl3.h>
#include <glm/glm.hpp>

#include <cstddef>
#include <vector>

namespace engine {
class Runtime;
class Component;
class Camera;
class Light;
class MeshRenderer;
class ParticleSystem;
class TrailRenderer;
class TextMesh;
class Canvas;
struct Material;
} // namespace engine

namespace engine::gl {

class GpuMeshCache;
class GpuTextureCache;
struct GpuMesh;

struct MeshInstance {
    const GpuMesh* mesh = nullptr;
    const Material* material = nullptr;
    GLuint texture = 0;
    glm::mat4 model{1};
    glm::mat3 normalMatrix{1};
    glm::vec3 center{0}, extent{0}; // world bounds
    bool mirrored = false;          // a negative scale turns the winding inside out
};

// The sun as the shaders take it: linear colours, the direction towards it.
struct SunLight {
    glm::vec3 toLight{0.3f, 0.85f, 0.4f};
    glm::vec3 color{1};
    glm::vec3 skyAmbient{0.2f};
    glm::vec3 groundAmbient{0.1f};
    bool shadows = false;
    glm::vec3 shadowCenter{0}, shadowExtent{0}; // no extent: the shadow map follows the camera
};

class RenderList {
public:
    RenderList();

    void gather(Runtime& runtime, GpuMeshCache& meshes, GpuTextureCache& textures);

    std::vector<Camera*> cameras; // by depth, ties in creation order
    SunLight sun;
    bool hasLight = false;
    std::vector<MeshInstance> meshes;
    std::vector<ParticleSystem*> particles;
    std::vector<TrailRenderer*> trails;
    std::vector<TextMesh*> texts;
    std::vector<Canvas*> canvases; // by sorting order, ties in creation order

private:
    void addMesh(MeshRenderer& renderer, GpuMeshCache& meshes, GpuTextureCache& textures);

    std::vector<Component*> _all;
    struct Keyed {
        float key;
        std::size_t order;
        Component* item;
        bool operator<(const Keyed& o) const { return key < o.key || (key == o.key && order < o.order); }
    };
    std::vector<Keyed> _sorting;
};

// Authored colours are gamma-encoded; lighting works on linear ones (gamma 2, as the shaders).
glm::vec3 toLinear(const glm::vec3& c);

} // namespace engine::gl
