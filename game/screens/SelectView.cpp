#include "game/screens/SelectView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/PortableMath.h"
#include "engine/core/Runtime.h"
#include "engine/render/AnimationClip.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "game/screens/ScreenManager.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace game {

const engine::OperationTable& SelectView::operations() const {
    static const engine::OperationTable table{
        engine::operation<&SelectView::Next>("Next"),
        engine::operation<&SelectView::Previous>("Previous"),
        engine::operation<&SelectView::Select>("Select"),
        engine::operation<&SelectView::onAnimationEnd>("onAnimationEnd"),
    };
    return table;
}

void SelectView::Next() {
    if (movementLocked) return;
    movementLocked = true;
    onNext();
}

void SelectView::Previous() {
    if (movementLocked) return;
    movementLocked = true;
    onPrevious();
}

// Selecting during a slide is allowed: the screens switch to the new item when it starts.
void SelectView::Select() { onSelect(); }

void SelectView::onAnimationEnd() { movementLocked = false; }

void SelectView::start() { fitViewport(); }

void SelectView::CreateViewport(engine::Canvas*, engine::RectTransform* vp, engine::Camera* cam) {
    if (!vp || !cam) return;
    // P: the rectangle holding the window. Its size, and its lower-left offset from its
    // anchors (none when it has no rectangle of its own and so spans its parent).
    const engine::GameObject* parent = vp->gameObject().parent();
    if (!parent) return;
    const auto* p = parent->getComponent<engine::RectTransform>();
    const glm::vec2 pSize = p ? p->rect().size() : engine::RectTransform::frameOf(*parent).size;
    const glm::vec2 pOffsetMin = p ? p->offsetMin() : glm::vec2(0);
    if (pSize.x <= 0 || pSize.y <= 0) return;

    const glm::vec4 s = cam->pixelRect();
    const float sx = s.z / pSize.x;
    const float sy = s.w / pSize.y;
    const glm::vec2 ap = vp->anchoredPosition;
    const glm::vec2 size = vp->rect().size();
    const float x = sx * (ap.x + (pSize.x + pOffsetMin.x) * 0.5f - size.x * 0.5f) * 10;
    const float y = sy * (ap.y + (pSize.y + pOffsetMin.y) * 0.5f - size.y * 0.5f) * 10;
    cam->setPixelRect({x, y, size.x * sx * 10, size.y * sy * 10});
}

void SelectView::fitViewport() {
    if (!camWindow) return;
    // CreateViewport reads the camera's current rectangle: refit from the layout's one.
    if (_fitted) camWindow->rect = _layoutCameraRect;
    else _layoutCameraRect = camWindow->rect;
    CreateViewport(canvas, viewport, camWindow);
    _fittedScreen = runtime().screenSize();
    _fitted = true;
}

void SelectView::lateUpdate() {
    // Before the frame is drawn, so a resized window never shows the picture out of place.
    if (_fitted && runtime().screenSize() != _fittedScreen) fitViewport();
}

void SelectView::changeScene(const char* name) {
    if (screenManager) {
        screenManager->changeLevel(name);
        return;
    }
    runtime().setTimeScale(1);
    runtime().loadScene(name);
}

void SelectView::logLoaderAlpha(float value) {
    // Built in place: the line is written on every step of a fade.
    static constexpr std::string_view prefix = "changeLoaderAlpha -> ";
    char line[64];
    std::memcpy(line, prefix.data(), prefix.size());
    char* const first = line + prefix.size();
#if defined(__cpp_lib_to_chars)
    const auto [end, ec] = std::to_chars(first, line + sizeof line, value);
    if (ec != std::errc()) return;
#else
    // A standard library without floating-point to_chars (the browser build's): the
    // fewest significant digits that read back as the same float.
    char* end = first;
    for (int digits = 1; digits <= 9; ++digits) {
        const int n = std::snprintf(first, static_cast<std::size_t>(line + sizeof line - first), "%.*g", digits, static_cast<double>(value));
        if (n <= 0 || first + n >= line + sizeof line) return;
        end = first + n;
        if (std::strtof(first, nullptr) == value) break;
    }
#endif
    for (char* c = first; c != end; ++c)
        if (*c == 'e') *c = 'E';
    engine::Log::debug(std::string_view(line, static_cast<std::size_t>(end - line)));
}

void SelectView::ShakeObject(engine::GameObject& target) { startSequence(UpdateShake(engine::Ref<engine::GameObject>(target)), "UpdateShake"); }

engine::Sequence SelectView::UpdateShake(engine::Ref<engine::GameObject> target) {
    float remaining = shakeSeconds;
    float phase = 0;
    while (remaining > 0) {
        engine::GameObject* o = target.get();
        if (!o) co_return;
        remaining -= runtime().time().deltaTime;
        phase += 0.5f;
        engine::Transform& t = o->transform();
        glm::vec3 euler = engine::AnimationClip::quaternionToEuler(t.localRotation());
        euler.z = remaining > 0 ? 2 * engine::PortableMath::cos(phase) : 0;
        t.setLocalRotation(engine::AnimationClip::eulerToQuaternion(euler));
        co_await engine::nextFrame();
    }
}

} // namespace game
