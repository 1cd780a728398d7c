#pragma once
// The carousel base of the venue and character selection screens: one item at a time is
// shown as a small 3-D scene in a window of the 2-D layout, next and previous slide to the
// neighbouring item, select takes the item shown. This base puts the window camera's output
// into the layout's window (and keeps it there when the screen changes size), lets one
// slide run at a time and holds what both screens share; the screens fill in onNext,
// onPrevious, onAnimationEnd and onSelect.

#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "game/screens/View.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <string_view>

namespace engine {
class Button;
class Camera;
class Canvas;
class GameObject;
class RectTransform;
} // namespace engine

namespace game {

class ScreenManager;

class SelectView : public View {
public:
    engine::Button* button_next = nullptr;
    engine::Button* button_previous = nullptr;
    engine::Button* button_back = nullptr;
    engine::Button* button_select = nullptr;
    engine::Camera* camWindow = nullptr;
    engine::Camera* camScreen = nullptr;
    engine::Canvas* canvas = nullptr;
    engine::RectTransform* viewport = nullptr;
    ScreenManager* screenManager = nullptr;
    bool movementLocked = false;
    // How long ShakeObject wobbles its object. Nothing shakes by default: the sequence then
    // ends at once.
    float shakeSeconds = 0;

    void Next();
    void Previous();
    void Select();
    virtual void onNext() {}
    virtual void onPrevious() {}
    virtual void onAnimationEnd();
    virtual void onSelect() {}

    // Sets the camera's pixel rectangle so that its picture fills `vp`. The arithmetic
    // carries a factor of 10: the layouts start their window camera at a tenth of the screen
    // (see the scene builders), which the factor scales back. `c` is not used.
    static void CreateViewport(engine::Canvas* c, engine::RectTransform* vp, engine::Camera* cam);

    // A brief wobble of the object about its z axis (shakeSeconds long).
    void ShakeObject(engine::GameObject& target);

    void start() override;
    void lateUpdate() override;
    const engine::OperationTable& operations() const override;

protected:
    // CreateViewport for this screen's window; again whenever the screen's size changes,
    // from the window camera's rectangle as the layout set it.
    void fitViewport();
    // Leaves through the scene switcher (time scale 1); a scene built without one leaves
    // all the same.
    void changeScene(const char* name);
    // The loader fade's debug line: "changeLoaderAlpha -> " and the value as numbers are
    // written by default (shortest form: "1", "0.5", "0.0123").
    static void logLoaderAlpha(float value);

private:
    engine::Sequence UpdateShake(engine::Ref<engine::GameObject> target);

    glm::vec4 _layoutCameraRect{0};
    glm::ivec2 _fittedScreen{0};
    bool _fitted = false;
};

} // namespace game
