/*
 * Wraps the repeated steps of building a scene: filling in a material, loading a resource by path,
 * and hanging UI objects under a parent with their rectangle already set. The resource helpers
 * find the loader through the current Runtime, so they give a null pointer when there is none, and
 * callers must allow for that. The UI helpers return references to what they created, so a builder
 * can go on to add components or children.
 */
#include "game/scenes/SceneKit.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace game::kit {

std::shared_ptr<engine::Material> material(std::string name, glm::vec4 color, std::shared_ptr<engine::Texture> tex,
                                           engine::Shading shading) {
    auto m = std::make_shared<engine::Material>();
    m->name = std::move(name);
    m->color = color;
    m->mainTexture = std::move(tex);
    m->shading = shading;
    return m;
}

// Needs a current Runtime, so it is of use only once one is running. The sprite, clip and
// physicMaterial helpers follow the same rule.
std::shared_ptr<engine::Texture> texture(const std::string& path) {
    auto* rt = engine::Runtime::current();
    return rt ? rt->resources().load<engine::Texture>(path) : nullptr;
}

std::shared_ptr<engine::Sprite> sprite(const std::string& path) {
    auto* rt = engine::Runtime::current();
    return rt ? rt->resources().load<engine::Sprite>(path) : nullptr;
}

engine::Image& image(engine::GameObject& o, const std::string& spritePath, glm::vec4 color) {
    auto& img = o.addComponent<engine::Image>();
    // With an empty path the sprite is left as the component made it, and no load is tried.
    if (!spritePath.empty()) img.sprite = sprite(spritePath);
    img.color = color;
    return img;
}

std::shared_ptr<engine::AudioClip> clip(const std::string& path) {
    auto* rt = engine::Runtime::current();
    return rt ? rt->resources().load<engine::AudioClip>(path) : nullptr;
}

std::shared_ptr<engine::PhysicMaterial> physicMaterial(const std::string& path) {
    auto* rt = engine::Runtime::current();
    return rt ? rt->resources().load<engine::PhysicMaterial>(path) : nullptr;
}

engine::GameObject& element(engine::Scene& s, engine::GameObject& parent, const char* name, glm::vec2 anchor, glm::vec2 position,
                            glm::vec2 size) {
    auto& o = s.createObject(name, &parent);
    auto& r = o.addComponent<engine::RectTransform>();
    // One point for both anchors keeps the rectangle from growing with its parent, so sizeDelta is
    // the element's own size.
    r.anchorMin = r.anchorMax = anchor;
    r.anchoredPosition = position;
    r.sizeDelta = size;
    return o;
}

engine::GameObject& stretched(engine::Scene& s, engine::GameObject& parent, const char* name) {
    auto& o = s.createObject(name, &parent);
    auto& r = o.addComponent<engine::RectTransform>();
    r.stretchToParent();
    return o;
}

engine::Text& label(engine::GameObject& o, const std::string& text, float size, glm::vec4 color, engine::TextAlignment align, bool bold) {
    auto& t = o.addComponent<engine::Text>();
    t.text = text;
    t.fontSize = size;
    t.color = color;
    t.alignment = align;
    t.bold = bold;
    return t;
}

engine::GameObject& loaderOverlay(engine::Scene& s) {
    auto& canvasObject = s.createObject("LoaderCanvas");
    auto& canvas = canvasObject.addComponent<engine::Canvas>();
    canvas.sortingOrder = 10;
    canvas.matchWidthOrHeight = 0.5f;
    canvasObject.addComponent<engine::GraphicRaycaster>();
    auto& loader = stretched(s, canvasObject, "Loader");
    // Set on the object that carries the canvas group, so backdrop and picture fade together. Its
    // raycastTarget is left alone, unlike the picture's.
    loader.addComponent<engine::Image>().sprite = sprite("GUI/loader_backdrop");
    loader.addComponent<engine::CanvasGroup>();
    auto& picture = stretched(s, loader, "Picture");
    auto& image = picture.addComponent<engine::Image>();
    image.sprite = sprite("GUI/loader");
    image.preserveAspect = true;
    // The picture lies over the backdrop; out of the raycast, it leaves touches there to the
    // backdrop.
    image.raycastTarget = false;
    // The child is returned, not the canvas object, since it holds the group that the fade drives.
    return loader;
}

} // namespace game::kit

namespace game::kit {

// Each call makes a new sprite, so a builder using the same slices in several places should keep
// the result. Null when the picture did not load.
std::shared_ptr<engine::Sprite> slicedSprite(const std::string& path, glm::vec4 border) {
    auto loaded = sprite(path);
    if (!loaded) return nullptr;
    // Writing the border to `loaded` itself would change it for whoever else holds that pointer.
    auto copy = std::make_shared<engine::Sprite>(*loaded);
    copy->border = border;
    return copy;
}

} // namespace game::kit
