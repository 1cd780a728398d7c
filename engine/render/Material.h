#pragma once
// What a renderer draws a mesh with: a shading model, a colour and a main texture.
// Renderers share one material unless a per-object copy is asked for
// (MeshRenderer::material()), so setting a shared material's texture changes every object
// that uses it, as the venue's court skin does.

#include "engine/render/Texture.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <memory>
#include <string>

namespace engine {

enum class Shading { Lit, Unlit, Transparent, Additive };

struct Material {
    std::string name;
    Shading shading = Shading::Lit;
    glm::vec4 color{1};
    std::shared_ptr<Texture> mainTexture;
    glm::vec2 textureScale{1, 1};
    float glossiness = 0.2f;
    bool castShadows = true;
    bool receiveShadows = true;
    bool doubleSided = false;

    std::shared_ptr<Material> clone() const { return std::make_shared<Material>(*this); }
};

} // namespace engine
