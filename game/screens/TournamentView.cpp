/*
 * Stages a tournament between matches: the player's finger faces the coming opponent or, once
 * there is a winner, a banner drops in and the winner's medallion moves onto it. start chooses
 * between showBeginning and showFinal from Global::tournament, then fills in skins, names, name
 * plates and the heading. Later steps run through tweens, invoke and sequences, and the method
 * names given to the first two are entries of the table in operations. onSelect leaves behind a
 * fade, for the next match or, after showFinal has set exitToMenu, for the main menu.
 */
#include "game/screens/TournamentView.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Binding.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/PortableMath.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Input.h"
#include "engine/render/Animation.h"
#include "engine/render/AnimationClip.h"
#include "engine/render/Animator.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/career/DataStore.h"
#include "game/career/SocialUtil.h"
#include "game/career/Tournament.h"
#include "game/match/Global.h"
#include "game/match/Participant.h"
#include "game/screens/LoaderFade.h"

#include <cmath>

namespace game {

// The strings passed to invoke and Binding::to further down, such as "mueveJugadorAWin" and
// "updateBannerTurn", are spelled exactly as here. Renaming a method means changing its entry and
// those strings together.
const engine::OperationTable& TournamentView::operations() const {
    static const engine::OperationTable table{
        engine::operation<&TournamentView::onSelect>("onSelect"),
        engine::operation<&TournamentView::onBtFacebook>("onBtFacebook"),
        engine::operation<&TournamentView::onBtTwitter>("onBtTwitter"),
        engine::operation<&TournamentView::showNext>("showNext"),
        engine::operation<&TournamentView::mueveJugadorAWin>("mueveJugadorAWin"),
        engine::operation<&TournamentView::mueveOponenteAWin>("mueveOponenteAWin"),
        engine::operation<&TournamentView::changeAlphaCuadroJugador>("changeAlphaCuadroJugador"),
        engine::operation<&TournamentView::changeAlphaCuadroOponente>("changeAlphaCuadroOponente"),
        engine::operation<&TournamentView::gotoGame>("gotoGame"),
        engine::operation<&TournamentView::gotoMenu_main>("gotoMenu_main"),
        engine::operation<&TournamentView::changeLoaderAlpha>("changeLoaderAlpha"),
        engine::operation<&TournamentView::fadeIn>("fadeIn"),
        engine::operation<&TournamentView::fadeOut>("fadeOut"),
        engine::operation<&TournamentView::fadeTo>("fadeTo"),
        engine::operation<&TournamentView::updateBannerTurn>("updateBannerTurn"),
    };
    return table;
}

namespace {
// Where the banner drops in from, and how its card starts turned away from the player.
constexpr float kBannerStartY = 500;
constexpr float kBannerStartTilt = 75; // degrees about x
// Where the winner's medallion lands on the banner, in the banner's units.
const glm::vec3 kMedalOnBanner(0, -60, 50);
constexpr float kButtonsStopY = -50;
constexpr float kButtonsStep = 5;

// Accepts null, so the callers can pass an object the layout may lack and test only the result.
engine::RectTransform* rectOf(engine::GameObject* o) { return o ? o->getComponent<engine::RectTransform>() : nullptr; }

// Gives a finger the skin of a participant. The mesh is looked up under the same object name for
// the player's figure and the opponents' alike. If the texture does not load, the figure keeps the
// one it has.
void dress(engine::Animation* figure, const Participant* who) {
    if (!figure || !who) return;
    engine::GameObject* body = figure->gameObject().findDeep("dedo_enemigo");
    auto* skin = body ? body->getComponent<engine::SkinnedMeshRenderer>() : nullptr;
    if (!skin) return;
    if (auto texture = figure->runtime().resources().load<engine::Texture>(who->skinName())) skin->material()->mainTexture = texture;
}

// The photo, name and flag of a name plate or a photo of the stack.
void showParticipant(engine::GameObject* card, const Participant* who) {
    if (!card || !who) return;
    auto& res = card->runtime().resources();
    // Photo, flag and name are looked up one by one, so a card that lacks one still gets the
    // others. A sprite that does not load leaves the picture already there.
    if (engine::GameObject* face = card->findDeep("Photo"))
        if (auto* img = face->getComponent<engine::Image>())
            if (auto sprite = res.load<engine::Sprite>("GUI/players/" + who->alias)) img->sprite = sprite;
    if (engine::GameObject* flag = card->findDeep("Flag"))
        if (auto* img = flag->getComponent<engine::Image>())
            if (auto sprite = res.load<engine::Sprite>("GUI/players/" + who->country)) img->sprite = sprite;
    if (engine::GameObject* name = card->findDeep("Name"))
        if (auto* t = name->getComponent<engine::Text>()) t->text = who->name;
}
} // namespace

void TournamentView::awake() {
    // The overlay hides the screen from the first frame until the opening fade.
    changeLoaderAlpha(1);
}

void TournamentView::start() {
    // Music that is already playing is left alone, so it does not start over when this screen
    // opens.
    if (engine::AudioSource* music = Global::musicaLoop.get(); music && !music->isPlaying()) music->play();
    if (Loading) Loading->gameObject().setActive(false);
    fadeIn();
    // From here on t is valid, also when the screen opens with no tournament under way.
    if (!Global::tournament) Global::tournament = std::make_shared<Tournament>(1);
    Tournament& t = *Global::tournament;
    // Opened on its own (a test, --scene), the screen has no user yet: the tournament's own.
    if (!Global::player1) Global::player1 = t.participants.empty() ? nullptr : t.participants[static_cast<std::size_t>(std::clamp(t.currentRound - 1, 0, static_cast<int>(t.participants.size()) - 1))];
    // A null winner means there are rounds left to play.
    if (Participant* winner = t.getWinner()) {
        showFinal(winner);
    } else {
        // What the screen stages is stored before the save below, so that a game stopped
        // from here on resumes at this round rather than replaying the match just won.
        DataStore::setSavedTournament(&t);
        t.setOpponentForThisRound();
        showBeginning();
    }
    dress(player, Global::player1);
    if (playerText && Global::player1) playerText->text = Global::player1->name;
    // A decided tournament reached without its last match (restored from the save data) has
    // no player2: the last opponent met stands for it.
    Participant* facing = Global::player2 ? Global::player2 : t.getLastOpponent();
    dress(opponent, facing);
    if (opponentText && facing) opponentText->text = facing->name;
    showParticipant(cuadroJugador, Global::player1);
    showParticipant(cuadroOponente, facing);
    // The heading comes last because it reads _winner, which showFinal sets.
    showHeading(t);
}

// Levels count from 1 and the names from 0: level 1 reads name 0. A level without a name leaves
// the layout's text in place.
void TournamentView::showHeading(const Tournament& t) {
    const int venue = t.level - 1;
    if (venueText && venue >= 0 && venue < static_cast<int>(Global::tournamentNames.size()))
        venueText->text = Global::tournamentNames[static_cast<std::size_t>(venue)];
    if (!roundText) return;
    // A decided tournament gets its result as the heading; the round line below is for one still
    // being played.
    if (_winner) {
        roundText->text = _winner->isUser ? "TOURNAMENT CHAMPION" : "KNOCKED OUT IN ROUND " + std::to_string(t.currentRound);
        return;
    }
    // The last three rounds earn the venue's stars: they carry the names players know.
    const int fromEnd = t.rounds - t.currentRound;
    // With 7 rounds, round 7 gives 0 and is the final, round 5 gives 2 and is the quarter-final,
    // and round 4 gives 3 and gets no name.
    const char* stage = fromEnd == 0 ? " - FINAL" : fromEnd == 1 ? " - SEMI-FINAL" : fromEnd == 2 ? " - QUARTER-FINAL" : "";
    roundText->text = "ROUND " + std::to_string(t.currentRound) + " OF " + std::to_string(t.rounds) + stage;
}

void TournamentView::update() {
    // Escape leaves at once, without the fade that onSelect plays first.
    if (runtime().input().getKeyUp(engine::Key::Escape)) gotoMenu_main();
}

void TournamentView::showBeginning() {
    createParticipantPhotos();
    if (auto* animator = gameObject().getComponent<engine::Animator>()) animator->setEnabled(true);
    // After a won match the beaten opponent is shown first; that staging starts the fingers.
    if (Global::tournament && Global::tournament->getLastOpponent()) showNext();
    else startSequence(animateFingers(), "animateFingers");
}

// Stacks a photo of each opponent still to come above the place of the one on the stage. Returns
// the clones it made, or an empty list when the tournament, the anchor or the opponent figure is
// missing.
std::vector<engine::GameObject*> TournamentView::createParticipantPhotos() {
    std::vector<engine::GameObject*> made;
    if (!Global::tournament || !anchor || !opponent) return made;
    const std::vector<Participant*> left = Global::tournament->getOpponentsLeft();
    const glm::vec3 b = opponent->transform().localPosition();
    const glm::vec3 templateScale = photo ? photo->transform().localScale() : glm::vec3(1);
    // The coming opponent (index 0) stands on the stage: no photo.
    for (int i = static_cast<int>(left.size()) - 1; i >= 1; --i) {
        engine::GameObject* clone = runtime().instantiate(kPhotoTemplate, &anchor->gameObject());
        // A failed copy ends the stacking; the photos made so far stay and are returned.
        if (!clone) break;
        clone->setActive(true);
        // The quaternion is written w first, so this is no rotation at all.
        clone->transform().setLocalRotation({1, 0, 0, 0});
        // Index 1 stands level with the opponent and each later one a pitch higher. With four
        // opponents left, the clones are made at 2, 1 and 0 pitches, the next to come last.
        clone->transform().setLocalPosition({b.x, b.y + kPhotoPitch * static_cast<float>(i - 1), b.z});
        clone->transform().setLocalScale(templateScale * kPhotoScale);
        showParticipant(clone, left[static_cast<std::size_t>(i)]);
        made.push_back(clone);
    }
    return made;
}

// The idle show of the two fingers: after six seconds the player's finger runs through its clips,
// and the opponent's begins 0.3 seconds later. Either figure may be missing without stopping the
// other.
engine::Sequence TournamentView::animateFingers() {
    co_await engine::waitSeconds(1);
    co_await engine::waitSeconds(5);
    if (player) {
        // crossFade starts this clip now; the queued ones follow in the order listed, each blended
        // in over 0.3 seconds, and end on "idle".
        player->crossFade("pegar jump");
        for (const char* clip : {"pegar jump", "pegar jump", "pegar jump", "hit_left", "hit_right", "lose", "pegar jump", "idle"})
            player->crossFadeQueued(clip, 0.3f);
    }
    co_await engine::waitSeconds(0.3);
    if (opponent) {
        opponent->crossFade("pegar jump");
        for (const char* clip : {"pegar jump", "pegar jump", "hit_right", "pegar jump", "pegar jump", "idle"})
            opponent->crossFadeQueued(clip, 0.3f);
    }
}

// Replays the result of the match just won, with the beaten opponent as the loser, before the
// coming one is faced. Without a last opponent the figure keeps its skin and text.
void TournamentView::showNext() {
    Participant* last = Global::tournament ? Global::tournament->getLastOpponent() : nullptr;
    if (last) {
        dress(lastOpponent, last);
        if (lastOpponentText) lastOpponentText->text = last->name;
    }
    if (auto* animator = gameObject().getComponent<engine::Animator>()) {
        animator->setEnabled(true);
        // This path sets both "Next" and, through animateFinal, "Win"; showFinal sets "Win" alone.
        animator->setBool("Next", true);
    }
    animateFinal(player, lastOpponent);
    startSequence(animateFingers(), "animateFingers");
}

// Plays victory on one figure and defeat on the other. Either may be null, and the order of the
// arguments decides who wins.
void TournamentView::animateFinal(engine::Animation* winnerFinger, engine::Animation* loserFinger) {
    if (auto* animator = gameObject().getComponent<engine::Animator>()) {
        animator->setEnabled(true);
        animator->setBool("Win", true);
    }
    if (winnerFinger) {
        winnerFinger->crossFade("pegar jump", 0.3f);
        winnerFinger->crossFadeQueued("wait", 0.5f);
    }
    if (loserFinger) {
        loserFinger->crossFade("lose", 0.3f);
        // A figure without this clip gives null. Ping-pong makes the head swing back and forth
        // instead of stopping at the end, and at a speed of 0.005 one second of the clip lasts
        // 200.
        if (auto* shake = loserFinger->state("shake_head")) {
            shake->wrapMode = engine::WrapMode::PingPong;
            shake->speed = 0.005f;
        }
        loserFinger->crossFadeQueued("shake_head", 0.1f);
    }
}

// Turns the screen into the result: the banner drops and tilts upright, then the winner's
// medallion joins it. Only a win by the user is counted, saved and reported.
void TournamentView::showFinal(Participant* winner) {
    _winner = winner;
    if (bannerText && bannerText->gameObject().parent()) bannerText->gameObject().parent()->setActive(false);
    if (buttonText) buttonText->text = "EXIT";
    // onSelect reads this and goes to the menu instead of another match.
    exitToMenu = true;

    if (winnerBanner) {
        engine::GameObject& banner = winnerBanner->gameObject();
        banner.setActive(true);
        // The layout's own height is where the drop ends, so it is read before the start height
        // overwrites it.
        const float placeY = winnerBanner->anchoredPosition.y;
        winnerBanner->anchoredPosition.y = kBannerStartY;
        banner.transform().setLocalRotation(engine::AnimationClip::eulerToQuaternion({kBannerStartTilt, 0, 0}));
        // The turn starts only after 1.2 seconds; without this call the banner would drop in at
        // full height until then.
        updateBannerTurn();
        engine::Tween drop = engine::Tween::value(kBannerStartY, placeY, 1);
        drop.delay = 0.5f;
        drop.ease = engine::Ease::EaseInOutBack;
        // The tween holds a Ref, not the bare pointer, so a step that runs after the rectangle is
        // gone finds null and does nothing.
        drop.onUpdateFn = [rect = engine::Ref<engine::RectTransform>(winnerBanner)](float y) {
            if (auto* r = rect.get()) r->anchoredPosition.y = y;
        };
        runtime().tweens().start(banner, std::move(drop));
        engine::Tween turn = engine::Tween::rotateTo(engine::AnimationClip::eulerToQuaternion({0, 0, 0}), 1);
        // The drop runs from 0.5 to 1.5 seconds and the turn from 1.2 to 2.2, so the banner begins
        // to tilt upright just before it lands.
        turn.delay = 1.2f;
        turn.ease = engine::Ease::EaseOutBack;
        turn.onUpdate = engine::Binding::to(*this, "updateBannerTurn");
        runtime().tweens().start(banner, std::move(turn));
    }

    if (winner && winner->isUser) {
        tweenFrame("changeAlphaCuadroJugador");
        // At 1.6 seconds the drop has ended, so the medallion heads for a banner that has stopped
        // falling.
        invoke("mueveJugadorAWin", 1.6f);
        animateFinal(player, opponent);
        if (bannerText) bannerText->text = "YOU WON!";
        // The win is counted before the save and the report, which both come after it so that they
        // can include it.
        DataStore::countTournamentWon();
        DataStore::resetSavedGame();
        DataStore::Save();
        SocialUtil::reportScoreTournaments(DataStore::torneosGanados);
    } else {
        tweenFrame("changeAlphaCuadroOponente");
        invoke("mueveOponenteAWin", 1.6f);
        animateFinal(opponent, player);
    }
}

// Fades a name plate from 1 to 0 between 1.5 and 2 seconds from now. op names the operation that
// receives the value, so it has to be one that takes a float.
void TournamentView::tweenFrame(const char* op) {
    engine::Tween fade = engine::Tween::value(1, 0, 0.5f);
    fade.delay = 1.5f;
    fade.onUpdate = engine::Binding::to(*this, op);
    runtime().tweens().start(gameObject(), std::move(fade));
}

// Sets the banner's height to that of a card tilted by its angle about x, the cosine: 75 degrees
// gives about 0.26 and 0 gives 1. The absolute value keeps it upright at larger angles, and the
// floor of 0.02 keeps the scale from reaching zero near 90.
void TournamentView::updateBannerTurn() {
    if (!winnerBanner) return;
    engine::Transform& t = winnerBanner->gameObject().transform();
    const glm::vec3 euler = engine::AnimationClip::quaternionToEuler(t.localRotation());
    const float height = std::max(0.02f, std::abs(engine::PortableMath::cos(glm::radians(euler.x))));
    t.setLocalScale({1, height, 1});
}

void TournamentView::mueveJugadorAWin() { moveToWin(DedoJugador, cuadroJugador); }
void TournamentView::mueveOponenteAWin() { moveToWin(DedoOponente, cuadroOponente); }

// Moves the winner's medallion from its place on the screen onto the banner and hides that side's
// name plate. The buttons and the hiding do not depend on the medallion: they happen even if the
// finger or the banner is missing.
void TournamentView::moveToWin(engine::GameObject* finger, engine::GameObject* frame) {
    showSocialButtons();
    if (finger && winnerBanner) {
        // Onto the banner where it stands on the screen now, then along to its place there.
        const glm::vec2 onScreen = engine::RectTransform::frameOf(*finger).origin;
        finger->setParent(&winnerBanner->gameObject(), false);
        if (auto* r = rectOf(finger)) {
            // Centred anchors and a zero position put the medallion at the banner's middle, which
            // gives the measurement below a known origin.
            r->anchorMin = r->anchorMax = {0.5f, 0.5f};
            r->anchoredPosition = {0, 0};
            finger->transform().setLocalPosition({0, 0, 0});
            const engine::RectTransform::Frame here = engine::RectTransform::frameOf(*finger);
            // Turns the distance on the screen into the banner's units: 120 to the right at a
            // scale of 2 becomes 60. The tiny lower bound prevents a division by zero when the
            // banner is scaled to nothing.
            const glm::vec2 start = (onScreen - here.origin) / glm::max(here.scale, glm::vec2(1e-4f));
            r->anchoredPosition = start;
            engine::Tween move = engine::Tween::value(0, 1, 1);
            move.ease = engine::Ease::EaseInOutBack;
            move.onUpdateFn = [rect = engine::Ref<engine::RectTransform>(r), start](float k) {
                // k runs from 0 to 1, but this ease swings a little beyond both ends, so the
                // medallion draws back first and overshoots before it settles. Only x and y of the
                // target are used.
                if (auto* rt = rect.get()) rt->anchoredPosition = start + (glm::vec2(kMedalOnBanner) - start) * k;
            };
            runtime().tweens().start(*finger, std::move(move));
        }
    }
    if (frame) frame->setActive(false);
}

// A missing plate, or one without a CanvasGroup, is left as it is.
void TournamentView::setFrameAlpha(engine::GameObject* frame, float value) {
    if (auto* g = frame ? frame->getComponent<engine::CanvasGroup>() : nullptr) g->alpha = value;
}

void TournamentView::changeAlphaCuadroJugador(float value) { setFrameAlpha(cuadroJugador, value); }
void TournamentView::changeAlphaCuadroOponente(float value) { setFrameAlpha(cuadroOponente, value); }

void TournamentView::showSocialButtons() {
    if (btFacebook) btFacebook->setActive(true);
    if (btTwitter) btTwitter->setActive(true);
    startSequence(moveOutButtons(), "moveOutButtons");
}

// Lowers both buttons by 5 on each physics step until the Twitter one is at -50 or below; from 0
// that takes ten steps. The other has no limit of its own and moves by the same amount, so the
// distance between them stays the same.
engine::Sequence TournamentView::moveOutButtons() {
    for (;;) {
        auto* twitter = rectOf(btTwitter);
        if (!twitter || twitter->anchoredPosition.y <= kButtonsStopY) co_return;
        twitter->anchoredPosition.y -= kButtonsStep;
        if (auto* facebook = rectOf(btFacebook)) facebook->anchoredPosition.y -= kButtonsStep;
        co_await engine::nextPhysicsStep();
    }
}

// The text is empty until showFinal has set a winner. The place comes from Global::level, with
// level 1 reading name 0.
std::string TournamentView::shareText() const {
    if (!_winner) return {};
    const int venue = Global::level - 1;
    const std::string place = venue >= 0 && venue < static_cast<int>(Global::tournamentNames.size())
                                  ? Global::tournamentNames[static_cast<std::size_t>(venue)]
                                  : std::string();
    return std::string("I ") + (_winner->isUser ? "won" : "lost") + " a tournament in " + place + ". Will you join me?";
}

void TournamentView::onBtFacebook() {
    if (!_winner) return;
    engine::Log::debug(shareText());
}

void TournamentView::onBtTwitter() { onBtFacebook(); }

void TournamentView::onSelect() {
    // The switch comes a while after the press; this keeps a second press in that time from
    // starting another fade and another switch.
    if (_leaving) return;
    _leaving = true;
    if (!exitToMenu) {
        // The menu's music ends only on the way to a match; on the way to the menu it is left
        // alone.
        if (engine::GameObject* music = runtime().find("MenuMusic")) runtime().destroy(*music);
        if (Loading) Loading->gameObject().setActive(true);
        fadeOut();
        // The delay gives the fade time to cover the screen before the scene changes.
        invoke("gotoGame", LoaderFade::kSwitchDelay);
    } else {
        fadeOut();
        invoke("gotoMenu_main", LoaderFade::kSwitchDelay);
    }
}

void TournamentView::gotoGame() { runtime().loadScene("game"); }

void TournamentView::gotoMenu_main() {
    runtime().loadScene("menu_main");
    // The load completes only at the end of the frame, so the tournament can still be stored after
    // asking for it.
    if (Global::tournament) {
        DataStore::setSavedTournament(Global::tournament.get());
        DataStore::Save();
    }
}

void TournamentView::changeLoaderAlpha(float value) { LoaderFade::setAlpha(Loader, value); }
// The values are the overlay's alpha, not the screen's: fading in takes the overlay from 1 to 0,
// fading out brings it back.
void TournamentView::fadeIn() { LoaderFade::start(*this, 1, 0, LoaderFade::kFadeSeconds); }
void TournamentView::fadeOut() { LoaderFade::start(*this, 0, 1, LoaderFade::kFadeSeconds); }
// Starts from the alpha the overlay has now, so a fade begun in the middle of another does not
// jump.
void TournamentView::fadeTo(float value) { LoaderFade::start(*this, LoaderFade::alpha(Loader), value, LoaderFade::kFadeToSeconds); }

} // namespace game
