/*
 * Runs the main menu: enabling it starts the music, fades the overlay away and applies the sound
 * setting, after which the buttons call the handlers by name. Play either opens the continue
 * panel, when a saved game exists, or leaves at once for the venue selection. Every change of
 * scene goes through leaveThrough, which starts the fade and schedules a goto operation by its
 * string name. Overlay fades and credits slides each keep one tween id, so a new one stops its
 * predecessor.
 */
#include "game/screens/Menu.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Binding.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Application.h"
#include "engine/platform/Input.h"
#include "engine/render/Animator.h"
#include "engine/render/Sprite.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/career/DataStore.h"
#include "game/career/OrvoScores.h"
#include "game/career/Tournament.h"
#include "game/match/Global.h"
#include "game/match/Participant.h"
#include "game/screens/LoaderFade.h"
#include "game/screens/MakerPages.h"
#include "game/screens/ScreenManager.h"
#include "game/screens/ServicesScreen.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace game {

const engine::OperationTable& Menu::operations() const {
    // Built once, on the first call, and shared by every instance. The strings are what invoke and
    // Binding::to look up, so a name changed here must change at those calls too.
    static const engine::OperationTable table{
        engine::operation<&Menu::onPlay>("onPlay"),
        engine::operation<&Menu::onContinue>("onContinue"),
        engine::operation<&Menu::onNewTournament>("onNewTournament"),
        engine::operation<&Menu::hideContinue>("hideContinue"),
        engine::operation<&Menu::changeAudioSettings>("changeAudioSettings"),
        engine::operation<&Menu::updateAudioSettings>("updateAudioSettings"),
        engine::operation<&Menu::showCredits>("showCredits"),
        engine::operation<&Menu::hideCredits>("hideCredits"),
        engine::operation<&Menu::changeCreditsAnchoredPosition>("changeCreditsAnchoredPosition"),
        engine::operation<&Menu::onBtFacebook>("onBtFacebook"),
        engine::operation<&Menu::onBtTwitter>("onBtTwitter"),
        engine::operation<&Menu::onBtRanking>("onBtRanking"),
        engine::operation<&Menu::onBtLogros>("onBtLogros"),
        engine::operation<&Menu::OnBtMoreGames>("OnBtMoreGames"),
        engine::operation<&Menu::gotoMenu_selectlocation>("gotoMenu_selectlocation"),
        engine::operation<&Menu::gotoMenu_tournament>("gotoMenu_tournament"),
        engine::operation<&Menu::changeLoaderAlpha>("changeLoaderAlpha"),
        engine::operation<&Menu::fadeInMenu>("fadeInMenu"),
        engine::operation<&Menu::fadeOutMenu>("fadeOutMenu"),
        engine::operation<&Menu::fadeToMenu>("fadeToMenu"),
    };
    return table;
}

void Menu::onEnable() {
    // The flag is cleared only here, so a menu that is enabled again accepts presses once more.
    _leaving = false;
    Global::ensureInitialised();
    // The first music source to be registered stays the global one; a later menu's own source is
    // taken only when that reference has become empty.
    if (!Global::musicaLoop) Global::musicaLoop = musicaLoop;
    if (engine::AudioSource* music = Global::musicaLoop.get()) {
        if (!music->isPlaying()) music->play();
        // A match left while its opening faded the music out would leave it quiet here.
        music->setVolume(1);
    }
    fadeInMenu();
    keepOneMusicObject();
    updateAudioSettings();
}

void Menu::keepOneMusicObject() {
    std::vector<engine::GameObject*> tagged;
    runtime().findAllWithTag("Music", tagged);
    // Listed with the objects already kept across loads first: the music object that has
    // survived a visit is the one that stays (its source is the one playing), and the one a
    // later visit to the menu brings is the second.
    const auto& open = runtime().scenes();
    auto inOpenScene = [&](const engine::GameObject* o) {
        return std::any_of(open.begin(), open.end(), [&](const auto& s) { return s.get() == o->scene(); });
    };
    // On a first visit the list holds just the menu's own object, which is kept. On a return visit
    // it holds the survivor, which belongs to no open scene and so moves to the front, and the new
    // copy, which lands at index 1 and is destroyed. Swapping the two would cut off the music that
    // is playing.
    std::stable_partition(tagged.begin(), tagged.end(), [&](const engine::GameObject* o) { return !inOpenScene(o); });
    if (tagged.size() >= 2) runtime().destroy(*tagged[1]);
    if (!tagged.empty()) runtime().keepAcrossLoads(*tagged[0]);
}

