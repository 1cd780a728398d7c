#pragma once
// A picture for the UI: a texture and the part of it to draw (normalised), with its pivot.

#include "engine/render/Texture.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <memory>
#include <string>

namespace engine {

struct Sprite {
    std::string name;
    std::shared_ptr<Texture> texture;
    glm::vec4 uvRect{0, 0, 1, 1}; // x, y, width, height in texture space
    glm::vec4 border{0};          // 9-slice borders in pixels (left, bottom, right, top)

    static std::shared_ptr<Sprite> fromTexture(std::shared_ptr<Texture> t) {
        auto s = std::make_shared<Sprite>();
        s->name = t ? t->name : std::string();
        s->texture = std::move(t);
        return s;
    }
    glm::vec2 pixelSize() const {
        return texture ? glm::vec2(texture->width * uvRect.z, texture->height * uvRect.w) : glm::vec2(0);
    }
};

} // namespace engine
