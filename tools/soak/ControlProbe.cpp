/*
 * Walks each scene from its roots down, lists the objects that take a pointer and have their
 * centre on the screen, and asks the event system's pick() what a press at that centre would hit.
 * look() has to run before the list or describe() is read. The list holds raw object pointers, so
 * it goes stale once a scene is torn down.
 */
#include "tools/soak/ControlProbe.h"

#include "app/ScriptRunner.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/ScreenProbe.h"

namespace soak {

ControlProbe::ControlProbe(engine::Runtime& runtime, const app::ScriptRunner& runner) : _runtime(runtime), _runner(runner) {
    _controls.reserve(64);
}

void ControlProbe::look() {
    _controls.clear();
    _reachable = 0;
    for (const auto& scene : _runtime.scenes())
        for (const auto& root : scene->roots()) visit(*root);
}

void ControlProbe::visit(engine::GameObject& object) {
    // An inactive object takes its whole subtree out of the walk.
    if (!object.activeSelf()) return;
    bool takesPointer = false;
    for (const auto& component : object.components()) {
        if (!component || !component->isActiveAndEnabled()) continue;
        if (!dynamic_cast<engine::PointerHandler*>(component.get())) continue;
        // Only a Button has this extra test; other enabled handlers count as they are.
        if (auto* button = dynamic_cast<engine::Button*>(component.get()); button && !button->isInteractable()) continue;
        takesPointer = true;
        break;
    }
    if (takesPointer) {
        if (auto centre = _runner.screenCentre(object)) {
            const glm::ivec2 size = _runtime.screenSize();
            // The far edges are outside: on a width of 1136, x = 1135.5 counts and 1136 does not.
            if (centre->x >= 0 && centre->y >= 0 && centre->x < static_cast<float>(size.x) &&
                centre->y < static_cast<float>(size.y)) {
                Control c;
                c.object = &object;
                c.centre = *centre;
                c.ui = engine::ScreenProbe::uiCentre(object).has_value();
                engine::GameObject* hit = _runtime.eventSystem().pick(*centre);
                // The hit may be a child of the control, so its ancestors are tried too; with no
                // hit at all, coveredBy stays null.
                for (engine::GameObject* p = hit; p && !c.reachable; p = p->parent()) c.reachable = p == &object;
                if (!c.reachable) c.coveredBy = hit;
                _reachable += c.reachable;
                _controls.push_back(c);
            }
        }
    }
    for (std::size_t i = 0; i < object.childCount(); ++i) visit(object.child(i));
}

std::string ControlProbe::describe() const {
    std::string line = std::to_string(_controls.size()) + " control(s) on the screen, " + std::to_string(_reachable) +
                       " reachable";
    for (const Control& c : _controls) {
        line += "; \"" + c.object->name() + "\"";
        if (!c.reachable) line += c.coveredBy ? " covered by \"" + c.coveredBy->name() + "\"" : " not hit at its centre";
    }
    return line;
}

} // namespace soak