void Menu::update() {
    if (!runtime().input().getKeyUp(engine::Key::Escape)) return;
    // The game services' screens take the back key for themselves: it closes them.
    if (ServicesScreen::takesBackKey(runtime())) return;
    engine::Application::quit();
}

void Menu::updateAudioSettings() {
    const bool muted = DataStore::isMuted();
    // Muting sets the master volume to 0 and leaves the sources playing, so unmuting brings the
    // music back without restarting it.
    runtime().audio().setMasterVolume(muted ? 0.0f : 1.0f);
    if (!button_options) return;
    if (auto* image = button_options->gameObject().getComponentInChildren<engine::Image>(true))
        image->sprite = runtime().resources().load<engine::Sprite>(muted ? kSoundOffPicture : kSoundOnPicture);
}

void Menu::changeAudioSettings() {
    // The stored setting is the single source of truth: it is flipped and saved first, then
    // updateAudioSettings reads it back for the volume and the picture.
    DataStore::setMuted(!DataStore::isMuted());
    DataStore::Save();
    updateAudioSettings();
}

void Menu::onPlay() {
    if (DataStore::isSaved()) {
        // The message is written before the trigger fires, so the panel opens with its text in
        // place. Nothing leaves the menu yet; that waits for onContinue or onNewTournament.
        describeSavedGame();
        if (auto* animator = canvas ? canvas->gameObject().getComponent<engine::Animator>() : nullptr)
            animator->setTrigger("Continue");
        return;
    }
    leaveThrough("menu_selectlocation", "gotoMenu_selectlocation");
}

void Menu::describeSavedGame() {
    if (!continueMessage) return;
    const Participant* player = DataStore::getSavedPlayer();
    const int level = DataStore::getSavedLevel();
    const auto tournament = DataStore::getSavedTournament();
    // Levels count from 1 while the names are indexed from 0, so level 3 reads tournamentNames[2].
    // Level 0 or one beyond the list gets the general sentence instead of an index out of range.
    if (!player || level < 1 || level > static_cast<int>(Global::tournamentNames.size())) {
        continueMessage->text = "Your tournament is waiting for you.";
        return;
    }
    // Without a stored tournament the line reads as match 1 of 7.
    const int round = tournament ? tournament->currentRound : 1;
    const int rounds = tournament ? tournament->rounds : 7;
    std::string line = "Your tournament in " + Global::tournamentNames[static_cast<std::size_t>(level - 1)] + " is waiting.\n" + player->name;
    // With currentRound 3 of 7 this adds ", match 3 of 7". Once the round has passed the last one,
    // say 8 of 7, the ending is left off.
    if (round <= rounds) line += ", match " + std::to_string(round) + " of " + std::to_string(rounds);
    continueMessage->text = std::move(line);
}

void Menu::onContinue() {
    Participant* player = DataStore::getSavedPlayer();
    const int level = DataStore::getSavedLevel();
    if (!player || level < 1 || level > static_cast<int>(Global::levels.size())) {
        // A saved game without a player or a venue cannot be continued; the player starts a
        // fresh tournament rather than one with nobody on the user's side.
        engine::Log::warning("Menu: the saved game has no player or venue; starting a new tournament");
        onNewTournament();
        return;
    }
    // leaveThrough repeats these checks, but they must also come before the globals are written: a
    // refused or repeated press would otherwise replace the current player, tournament and level
    // while the menu stays open.
    if (_leaving || (screenManager && !screenManager->canChangeLevel("menu_tournament"))) return;
    Global::player1 = player;
    Global::tournament = DataStore::getSavedTournament();
    Global::level = level;
    // The constructor draws the participants.
    if (!Global::tournament) Global::tournament = std::make_shared<Tournament>(level);
    leaveThrough("menu_tournament", "gotoMenu_tournament");
}

void Menu::onNewTournament() { leaveThrough("menu_selectlocation", "gotoMenu_selectlocation"); }

void Menu::hideContinue() {
    if (auto* animator = canvas ? canvas->gameObject().getComponent<engine::Animator>() : nullptr)
        animator->setTrigger("Hide");
}

