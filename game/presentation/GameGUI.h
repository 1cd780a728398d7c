#pragma once
// The match screen's controller. It brings the match up behind the loader overlay (loads
// the venue scenery, waits for it, switches the match's objects on, fills in the badges),
// owns the screen furniture the referee drives (score boards, set lights, the call banner),
// gates the user's touches, draws the finger trail, runs the pause menu and the way out, and
// reacts to the application going to the background. The match's end (win and after) is
// the end sequence.

#include "engine/core/Component.h"
#include "game/screens/View.h"

#include <glm/vec2.hpp>

#include <string>

namespace engine {
class Animator;
class Button;
class Camera;
class Canvas;
class GameObject;
class Image;
class Text;
class TrailRenderer;
} // namespace engine

namespace game {

class Participant;
class Referee;
class ScreenManager;

class GameGUI : public View {
public:
    engine::Canvas* canvas = nullptr;
    engine::Image* photo_player = nullptr;
    engine::Image* photo_opponent = nullptr;
    engine::Image* big_photo_player = nullptr;
    engine::Image* big_photo_opponent = nullptr;
    engine::Text* wins = nullptr;
    engine::Button* continueWin = nullptr;
    engine::Text* state = nullptr;
    engine::Button* continueButton = nullptr;
    engine::Button* exit = nullptr;
    engine::TrailRenderer* fingerTrail = nullptr;
    engine::Camera* GUICamera = nullptr;
    ScreenManager* screenManager = nullptr;
    engine::GameObject* score_player = nullptr;
    engine::GameObject* score_opponent = nullptr;
    Participant* _playerWon = nullptr;
    glm::vec2 _continueButtonPosition{0};
    glm::vec2 _exitButtonPosition{0};
    bool isPaused = false;
    engine::GameObject* Loader = nullptr;
    Referee* referee = nullptr;
    static bool isShowingAdd;
    engine::GameObject* goPlayer = nullptr;
    engine::GameObject* goBall = nullptr;
    engine::GameObject* goMainCamera = nullptr;
    engine::GameObject* goCanvas = nullptr;
    engine::GameObject* goOpponent = nullptr;
    engine::GameObject* goReferee = nullptr;
    // The pause control, put away on the end screen; the pause menu's dimmed backdrop and
    // title (with a canvas group), faded in and out with the buttons' slide.
    engine::Button* pauseButton = nullptr;
    engine::GameObject* pauseMenu = nullptr;

    void ShowState(const std::string& a_state);
    void HideState();
    void setScores(const std::string& score1, const std::string& score2);
    void setSetPoints(int score1, int score2);
    void setPlayerSets(int a_player, int a_sets);
    void win(Participant* a_player);
    static void enableTouches();
    static void disableTouches();

    void initAll();
    void initGUI();
    void togglePause();
    void toggleMenuPause();
    void hideMenuPause();
    void stopTime();
    void onExit();
    void gotoMenu_main();
    void gotoMenu_tournament();
    void changeContinueButtonY(float newy);
    void changeExitButtonY(float newy);
    void changeLoaderAlpha(float value);
    void changePauseMenuAlpha(float value);
    void fadeIn();
    void fadeOut();
    void fadeTo(float value);

    // The end sequence.
    void winZoom();
    void updateZoom(const engine::OpArgs& args);
    void startMusicaFade();
    void onContinueWin();
    void onBtFacebook();
    void onBtTwitter();
    void setBloom(float val);
    void setSaturation(float val);
    // The share text of the decided match ("I won against ... Will you join me?"); empty
    // before the end.
    std::string shareText() const;

    bool matchOver() const { return _playerWon != nullptr; }

    void awake() override;
    void update() override;
    void onApplicationPause(bool paused) override;
    const engine::OperationTable& operations() const override;

private:
    void leaveFor(const char* scene);
    bool canLeaveFor(const char* scene) const;
    engine::Sequence fadeOutMusic();
    engine::Sequence fadeMusicaIn();
    engine::Sequence initAllWhenReady();
    void tweenValue(float from, float to, float seconds, const char* operation, bool realTime, int ease, const char* then = nullptr);
    void fadeLoader(float from, float to, float seconds);
    bool _loaderFading = false;   // a loader fade began since the last pause (it may have ended)
    // Exit or a way on was taken: the loader is coming down and the scene switch is due, so
    // nothing may open the pause menu (it would stop the time the switch waits for).
    bool _leaving = false;
    float _loaderFadeTarget = 0;
};

} // namespace game
