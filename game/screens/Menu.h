#pragma once
// The main menu's controller. It starts the game's music and keeps one music object alive
// across scenes, applies and toggles the sound setting, leads into a new tournament (through
// the venue selection) or continues the saved one, slides the credits in and out, opens the
// maker's pages and the game services' leaderboards and achievements, and quits the game on
// the back key.

#include "game/screens/View.h"

#include <string>

namespace engine {
class AudioSource;
class Button;
class Canvas;
class GameObject;
class Text;
} // namespace engine

namespace game {

class ScreenManager;

class Menu : public View {
public:
    static constexpr float kCreditsHidden = -500; // the credits panel's y when out of sight
    static constexpr float kCreditsSlideSeconds = 0.5f;
    static constexpr float kCreditsDim = 0.5f;    // the overlay's alpha behind the credits
    // The sound control shows the sound as it is: the speaker with its waves while the game
    // plays sound, crossed out while it is muted.
    static constexpr const char* kSoundOnPicture = "GUI/boton_sonido_on";
    static constexpr const char* kSoundOffPicture = "GUI/boton_sonido_off";

    engine::Button* button_options = nullptr;
    engine::Canvas* canvas = nullptr;
    ScreenManager* screenManager = nullptr;
    engine::GameObject* Creditos = nullptr;
    engine::GameObject* Loader = nullptr;
    engine::Button* btFacebook = nullptr;
    engine::Button* btTwitter = nullptr;
    engine::AudioSource* musicaLoop = nullptr;
    // The continue panel's line about the saved game (who, where, which round).
    engine::Text* continueMessage = nullptr;

    void onPlay();
    void onContinue();
    // The continue panel's way to a fresh tournament instead: the venue selection drops the
    // saved game when it opens.
    void onNewTournament();
    // The continue panel's close control: back to the menu as it was.
    void hideContinue();
    void changeAudioSettings();
    void updateAudioSettings();
    void showCredits();
    void hideCredits();
    void changeCreditsAnchoredPosition(float positiony);
    void onBtFacebook();
    void onBtTwitter();
    void onBtRanking();
    void onBtLogros();
    void OnBtMoreGames();
    void gotoMenu_selectlocation();
    void gotoMenu_tournament();

    void changeLoaderAlpha(float value);
    void fadeInMenu();
    void fadeOutMenu();
    void fadeToMenu(float value);

    void onEnable() override;
    void update() override;
    const engine::OperationTable& operations() const override;

private:
    // Fades out and switches to `scene` through `operation` half a second later; refused,
    // with the menu left as it is, when the scene cannot be opened.
    void leaveThrough(const char* scene, const char* operation);
    void keepOneMusicObject();
    void describeSavedGame();
    void fadeLoader(float from, float to, float seconds);

    bool _leaving = false;
    int _loaderTween = 0;
    int _creditsTween = 0;
};

} // namespace game
