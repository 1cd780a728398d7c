/*
 * Dresses the scenery in awake and publishes it in start, so whoever waits for goinstance finds
 * the material, props and texture already applied. resetProps later puts the props back from the
 * poses stored in awake.
 */
#include "game/presentation/Escenario.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "game/match/Global.h"
#include "game/presentation/Level.h"

namespace game {

engine::Ref<engine::GameObject> Escenario::goinstance;

void Escenario::awake() {
    // Levels count from 1. A number outside the list leaves level and props empty, and
    // setLevelSkin and resetProps then do nothing.
    const int index = Global::level - 1;
    if (index < 0 || index >= static_cast<int>(Global::levels.size())) return;
    level = Global::levels[static_cast<std::size_t>(index)];

    if (engine::GameObject* campo = gameObject().findChild("campo"))
        if (auto* c = campo->getComponent<engine::Collider>()) c->setMaterial(level->loadMaterial());

    engine::GameObject* instance = runtime().instantiate(level->propsPath());
    if (instance) {
        instance->setParent(&gameObject(), true);
        props = instance;
        // Poses are stored by child index, after the props have been parented. resetProps matches
        // them by the same index, so the order of the children must not change.
        for (std::size_t i = 0; i < instance->childCount(); ++i) {
            initialPositions.push_back(instance->child(i).transform().position());
            initialRotations.push_back(instance->child(i).transform().rotation());
        }
    }
    setLevelSkin();
}

void Escenario::start() {
    goinstance = &gameObject();
    gameObject().setActive(false);
}

void Escenario::setLevelSkin() {
    if (!level) return;
    auto texture = level->loadSkin();
    for (std::size_t i = 0; i < gameObject().childCount(); ++i) {
        engine::GameObject& child = gameObject().child(i);
        if (child.name() == "Net" || child.name() == "Tennis_Speedtracker") continue;
        auto* r = child.getComponent<engine::MeshRenderer>();
        if (!r) continue;
        // A renderer without a material gets one of its own here, since the next line writes
        // through the pointer.
        if (!r->sharedMaterial) r->sharedMaterial = std::make_shared<engine::Material>();
        r->sharedMaterial->mainTexture = texture;
    }
}

void Escenario::resetProps() {
    if (!props) return;
    for (std::size_t i = 0; i < props->childCount() && i < initialPositions.size(); ++i) {
        engine::Transform& t = props->child(i).transform();
        t.setPosition(initialPositions[i]);
        t.setRotation(initialRotations[i]);
        // A knocked prop comes back at rest.
        if (auto* rb = props->child(i).getComponent<engine::Rigidbody>()) {
            rb->setVelocity(glm::vec3(0));
            rb->setAngularVelocity(glm::vec3(0));
        }
    }
}

} // namespace game
