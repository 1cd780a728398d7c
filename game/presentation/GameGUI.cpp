/*
 * Runs the match screen from loading to leaving: it waits for the venue, wakes the match objects,
 * then drives the score boards, banners, pause menu and end of the match. Tweens and invokes call
 * back into its methods by name. isPaused, _leaving and _playerWon decide which requests are still
 * obeyed. The time scale is stopped by a pause, slowed by the end's camera flight and put back to
 * 1 on the way out, which is checked first, then usually faded, then switched.
 */
#include "game/presentation/GameGUI.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/Sequence.h"
#include "engine/render/Animator.h"
#include "engine/render/ImageEffects.h"
#include "engine/render/MeshRenderer.h"
#include "engine/platform/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/TrailRenderer.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/PhysicsRaycaster.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/career/DataStore.h"
#include "game/career/SocialUtil.h"
#include "game/career/Tournament.h"
#include "game/match/Global.h"
#include "game/match/Participant.h"
#include "game/match/Referee.h"
#include "game/screens/LoaderFade.h"
#include "game/players/Opponent.h"
#include "game/players/Player.h"
#include "game/presentation/Audience.h"
#include "game/presentation/CameraEvents.h"
#include "game/presentation/Escenario.h"
#include "game/screens/ScreenManager.h"

#include <sstream>
#include <vector>

