/*
 * Lets the user step through the roster and turns the chosen entry into the current player and a
 * new tournament. A step changes the index at once and slides the finger out; when that tween
 * completes, onAnimationEnd swaps skin, flag and name out at the side and slides the finger back
 * in. Select and back share one flag, so whichever comes first decides the next scene, reached by
 * a delayed call once the overlay has faded in.
 */
#include "game/screens/PlayerView.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Input.h"
#include "engine/render/Animation.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/career/DataStore.h"
#include "game/career/SocialUtil.h"
#include "game/career/Tournament.h"
#include "game/match/Global.h"
#include "game/match/Participant.h"
#include "game/screens/LoaderFade.h"

#include <memory>

namespace game {

const engine::OperationTable& PlayerView::operations() const {
    // Holds the names used by invoke, by the tween's completion binding and by the overlay fade;
    // each string must match those uses.
    static const engine::OperationTable table{
        engine::operation<&PlayerView::Next>("Next"),
        engine::operation<&PlayerView::Previous>("Previous"),
        engine::operation<&PlayerView::Select>("Select"),
        engine::operation<&PlayerView::onBack>("onBack"),
        engine::operation<&PlayerView::onAnimationEnd>("onAnimationEnd"),
        engine::operation<&PlayerView::gotoMenu_selectlocation>("gotoMenu_selectlocation"),
        engine::operation<&PlayerView::gotoMenu_tournament>("gotoMenu_tournament"),
        engine::operation<&PlayerView::changeLoaderAlpha>("changeLoaderAlpha"),
        engine::operation<&PlayerView::fadeIn>("fadeIn"),
        engine::operation<&PlayerView::fadeOut>("fadeOut"),
        engine::operation<&PlayerView::fadeTo>("fadeTo"),
    };
    return table;
}

void PlayerView::awake() {
    // The roster, and the save data the choice is stored in.
    Global::ensureInitialised();
}

void PlayerView::start() {
    if (auto* music = Global::musicaLoop.get(); music && !music->isPlaying()) music->play();
    fadeIn();
    fitViewport();
    // The first character is shown directly, without a slide.
    setPlayerSkin(player);
    setName(player);
    if (finger) {
        // Must be recorded before any slide moves the finger: both slides work out their x from
        // it, and the slide in ends there.
        initialPosition = finger->transform().position();
        if (auto* anim = finger->getComponentInChildren<engine::Animation>(true)) anim->play("idle");
    }
}

void PlayerView::update() {
    if (runtime().input().getKeyUp(engine::Key::Escape)) onBack();
}

void PlayerView::setPlayerSkin(int a_participantId) {
    // The id has to be a valid roster index, since the result is used directly. SetPlayer's
    // wrapping keeps the player field within that range.
    const Participant* p = Global::getParticipant(a_participantId);
    auto& resources = runtime().resources();
    if (engine::GameObject* body = finger ? finger->findDeep("dedo_enemigo") : nullptr)
        if (auto* r = body->getComponent<engine::MeshRenderer>(); r && r->sharedMaterial)
            r->sharedMaterial->mainTexture = resources.load<engine::Texture>(p->skinName());
    if (flag) flag->sprite = resources.load<engine::Sprite>("GUI/players/" + p->country);
}

void PlayerView::setName(int newPlayer) {
    if (playerName) playerName->text = Global::getParticipant(newPlayer)->name;
}

void PlayerView::onNext() { player = SetPlayer(player + 1); }

void PlayerView::onPrevious() { player = SetPlayer(player - 1); }

int PlayerView::SetPlayer(int newPlayer) {
    const int count = static_cast<int>(Global::participants().size());
    // The direction comes from the unwrapped index: next from the last entry still moves on.
    dir = newPlayer < player ? -1 : 1;
    if (finger) moveFingerTo(initialPosition.x + static_cast<float>(dir), kSlideOutSeconds, true);
    // With 26 entries, next from 25 gives 26 and wraps to 0, and previous from 0 gives -1 and
    // wraps to 25. The index changes before the slide ends, so two quick presses from 3 finish by
    // showing character 5.
    player = newPlayer >= count ? 0 : newPlayer < 0 ? count - 1 : newPlayer;
    if (!finger) onAnimationEnd(); // nothing to slide: the new character shows at once
    return player;
}

void PlayerView::onAnimationEnd() {
    SelectView::onAnimationEnd();
    setPlayerSkin(player);
    setName(player);
    if (!finger) return;
    // In from the other side: an absolute place, the window being centred on the model.
    engine::Transform& t = finger->transform();
    const glm::vec3 at = t.position();
    // After next, dir is 1: the finger left towards +1, so it is put at -1 and travels on in the
    // same direction to its starting x. After previous the signs are reversed.
    t.setPosition({static_cast<float>(-dir), at.y, at.z});
    moveFingerTo(initialPosition.x, kSlideInSeconds, false);
}

void PlayerView::moveFingerTo(float x, float seconds, bool thenSlideIn) {
    // A slide out may start while the last slide in is still under way; it takes over.
    runtime().tweens().stopAll(*finger);
    // Y and z are taken from where the finger is now, so the tween changes only x.
    const glm::vec3 at = finger->transform().position();
    engine::Tween move = engine::Tween::moveTo({x, at.y, at.z}, seconds);
    move.ease = engine::Ease::EaseInOutSine;
    // Only the slide out asks for the callback. Asking for it on the slide in as well would make
    // onAnimationEnd start itself again without end.
    if (thenSlideIn) move.onComplete = engine::Binding::to(*this, "onAnimationEnd");
    runtime().tweens().start(*finger, std::move(move));
}

void PlayerView::onSelect() {
    if (alreadyPressed) return;
    Global::player1 = Global::getParticipant(player);
    // First: the new tournament puts the saved player into its user slot.
    DataStore::setSavedPlayer(player);
    Global::tournament = std::make_shared<Tournament>(Global::level);
    DataStore::setSavedTournament(Global::tournament.get());
    // Marked before the count, so that the present choice is included: with 25 of 26 characters
    // already played, choosing the last one makes the check succeed. The loop stops at the first
    // character not yet played.
    DataStore::markAsPlayed(player);
    bool everyone = true;
    for (int i = 0; i < static_cast<int>(Global::participants().size()) && everyone; ++i) everyone = DataStore::hasPlayedWith(i);
    if (everyone) SocialUtil::reportChameleon();
    alreadyPressed = true;
    fadeOut();
    // The 0.5 s delay outlasts the 0.4 s fade, so the scene changes behind an opaque overlay.
    invoke("gotoMenu_tournament", LoaderFade::kSwitchDelay);
}

void PlayerView::onBack() {
    if (alreadyPressed) return;
    fadeOut();
    invoke("gotoMenu_selectlocation", LoaderFade::kSwitchDelay);
    alreadyPressed = true;
}

void PlayerView::gotoMenu_selectlocation() { changeScene("menu_selectlocation"); }

void PlayerView::gotoMenu_tournament() { changeScene("menu_tournament"); }

void PlayerView::changeLoaderAlpha(float value) {
    logLoaderAlpha(value);
    LoaderFade::setAlpha(Loader, value);
}

void PlayerView::fadeIn() { LoaderFade::start(*this, 1, 0, LoaderFade::kFadeSeconds); }
void PlayerView::fadeOut() { LoaderFade::start(*this, 0, 1, LoaderFade::kFadeSeconds); }
// Continues from the overlay's present alpha, whereas fadeIn and fadeOut start from fixed values.
void PlayerView::fadeTo(float value) { LoaderFade::start(*this, LoaderFade::alpha(Loader), value, LoaderFade::kFadeToSeconds); }

} // namespace game