void Menu::leaveThrough(const char* scene, const char* operation) {
    // One way out at a time: a second tap in the same moment (Continue, then New tournament)
    // must not queue a second change of scene behind the first.
    if (_leaving) return;
    // Asked before the flag is set and the fade starts, so a refusal leaves the screen visible and
    // its buttons working.
    if (screenManager && !screenManager->canChangeLevel(scene)) return;
    _leaving = true;
    fadeOutMenu();
    // The switch comes 0.5 s after the press and the fade takes 0.4 s, so the overlay is opaque by
    // then. Lengthening the fade beyond the delay would show the change of scene.
    invoke(operation, LoaderFade::kSwitchDelay);
}

void Menu::gotoMenu_selectlocation() {
    if (screenManager) screenManager->changeLevel("menu_selectlocation");
}

void Menu::gotoMenu_tournament() {
    if (screenManager) screenManager->changeLevel("menu_tournament");
}

void Menu::showCredits() {
    fadeToMenu(kCreditsDim);
    // Show and hide share one id, so whichever starts last stops the other and only one tween
    // writes the panel's y.
    if (_creditsTween) runtime().tweens().stop(_creditsTween);
    engine::Tween t = engine::Tween::value(kCreditsHidden, 0, kCreditsSlideSeconds);
    // This ease runs a little past its end value and returns, so the panel rises from -500 to
    // slightly above 0 and then settles on 0.
    t.ease = engine::Ease::EaseOutBack;
    t.onUpdate = engine::Binding::to(*this, "changeCreditsAnchoredPosition");
    _creditsTween = runtime().tweens().start(gameObject(), std::move(t));
}

void Menu::hideCredits() {
    fadeToMenu(0);
    if (_creditsTween) runtime().tweens().stop(_creditsTween);
    engine::Tween t = engine::Tween::value(0, kCreditsHidden, kCreditsSlideSeconds);
    // The mirror of the opening: the value first goes slightly above 0, then falls to -500, where
    // the panel is switched off.
    t.ease = engine::Ease::EaseInBack;
    t.onUpdate = engine::Binding::to(*this, "changeCreditsAnchoredPosition");
    _creditsTween = runtime().tweens().start(gameObject(), std::move(t));
}

void Menu::changeCreditsAnchoredPosition(float positiony) {
    if (!Creditos) return;
    // The comparison is strict, so the panel is active at -499 and inactive at exactly -500. The
    // hiding slide therefore needs no completion callback to deactivate it.
    Creditos->setActive(positiony > kCreditsHidden);
    if (auto* r = Creditos->getComponent<engine::RectTransform>()) r->anchoredPosition.y = positiony;
}

void Menu::onBtFacebook() { engine::Application::openURL(MakerPages::facebook); }
void Menu::onBtTwitter() { engine::Application::openURL(MakerPages::twitter); }
void Menu::OnBtMoreGames() { engine::Application::openURL(MakerPages::moreGames); }

void Menu::onBtRanking() {
    // The scores object may be absent, in which case the press does nothing; onBtLogros follows
    // the same rule.
    if (Global::mScores) Global::mScores->showRanking();
}

void Menu::onBtLogros() {
    if (Global::mScores) Global::mScores->showAchievements();
}

void Menu::changeLoaderAlpha(float value) {
    char line[64];
    // The fixed text and the longest %g output fit well within 64 characters, and snprintf would
    // cut a longer line rather than overrun the buffer.
    std::snprintf(line, sizeof line, "changeLoaderAlpha -> %g", static_cast<double>(value));
    engine::Log::debug(line);
    LoaderFade::setAlpha(Loader, value);
}

void Menu::fadeLoader(float from, float to, float seconds) {
    // A new fade replaces one under way, so two never fight over the overlay.
    if (_loaderTween) runtime().tweens().stop(_loaderTween);
    _loaderTween = LoaderFade::start(*this, from, to, seconds);
}

// Opening and leaving use fixed end points: 1 to 0 reveals the menu, 0 to 1 covers it.
void Menu::fadeInMenu() { fadeLoader(1, 0, LoaderFade::kFadeSeconds); }
void Menu::fadeOutMenu() { fadeLoader(0, 1, LoaderFade::kFadeSeconds); }
// Starting from the present alpha avoids a jump when an earlier fade is interrupted: showing the
// credits while the overlay is at 0.3 goes from 0.3 to 0.5.
void Menu::fadeToMenu(float value) { fadeLoader(LoaderFade::alpha(Loader), value, LoaderFade::kFadeToSeconds); }

} // namespace game