namespace game {

bool GameGUI::isShowingAdd = false;

const engine::OperationTable& GameGUI::operations() const {
    // The names by which invokes and tween bindings reach these methods. A string passed to
    // invoke, Binding::to or tweenValue has to match one here, so rename both together.
    static const engine::OperationTable table{
        engine::operation<&GameGUI::initAll>("initAll"),
        engine::operation<&GameGUI::HideState>("HideState"),
        engine::operation<&GameGUI::changeContinueButtonY>("changeContinueButtonY"),
        engine::operation<&GameGUI::changeExitButtonY>("changeExitButtonY"),
        engine::operation<&GameGUI::gotoMenu_main>("gotoMenu_main"),
        engine::operation<&GameGUI::gotoMenu_tournament>("gotoMenu_tournament"),
        engine::operation<&GameGUI::changeLoaderAlpha>("changeLoaderAlpha"),
        engine::operation<&GameGUI::changePauseMenuAlpha>("changePauseMenuAlpha"),
        engine::operation<&GameGUI::togglePause>("togglePause"),
        engine::operation<&GameGUI::onExit>("onExit"),
        engine::operation<&GameGUI::hideMenuPause>("hideMenuPause"),
        engine::operation<&GameGUI::stopTime>("stopTime"),
        engine::operation<&GameGUI::fadeIn>("fadeIn"),
        engine::operation<&GameGUI::fadeOut>("fadeOut"),
        engine::operation<&GameGUI::fadeTo>("fadeTo"),
        engine::operation<&GameGUI::winZoom>("winZoom"),
        engine::operation<&GameGUI::updateZoom>("updateZoom"),
        engine::operation<&GameGUI::startMusicaFade>("startMusicaFade"),
        engine::operation<&GameGUI::onContinueWin>("onContinueWin"),
        engine::operation<&GameGUI::onBtFacebook>("onBtFacebook"),
        engine::operation<&GameGUI::onBtTwitter>("onBtTwitter"),
        engine::operation<&GameGUI::setBloom>("setBloom"),
        engine::operation<&GameGUI::setSaturation>("setSaturation"),
    };
    return table;
}

namespace {
engine::Text* textIn(engine::GameObject* o) { return o ? o->getComponentInChildren<engine::Text>(true) : nullptr; }

engine::RectTransform* rectOf(engine::Component* c) {
    return c ? c->gameObject().getComponent<engine::RectTransform>() : nullptr;
}

// The dimming comes up quicker than the buttons slide in and goes as they leave.
constexpr float kPauseMenuFadeSeconds = 0.3f;

// An object without a CanvasGroup reads as fully transparent, so a fade can still be started from
// a defined value.
float groupAlpha(const engine::GameObject* o) {
    const auto* group = o ? o->getComponent<engine::CanvasGroup>() : nullptr;
    return group ? group->alpha : 0;
}

// Goes through the current runtime because it has no component to ask. Each step may come up
// empty, and the callers then change nothing.
engine::PhysicsRaycaster* mainRaycaster() {
    auto* rt = engine::Runtime::current();
    if (!rt) return nullptr;
    engine::Camera* cam = engine::Camera::main(*rt);
    return cam ? cam->gameObject().getComponent<engine::PhysicsRaycaster>() : nullptr;
}
} // namespace

void GameGUI::awake() {
    // Each match gates touches until its own camera opening has ended.
    CameraEvents::isGameStarted = false;
    runtime().loadSceneAdditive("field");
    // The loading picture covers the screen until initAll finds the venue and fades it away.
    changeLoaderAlpha(1);
    disableTouches();
    initAll();
}

// Runs in two stages: while the scenery is not published it only starts the waiting sequence, at
// most one at a time, and that sequence calls it again. The rest wakes the match.
void GameGUI::initAll() {
    if (!Escenario::goinstance) {
        // The retry counts real time: a pause asked for while the venue loads stops game
        // time, and the match must still come up (lifting that pause, below).
        if (!runtime().scheduler().isRunning(*this, "initAll")) startSequence(initAllWhenReady(), "initAll");
        return;
    }
    // Comes before fadeIn, because lifting the pause stops every tween on this object and would
    // cut the loader's fade short.
    if (isPaused) toggleMenuPause();
    fadeIn();
    Escenario::goinstance->setActive(true);
    for (engine::GameObject* o : {goPlayer, goBall, goMainCamera, goCanvas, goOpponent, goReferee})
        if (o) o->setActive(true);
    // Asked again after the main camera's object has been activated, since the raycaster sits on
    // that object and lifting a pause may have asked for touches.
    disableTouches();
    if (auto* music = Global::musicaLoop.get(); music && music->isPlaying()) startSequence(fadeOutMusic(), "fadeOutMusic");
    initGUI();
}

// Lowers the menu music by 0.01 a frame, so from full volume it takes about 100 frames, or 1.7 s
// at 60 frames a second. The source is looked up again after every wait because it may have gone
// meanwhile. Its volume returns to 1 once it has stopped, ready for the next time it plays.
engine::Sequence GameGUI::fadeOutMusic() {
    for (;;) {
        engine::AudioSource* music = Global::musicaLoop.get();
        if (!music) co_return;
        if (music->volume() <= 0) {
            music->stop();
            music->setVolume(1);
            if (referee) referee->Applausos();
            co_return;
        }
        music->setVolume(music->volume() - 0.01f);
        co_await engine::nextFrame();
    }
}

void GameGUI::initGUI() {
    auto& res = runtime().resources();
    // The small badge keeps its picture in a child called "Photo", whereas the big photo below is
    // itself the picture. Both show the name but find the sprite by the alias.
    auto badge = [&](engine::Image* photo, Participant* p) {
        if (!photo || !p) return;
        if (auto* t = textIn(&photo->gameObject())) t->text = p->name;
        if (engine::GameObject* child = photo->gameObject().findChild("Photo"))
            if (auto* img = child->getComponent<engine::Image>()) img->sprite = res.load<engine::Sprite>("GUI/players/" + p->alias);
    };
    badge(photo_player, Global::player1);
    badge(photo_opponent, Global::player2);
    auto big = [&](engine::Image* photo, Participant* p) {
        if (!photo || !p) return;
        if (auto* t = textIn(&photo->gameObject())) t->text = p->name;
        photo->sprite = res.load<engine::Sprite>("GUI/players/" + p->alias);
    };
    big(big_photo_player, Global::player1);
    big(big_photo_opponent, Global::player2);
    if (state) state->gameObject().setActive(false);
    // These are the places where the pause buttons rest when the menu is open. At 640, where both
    // start, they are out of sight, and toggleMenuPause slides them between the two.
    _continueButtonPosition = {0, 213};
    _exitButtonPosition = {0, 130};
    if (auto* r = rectOf(continueButton)) r->anchoredPosition = {0, 640};
    if (auto* r = rectOf(exit)) r->anchoredPosition = {0, 640};
}

void GameGUI::disableTouches() {
    if (auto* r = mainRaycaster()) {
        engine::Log::debug("DISABLE TOUCH");
        r->setEnabled(false);
    }
}

// A request, not an order: the raycaster stays as it is while isShowingAdd is true or before the
// camera's opening has ended. Lifting a pause during the opening therefore does not let touches
// through early.
void GameGUI::enableTouches() {
    if (auto* r = mainRaycaster()) {
        engine::Log::debug("ENABLE TOUCH");
        if (!isShowingAdd && CameraEvents::isGameStarted) r->setEnabled(true);
    }
}

void GameGUI::update() {
    auto& input = runtime().input();
    if (fingerTrail && GUICamera) {
        bool down = false;
        glm::vec2 p(0);
        if (!runtime().handheld() && input.getMouseButton(0)) {
            down = true;
            p = input.mousePosition();
        } else if (runtime().handheld() && input.touchCount() > 0) {
            down = true;
            p = input.touch(0).position;
        }
        // One unit in front of the interface camera (a perspective camera maps every screen
        // point at depth 0 onto itself), then the trail's own unit further.
        if (down) fingerTrail->transform().setPosition(GUICamera->screenToWorldPoint({p.x, p.y, 1}) + glm::vec3(0, 0, 1));
    }
    // The first press opens the pause menu; a press while it is open, or after the match is
    // decided, goes straight to the main menu without a fade. Once a way out is under way the key
    // does nothing.
    if (input.getKeyUp(engine::Key::Escape) && !_leaving) {
        if (isPaused || matchOver()) gotoMenu_main();
        else toggleMenuPause();
    }
}

// Waits before its first test, since initAll has only just found the scenery absent, and then
// looks again every half second.
engine::Sequence GameGUI::initAllWhenReady() {
    do co_await engine::waitRealSeconds(0.5);
    while (!Escenario::goinstance);
    initAll();
}

// Animates one number over the given seconds and hands each value to the method named op; then, if
// given, names a method to call at the end. The tween belongs to this object, so stopAll on it
// ends this one too.
void GameGUI::tweenValue(float from, float to, float seconds, const char* op, bool realTime, int ease, const char* then) {
    engine::Tween t = engine::Tween::value(from, to, seconds);
    // Once the buttons are out of sight the pause menu is put away (the finger trail returns).
    if (then) t.onComplete = engine::Binding::to(*this, then);
    t.realTime = realTime;
    t.ease = static_cast<engine::Ease>(ease);
    t.onUpdate = engine::Binding::to(*this, op);
    runtime().tweens().start(gameObject(), std::move(t));
}

// Opens or closes the pause menu. Its tweens run in real time, because opening sets the time scale
// to 0 and game time would leave the buttons standing still.
void GameGUI::toggleMenuPause() {
    auto* cr = rectOf(continueButton);
    auto* er = rectOf(exit);
    // Ends the slides and fades still running before new ones start, so that two tweens do not
    // write the same value when the menu is toggled again halfway.
    auto stopButtons = [&] {
        if (continueButton) runtime().tweens().stopAll(continueButton->gameObject());
        if (exit) runtime().tweens().stopAll(exit->gameObject());
        runtime().tweens().stopAll(gameObject());
        // A loader fade stopped half way would leave the overlay on screen, above the pause
        // menu, taking every touch: it lands where it was going.
        if (_loaderFading) {
            _loaderFading = false;
            changeLoaderAlpha(_loaderFadeTarget);
        }
    };
    const int back = static_cast<int>(engine::Ease::EaseOutBack);
    if (!isPaused) {
        disableTouches();
        runtime().setTimeScale(0);
        if (continueButton) continueButton->gameObject().setActive(true);
        if (exit) exit->gameObject().setActive(true);
        stopButtons();
        // Starts from where the button is now, so a reversal halfway does not jump: a button
        // caught at 400 on its way out comes back from 400 to 213. Without a RectTransform the
        // start is 640.
        tweenValue(cr ? cr->anchoredPosition.y : 640, _continueButtonPosition.y, 0.6f, "changeContinueButtonY", true, back);
        tweenValue(er ? er->anchoredPosition.y : 640, _exitButtonPosition.y, 0.6f, "changeExitButtonY", true, back);
        if (pauseMenu) {
            pauseMenu->setActive(true);
            tweenValue(groupAlpha(pauseMenu), 1, kPauseMenuFadeSeconds, "changePauseMenuAlpha", true, static_cast<int>(engine::Ease::EaseOutQuad));
        }
        if (fingerTrail) fingerTrail->setEnabled(false);
        isPaused = true;
    } else {
        enableTouches();
        runtime().setTimeScale(1);
        stopButtons();
        tweenValue(cr ? cr->anchoredPosition.y : 640, 640, 0.6f, "changeContinueButtonY", true, back);
        // Only this slide carries hideMenuPause: both slides last 0.6 s and the dimming 0.3 s, so
        // everything has finished when the objects are switched off.
        tweenValue(er ? er->anchoredPosition.y : 640, 640, 0.6f, "changeExitButtonY", true, back, "hideMenuPause");
        if (pauseMenu)
            tweenValue(groupAlpha(pauseMenu), 0, kPauseMenuFadeSeconds, "changePauseMenuAlpha", true, static_cast<int>(engine::Ease::EaseInQuad));
        isPaused = false;
    }
}

void GameGUI::togglePause() { toggleMenuPause(); }

void GameGUI::hideMenuPause() {
    if (continueButton) continueButton->gameObject().setActive(false);
    if (exit) exit->gameObject().setActive(false);
    if (pauseMenu) pauseMenu->setActive(false);
    if (fingerTrail) fingerTrail->setEnabled(true);
}

void GameGUI::changePauseMenuAlpha(float value) {
    if (auto* group = pauseMenu ? pauseMenu->getComponent<engine::CanvasGroup>() : nullptr) group->alpha = value;
}

void GameGUI::stopTime() { runtime().setTimeScale(0); }

void GameGUI::changeContinueButtonY(float newy) {
    if (auto* r = rectOf(continueButton)) r->anchoredPosition = {r->anchoredPosition.x, newy};
}

void GameGUI::changeExitButtonY(float newy) {
    if (auto* r = rectOf(exit)) r->anchoredPosition = {r->anchoredPosition.x, newy};
}

// Pops up a banner such as a call, growing it from nothing in 0.5 s, and books its removal after
// 1.5 s. The text object is inactive from initGUI until the first banner.
void GameGUI::ShowState(const std::string& a_state) {
    // The call that decides the match comes after win(): the end screen shows no banner.
    if (!state || matchOver()) return;
    state->gameObject().setActive(true);
    state->text = a_state;
    engine::Transform& t = state->transform();
    t.setLocalScale({1, 1, 1});
    engine::Tween grow = engine::Tween::scaleFrom({0, 0, 0}, {1, 1, 1}, 0.5f);
    grow.ease = engine::Ease::EaseOutBack;
    grow.realTime = true;
    // Set to zero now, so that the banner does not flash at full size before the tween's first
    // step.
    t.setLocalScale({0, 0, 0});
    runtime().tweens().start(state->gameObject(), std::move(grow));
    invoke("HideState", 1.5f);
}

// Shrinks the banner to zero scale but leaves its object active; win is what switches it off.
void GameGUI::HideState() {
    if (!state) return;
    engine::Tween shrink = engine::Tween::scaleTo({0, 0, 0}, 0.2f);
    shrink.ease = engine::Ease::EaseInBack;
    shrink.realTime = true;
    runtime().tweens().start(state->gameObject(), std::move(shrink));
}

void GameGUI::setScores(const std::string& score1, const std::string& score2) {
    auto set = [](engine::GameObject* board, const std::string& s) {
        if (!board) return;
        if (engine::GameObject* points = board->findChild("Points"))
            if (auto* t = points->getComponent<engine::Text>()) t->text = s;
    };
    set(score_player, score1);
    set(score_opponent, score2);
}

void GameGUI::setSetPoints(int score1, int score2) {
    setPlayerSets(1, score1);
    setPlayerSets(2, score2);
}

// Lights the first a_sets lamps and darkens the rest: with 1 set and 2 lamps, the first is on and
// the second off. The order is the one in which the images are found under "Points". The list is
// static only to reuse its storage, so it is emptied before each use.
void GameGUI::setPlayerSets(int a_player, int a_sets) {
    engine::GameObject* board = a_player == 1 ? score_player : score_opponent;
    if (!board) return;
    engine::GameObject* points = board->findChild("Points");
    if (!points) return;
    static std::vector<engine::Image*> lights;
    lights.clear();
    points->getComponentsInChildren(lights, true);
    auto& res = runtime().resources();
    auto on = res.load<engine::Sprite>("GUI/led_on");
    auto off = res.load<engine::Sprite>("GUI/led_off");
    for (std::size_t i = 0; i < lights.size(); ++i) lights[i]->sprite = static_cast<int>(i) < a_sets ? on : off;
}

// Ends the match for the given winner: clears the match controls, dresses the figure, records the
// result and starts the effects, the camera flight and the applause. A winner other than player1
// counts as the user's defeat.
void GameGUI::win(Participant* a_player) {
    if (state) state->gameObject().setActive(false);
    // Nothing to pause any more: the back key and the end screen's controls lead on.
    if (pauseButton) pauseButton->gameObject().setActive(false);
    // No serve follows, so no serve demonstration either.
    if (goPlayer)
        if (auto* player = goPlayer->getComponent<Player>()) player->finishTutorial();
    if (canvas)
        if (auto* animator = canvas->gameObject().getComponent<engine::Animator>()) {
            // The camera flight slows game time almost to a stop, so the end screen's animation
            // has to run on unscaled time.
            animator->updateMode = engine::AnimatorUpdateMode::UnscaledTime;
            animator->setBool("Won", true);
        }
    // The opponent's figure stands for the user from now on: it wears the user's skin.
    if (engine::GameObject* figure = runtime().find("Opponent"))
        if (auto* skin = figure->getComponentInChildren<engine::SkinnedMeshRenderer>(true))
            if (Global::player1) skin->material()->mainTexture = runtime().resources().load<engine::Texture>(Global::player1->skinName());
    _playerWon = a_player;
    Opponent* figure = goOpponent ? goOpponent->getComponent<Opponent>() : nullptr;
    if (a_player == Global::player1) {
        if (wins) wins->text = "You Win!";
        if (referee) referee->PlayYouWin();
        if (figure) figure->win();
        engine::Tween bloom = engine::Tween::value(1.5f, 0.5f, 1.5f);
        bloom.ease = engine::Ease::EaseOutBack;
        bloom.realTime = true;
        bloom.onUpdate = engine::Binding::to(*this, "setBloom");
        runtime().tweens().start(gameObject(), std::move(bloom));
        if (Global::tournament) Global::tournament->playRound(true);
        // The win is counted before saving and reporting, so both come after the total has gone
        // up.
        DataStore::countMatchWon();
        DataStore::Save();
        SocialUtil::reportScoreMatches(DataStore::partidosGanados);
        if (engine::AudioSource* music = Global::musicaLoop.get()) {
            music->setTime(63);
            // The music starts silent, and its fade is booked with the same 0.75 s delay as its
            // playback, so the volume rises from the moment it is heard.
            music->setVolume(0);
            invoke("startMusicaFade", 0.75f);
            music->playDelayed(0.75f);
        }
    } else {
        if (wins) wins->text = "You Lose";
        if (referee) referee->PlayYouLose();
        if (figure) figure->lose();
        engine::Tween saturation = engine::Tween::value(1, 0, 2);
        saturation.ease = engine::Ease::EaseOutBack;
        saturation.realTime = true;
        saturation.onUpdate = engine::Binding::to(*this, "setSaturation");
        runtime().tweens().start(gameObject(), std::move(saturation));
        if (Global::tournament) Global::tournament->playRound(false);
        DataStore::Save();
    }
    winZoom();
    if (auto* crowd = runtime().findObjectOfType<Audience>()) crowd->Applause();
}

// Flies the camera along a path to a spot before the opponent's figure, which stands for the user
// by now. Without a main camera or a figure there is no flight, and time is not slowed.
void GameGUI::winZoom() {
    engine::Camera* cam = engine::Camera::main(runtime());
    engine::GameObject* o = runtime().find("Opponent");
    engine::GameObject* path = runtime().findIncludingInactive("winpath");
    if (!cam || !o) return;
    const glm::vec3 c = cam->transform().position();
    const glm::vec3 op = o->transform().position();
    const glm::vec3 f(op.x, op.y + 0.6f, op.z);
    // A camera exactly at the focus has no direction to normalise, so the z axis stands in for it.
    const glm::vec3 towards = glm::length(c - f) > 0 ? glm::normalize(c - f) : glm::vec3(0, 0, 1);
    // The flight stops 2.4 units short of the focus, on the camera's side. With the figure at (0,
    // 0, 12) and the camera at (0, 0.6, 0), the direction is (0, 0, -1) and the end point becomes
    // (0, 0.25, 9.6).
    const glm::vec3 d = f + 2.4f * towards;
    // A copy of the designed path: its ends are where the camera is and where it stops.
    std::vector<glm::vec3> points;
    if (path)
        for (std::size_t i = 0; i < path->childCount(); ++i) points.push_back(path->child(i).transform().position());
    // Indices 0 and 3 are written next, so a missing or short path is filled up to four points
    // with the camera's own position.
    if (points.size() < 4) points.resize(4, c);
    points[0] = c;
    points[3] = {d.x, 0.25f, d.z};
    engine::Tween flight = engine::Tween::movePath(std::move(points), 2.5f);
    flight.ease = engine::Ease::EaseOutSine;
    flight.realTime = true;
    flight.onUpdate = engine::Binding::to(*this, "updateZoom");
    // updateZoom receives these with every step: the camera to turn and the fixed point, slightly
    // beside the figure, that it keeps looking at.
    flight.args.self = &cam->gameObject();
    flight.args.vector = {op.x + 0.2f, op.y + 0.6f, op.z};
    runtime().tweens().start(cam->gameObject(), std::move(flight));
}

// Called at each step of the flight to keep the camera aimed and to slow the game down. The flight
// itself runs in real time, so it does not slow with it.
void GameGUI::updateZoom(const engine::OpArgs& args) {
    if (args.self) args.self->transform().lookAt(args.vector);
    // Once the player is leaving (the time scale put back to 1) the flight no longer slows
    // the game: the fade out and the switch keep their timing.
    if (_leaving) return;
    // From 1, the scale drops by 0.02 a step and comes to rest at about 0.04 after 48 steps. It
    // stays above zero, so game time never quite stops here.
    if (runtime().timeScale() > 0.05f) runtime().setTimeScale(runtime().timeScale() - 0.02f);
}

void GameGUI::startMusicaFade() { startSequence(fadeMusicaIn(), "fadeMusicaIn"); }

// Raises the volume by 0.15 a frame, so from silence it is full on the seventh step. It ends early
// if the music has gone.
engine::Sequence GameGUI::fadeMusicaIn() {
    for (;;) {
        engine::AudioSource* music = Global::musicaLoop.get();
        if (!music || music->volume() >= 1) co_return;
        music->setVolume(music->volume() + 0.15f);
        co_await engine::nextFrame();
    }
}

// Leads to the tournament menu only if the winner is marked as the user; after a defeat, or a win
// without that mark, it takes onExit's way to the main menu.
void GameGUI::onContinueWin() {
    if (!_playerWon) return;
    if (!_playerWon->isUser) {
        onExit();
        return;
    }
    if (!canLeaveFor("menu_tournament")) return;
    _leaving = true;
    // The end's flight may have left time at a fraction of its speed, which would stretch the wait
    // before the switch.
    runtime().setTimeScale(1);
    fadeOut();
    invoke("gotoMenu_tournament", LoaderFade::kSwitchDelay);
}

std::string GameGUI::shareText() const {
    if (!_playerWon) return {};
    // Whether the user won, told by the winner being the user's side: the user's tournament
    // entrant is marked as the user, but a single match outside a tournament has no such mark,
    // and "I lost" after a win would be plainly wrong. In a tournament both read the same.
    return std::string("I ") + (_playerWon == Global::player1 ? "won" : "lost") + " against " +
           (Global::player2 ? Global::player2->name : "") + ". Will you join me?";
}

void GameGUI::onBtFacebook() {
    if (!matchOver()) return;
    engine::Log::debug("Share: " + shareText());
}

void GameGUI::onBtTwitter() { onBtFacebook(); }

void GameGUI::setBloom(float val) {
    if (auto* cam = engine::Camera::main(runtime()))
        if (auto* fx = cam->gameObject().getComponent<engine::ImageEffects>()) fx->bloom = val;
}

void GameGUI::setSaturation(float val) {
    if (auto* cam = engine::Camera::main(runtime()))
        if (auto* fx = cam->gameObject().getComponent<engine::ImageEffects>()) fx->saturation = val;
}

// The check comes before _leaving is set, because that flag silences the back key and application
// pauses, and nothing here clears it again.
void GameGUI::onExit() {
    if (!canLeaveFor("menu_main")) return;
    _leaving = true;
    runtime().setTimeScale(1);
    fadeOut();
    invoke("gotoMenu_main", LoaderFade::kSwitchDelay);
}

// Reached by name after onExit's fade, or directly from the back key, which is why leaveFor checks
// the way out again.
void GameGUI::gotoMenu_main() { leaveFor("menu_main"); }

void GameGUI::gotoMenu_tournament() { leaveFor("menu_tournament"); }

void GameGUI::leaveFor(const char* scene) {
    if (!canLeaveFor(scene)) return;
    // The end's camera flight slows time at each of its steps; left running, its last steps
    // (later in this frame) would carry the slow motion into the next scene.
    if (auto* cam = engine::Camera::main(runtime())) runtime().tweens().stopAll(cam->gameObject());
    // Through the scene switcher; a scene built without one still leaves at normal speed.
    if (screenManager) {
        screenManager->changeLevel(scene);
        return;
    }
    // A pause or the end's flight may have changed the time scale, so it is restored before the
    // scene is loaded.
    runtime().setTimeScale(1);
    runtime().loadScene(scene);
}

// The scene switcher decides when there is one; otherwise the runtime must know the scene, and a
// missing one is logged.
bool GameGUI::canLeaveFor(const char* scene) const {
    // Asked before the fade: a refused way out leaves the match (paused or over) as it was,
    // not frozen behind the loading picture.
    if (screenManager) return screenManager->canChangeLevel(scene);
    if (runtime().hasScene(scene)) return true;
    engine::Log::error(std::string("GameGUI: no scene \"") + scene + "\" to change to; staying on this screen");
    return false;
}

// Going to the background closes an open pause menu, and coming back opens a closed one unless the
// match is decided. Either way the player returns to a paused match.
void GameGUI::onApplicationPause(bool paused) {
    if (_leaving) return;
    if (paused && isPaused) toggleMenuPause();
    else if (!paused && !isPaused && !matchOver()) toggleMenuPause();
}

void GameGUI::changeLoaderAlpha(float value) { LoaderFade::setAlpha(Loader, value); }

// Notes where the fade is heading before it starts, so toggleMenuPause can finish it at once: a
// fade in cut off at 0.5 lands on 0 and uncovers the screen.
void GameGUI::fadeLoader(float from, float to, float seconds) {
    _loaderFadeTarget = to;
    _loaderFading = true;
    LoaderFade::start(*this, from, to, seconds);
}

void GameGUI::fadeIn() { fadeLoader(1, 0, LoaderFade::kFadeSeconds); }
void GameGUI::fadeOut() { fadeLoader(0, 1, LoaderFade::kFadeSeconds); }
// Starts from the loader's present alpha, unlike the two fades above, which begin at a fixed end.
void GameGUI::fadeTo(float value) { fadeLoader(LoaderFade::alpha(Loader), value, LoaderFade::kFadeToSeconds); }

} // namespace game
