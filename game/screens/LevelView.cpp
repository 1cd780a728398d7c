/*
 * Runs the venue carousel: two court models alternate, one in the window and one outside it. A
 * step wraps the venue number, paints the outside model with that venue's texture and slides both
 * models together. When the leaving model's slide completes, the plate's name and stars are
 * refreshed and the two pointers trade roles, ready for the next step. Choosing a venue or going
 * back starts a fade and a delayed scene change, with one flag shared by both exits.
 */
#include "game/screens/LevelView.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Input.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/career/DataStore.h"
#include "game/match/Global.h"
#include "game/screens/LoaderFade.h"

#include <string>
#include <utility>
#include <vector>

namespace game {

// Built on the first call and shared by every instance. The strings have to stay in step with
// those given to Binding::to and invoke further down.
const engine::OperationTable& LevelView::operations() const {
    static const engine::OperationTable table{
        engine::operation<&LevelView::Next>("Next"),
        engine::operation<&LevelView::Previous>("Previous"),
        engine::operation<&LevelView::Select>("Select"),
        engine::operation<&LevelView::onBack>("onBack"),
        engine::operation<&LevelView::onAnimationEnd>("onAnimationEnd"),
        engine::operation<&LevelView::gotoMenu_selectplayer>("gotoMenu_selectplayer"),
        engine::operation<&LevelView::gotoMenu_main>("gotoMenu_main"),
        engine::operation<&LevelView::changeLoaderAlpha>("changeLoaderAlpha"),
        engine::operation<&LevelView::fadeIn>("fadeIn"),
        engine::operation<&LevelView::fadeOut>("fadeOut"),
        engine::operation<&LevelView::fadeTo>("fadeTo"),
    };
    return table;
}

void LevelView::awake() {
    // The venue names and the stars come from the game context and the save data.
    Global::ensureInitialised();
}

void LevelView::start() {
    // Music that is already playing is left alone, so entering this screen doesn't restart the
    // track.
    if (auto* music = Global::musicaLoop.get(); music && !music->isPlaying()) music->play();
    fadeIn();
    fitViewport();
    setLevelSkin(level);
    UpdateLevelView();
    DataStore::resetSavedGame();
}

void LevelView::update() {
    if (runtime().input().getKeyUp(engine::Key::Escape)) onBack();
}

void LevelView::onNext() { level = setLevel(level + 1); }

void LevelView::onPrevious() { level = setLevel(level - 1); }

// Takes the unwrapped target and returns the wrapped one for the caller to store, so level still
// holds the old venue throughout the body. With 4 venues, next from 4 passes 5 and returns 1;
// previous from 1 passes 0 and returns 4.
int LevelView::setLevel(int newLevel) {
    const int count = static_cast<int>(Global::tournamentNames.size());
    const int wrapped = newLevel > count ? 1 : newLevel < 1 ? count : newLevel;
    setLevelSkin(wrapped);
    // The direction comes from the unwrapped number: next from the last venue still moves on.
    const float t = level < newLevel ? -kSlideDistance : kSlideDistance;
    if (escenario && escenarioCambio) {
        engine::Transform& incoming = escenarioCambio->transform();
        const glm::vec3 waiting = incoming.position();
        // The incoming model starts on the side opposite to where the other one leaves: for next,
        // t is negative, so it enters from +kSlideDistance while the shown one goes to
        // -kSlideDistance.
        incoming.setPosition({-t, waiting.y, waiting.z});

        const glm::vec3 leaving = escenario->transform().position();
        engine::Tween out = engine::Tween::moveTo({t, leaving.y, leaving.z}, kSlideSeconds);
        out.ease = engine::Ease::EaseOutQuad;
        // Only one of the two tweens reports its end. A second report would swap the models back
        // again.
        out.onComplete = engine::Binding::to(*this, "onAnimationEnd");
        runtime().tweens().start(*escenario, std::move(out));
        engine::Tween in = engine::Tween::moveTo({0, waiting.y, waiting.z}, kSlideSeconds);
        in.ease = engine::Ease::EaseOutQuad;
        runtime().tweens().start(*escenarioCambio, std::move(in));
    } else {
        // Nothing to slide: the new venue shows at once.
        level = wrapped;
        // level is set just before this because the caller stores the result only after the
        // return, and the plate is filled from level.
        onAnimationEnd();
    }
    return wrapped;
}

void LevelView::setLevelSkin(int a_level) {
    if (!escenarioCambio) return;
    auto skin = runtime().resources().load<engine::Texture>("nivel" + std::to_string(a_level));
    // Only direct children are repainted, and the net keeps its own look.
    for (std::size_t i = 0; i < escenarioCambio->childCount(); ++i) {
        engine::GameObject& child = escenarioCambio->child(i);
        if (child.name() == "Net") continue;
        // A copy of the material per model: the two models show different venues at once.
        if (auto* r = child.getComponent<engine::MeshRenderer>()) r->material()->mainTexture = skin;
    }
}

void LevelView::UpdateLevelView() {
    // Venues count from 1, names from 0. A number out of range leaves the old name standing,
    // though the stars are still updated.
    const int index = level - 1;
    if (tournamentName && index >= 0 && index < static_cast<int>(Global::tournamentNames.size()))
        tournamentName->text = Global::tournamentNames[static_cast<std::size_t>(index)];
    SetStars(DataStore::getLevelStars(level));
}

void LevelView::SetStars(int levelStars) {
    engine::GameObject* stars = runtime().findIncludingInactive("Stars");
    if (!stars) return;
    // Only when a slide ends: the sprites are looked up by name as the screen's data says.
    std::vector<engine::Image*> images;
    stars->getComponentsInChildren(images, true);
    auto on = runtime().resources().load<engine::Sprite>("GUI/star_on");
    auto off = runtime().resources().load<engine::Sprite>("GUI/star_off");
    // Images are lit in child order: 2 stars light the first two and darken the third. Zero or
    // less darkens the whole row.
    for (std::size_t i = 0; i < images.size(); ++i) images[i]->sprite = static_cast<int>(i) < levelStars ? on : off;
}

void LevelView::onAnimationEnd() {
    SelectView::onAnimationEnd();
    UpdateLevelView();
    // Restores the rule that escenario is the model in the window and escenarioCambio the one
    // outside, which setLevelSkin relies on to paint out of sight.
    std::swap(escenario, escenarioCambio);
}

void LevelView::onSelect() {
    if (_leaving) return;
    // Blocks a second tap or a later Escape from queuing another scene change during the fade.
    _leaving = true;
    Global::level = level;
    DataStore::setSavedLevel(level);
    fadeOut();
    invoke("gotoMenu_selectplayer", LoaderFade::kSwitchDelay);
}

// Reached from Escape as well as by name. Unlike onSelect, it leaves the chosen and saved level
// untouched.
void LevelView::onBack() {
    if (_leaving) return;
    _leaving = true;
    fadeOut();
    invoke("gotoMenu_main", LoaderFade::kSwitchDelay);
}

void LevelView::gotoMenu_selectplayer() { changeScene("menu_selectplayer"); }

void LevelView::gotoMenu_main() { changeScene("menu_main"); }

void LevelView::changeLoaderAlpha(float value) {
    logLoaderAlpha(value);
    LoaderFade::setAlpha(Loader, value);
}

void LevelView::fadeIn() { LoaderFade::start(*this, 1, 0, LoaderFade::kFadeSeconds); }
void LevelView::fadeOut() { LoaderFade::start(*this, 0, 1, LoaderFade::kFadeSeconds); }
// Starts from the overlay's present alpha rather than a fixed end, so a fade begun halfway doesn't
// jump.
void LevelView::fadeTo(float value) { LoaderFade::start(*this, LoaderFade::alpha(Loader), value, LoaderFade::kFadeToSeconds); }

} // namespace game
