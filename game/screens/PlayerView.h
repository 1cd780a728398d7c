#pragma once
// The character selection screen ("menu_selectplayer"): a carousel of the 26 characters.
// The window shows one finger in the character's skin, with the name and country flag
// below; next and previous slide the finger out to one side, switch it to the neighbour
// and slide it back in from the other side. Select makes the character the user's, starts
// a tournament at the venue chosen before, stores both in the save data and moves on to the
// tournament screen; back (the control or the device's key) returns to the venue selection.
// The first select or back is final.

#include "game/screens/SelectView.h"

#include <glm/vec3.hpp>

namespace engine {
class GameObject;
class Image;
class Text;
} // namespace engine

namespace game {

class PlayerView : public SelectView {
public:
    static constexpr float kSlideOutSeconds = 0.4f;
    static constexpr float kSlideInSeconds = 0.68f;

    engine::GameObject* finger = nullptr; // the model; its "dedo_enemigo" wears the skin
    engine::Image* flag = nullptr;
    engine::Text* playerName = nullptr;
    int player = 0;
    int dir = 1; // the last move: 1 towards higher roster indices, -1 towards lower
    glm::vec3 initialPosition{0};
    bool alreadyPressed = false;
    engine::GameObject* Loader = nullptr;

    void onNext() override;
    void onPrevious() override;
    void onAnimationEnd() override;
    void onSelect() override;
    void onBack();

    int SetPlayer(int newPlayer);
    void setPlayerSkin(int a_participantId);
    void setName(int newPlayer);

    void gotoMenu_selectlocation();
    void gotoMenu_tournament();
    void changeLoaderAlpha(float value);
    void fadeIn();
    void fadeOut();
    void fadeTo(float value);

    void awake() override;
    void start() override;
    void update() override;
    const engine::OperationTable& operations() const override;

private:
    void moveFingerTo(float x, float seconds, bool thenSlideIn);
};

} // namespace game
