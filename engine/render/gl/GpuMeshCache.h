#pragma once
// The GPU copies of the meshes the renderer draws. A mesh is uploaded the first time it is
// drawn and again only when its `version` changes; its `gpuHandle` names the copy. Copies
// nobody has drawn for a while are freed, since a Mesh tells no one when it goes away. A
// handle is trusted only for the mesh it was issued to, so a copied Mesh (which carries the
// original's handle) or a handle from an earlier renderer gets an upload of its own.

#include "engine/render/Mesh.h"

#include <GLES3/gl3.h>
#include <glm/vec3.hpp>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine::gl {

struct GpuMesh {
    GLuint vertexArray = 0;
    GLuint vertexBuffer = 0;
    GLuint indexBuffer = 0;
    GLsizei indexCount = 0;
    glm::vec3 boundsMin{0};
    glm::vec3 boundsMax{0};
};

class GpuMeshCache {
public:
    // Frames a copy may go undrawn before it is freed.
    static constexpr long kEvictAfterFrames = 600;

    GpuMeshCache() {
        _entries.reserve(256);
        _free.reserve(256);
    }
    ~GpuMeshCache();
    GpuMeshCache(const GpuMeshCache&) = delete;
    GpuMeshCache& operator=(const GpuMeshCache&) = delete;

    // The mesh's GPU copy, uploaded if needed; null for a mesh with nothing to draw. The
    // address stays valid until the copy is evicted (never within a frame).
    const GpuMesh* get(const Mesh& mesh);
    // Ends a frame: frees the copies unused for kEvictAfterFrames.
    void endFrame();

    std::size_t residentCount() const { return _entries.size() - _free.size(); }
    std::size_t uploadCount() const { return _uploads; }

private:
    struct Entry {
        const Mesh* owner = nullptr; // compared, never followed: the mesh may be gone
        std::uint32_t version = 0;
        long lastUsed = 0;
        bool live = false;
        GpuMesh gpu;
    };
    bool upload(const Mesh& mesh, Entry& entry);
    void release(Entry& entry);

    std::vector<std::unique_ptr<Entry>> _entries; // handle h is entry h - 1; boxed so addresses stay put
    std::vector<std::uint32_t> _free;
    std::vector<float> _staging;
    std::vector<std::uint32_t> _indexStaging;
    long _frame = 0;
    std::size_t _uploads = 0;
};

} // namespace engine::gl
