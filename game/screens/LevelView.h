#pragma once
// The venue selection screen ("menu_selectlocation"): a carousel of the five venues. The
// window shows a model of the court dressed in the venue's court texture; next and previous
// slide it out to one side while a second model, dressed for the neighbouring venue, slides
// in from the other. Under it, the venue's name and its stars. Select records the venue in
// the game context and the save data and moves on to the character selection; back (the
// control or the device's key) returns to the main menu. Opening the screen clears the
// saved game in memory.

#include "game/screens/SelectView.h"

namespace engine {
class GameObject;
class Text;
} // namespace engine

namespace game {

class LevelView : public SelectView {
public:
    static constexpr float kSlideDistance = 1.9f; // a model this far from the window's centre is out of sight
    static constexpr float kSlideSeconds = 0.2f;

    engine::Text* tournamentName = nullptr;
    engine::GameObject* escenario = nullptr;       // the court model in the window
    engine::GameObject* escenarioCambio = nullptr; // the one that slides in next
    engine::GameObject* Loader = nullptr;
    int level = 1;

    void onNext() override;
    void onPrevious() override;
    void onAnimationEnd() override;
    void onSelect() override;
    void onBack();

    int setLevel(int newLevel);
    void setLevelSkin(int a_level);
    void UpdateLevelView();
    void SetStars(int levelStars);

    void gotoMenu_selectplayer();
    void gotoMenu_main();
    void changeLoaderAlpha(float value);
    void fadeIn();
    void fadeOut();
    void fadeTo(float value);

    void awake() override;
    void start() override;
    void update() override;
    const engine::OperationTable& operations() const override;

private:
    // Select or back has begun leaving the screen: later presses of either are ignored, so
    // that a back press in the half second after select cannot send the player elsewhere.
    bool _leaving = false;
};

} // namespace game
