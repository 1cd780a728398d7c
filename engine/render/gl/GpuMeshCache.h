#pragma once
// The GPU copies of the meshes the renderer draws: a vertex array with its two buffers,
// uploaded the first time a mesh is drawn and again when its `version` changes, freed once
// undrawn for a while (GpuCopyTable keeps that bookkeeping).

#include "engine/render/Mesh.h"
#include "engine/render/gl/GpuCopyTable.h"

#include <GLES3/gl3.h>
#include <glm/vec3.hpp>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine::gl {

struct GpuMesh {
    GLuint vertexArray = 0;
    GLuint vertexBuffer = 0;
    GLuint indexBuffer = 0;
    GLsizei indexCount = 0;
    std::size_t bytes = 0; // both buffers
    bool closed = false;   // as the mesh says
    glm::vec3 boundsMin{0};
    glm::vec3 boundsMax{0};
};

class GpuMeshCache {
public:
    // Frames a copy may go undrawn before it is freed.
    static constexpr long kEvictAfterFrames = 600;

    GpuMeshCache() = default;
    ~GpuMeshCache();
    GpuMeshCache(const GpuMeshCache&) = delete;
    GpuMeshCache& operator=(const GpuMeshCache&) = delete;

    // The mesh's GPU copy, uploaded if needed; null for a mesh with nothing to draw. The
    // address stays valid until the copy is evicted (never within a frame).
    const GpuMesh* get(const Mesh& mesh);
    // Ends a frame: frees the copies unused for kEvictAfterFrames.
    void endFrame();

    std::size_t residentCount() const { return _copies.residentCount(); }
    std::size_t uploadCount() const { return _uploads; }
    // GPU memory held by the resident vertex and index buffers.
    std::size_t residentBytes() const { return _bytes; }

private:
    bool upload(const Mesh& mesh, GpuMesh& gpu);
    void release(GpuMesh& gpu);

    GpuCopyTable<Mesh, GpuMesh> _copies{256};
    std::vector<float> _staging;
    std::vector<std::uint32_t> _indexStaging;
    std::size_t _uploads = 0;
    std::size_t _bytes = 0;
};

} // namespace engine::gl
