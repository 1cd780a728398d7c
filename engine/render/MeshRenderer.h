#pragma once
// Draws a mesh with a material at its object's placement. `sharedMaterial` may be shared by
// many renderers; material() gives this renderer a copy of its own on first use.
// SkinnedMeshRenderer marks the figure meshes that animation deforms (the fingers).

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

#include <memory>

namespace engine {

class MeshRenderer : public Component {
public:
    std::shared_ptr<Mesh> mesh;
    std::shared_ptr<Material> sharedMaterial;

    std::shared_ptr<Material> material() {
        if (!_ownMaterial) {
            _ownMaterial = sharedMaterial ? sharedMaterial->clone() : std::make_shared<Material>();
            sharedMaterial = _ownMaterial;
        }
        return _ownMaterial;
    }

private:
    std::shared_ptr<Material> _ownMaterial;
};

class SkinnedMeshRenderer : public MeshRenderer {};

} // namespace engine
