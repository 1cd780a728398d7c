#pragma once
// The screen between the matches of a tournament. Each visit either stages the coming match
// (the user's finger facing the opponent's, the photos of the opponents still ahead stacked
// above the opponent's place) and leads into the match, or, once the tournament is decided,
// stages the end: the winner's finger jumps, the loser's shakes its head, a banner drops in,
// the winner's medallion moves onto it, the share controls slide into view and the select
// control (now "EXIT") leads back to the main menu. A tournament won by the user is counted,
// cleared from the saved game, saved and reported here.

#include "game/screens/View.h"

#include "engine/core/Sequence.h"

#include <vector>

namespace engine {
class Animation;
class GameObject;
class RectTransform;
class Text;
} // namespace engine

namespace game {

class Participant;
class Tournament;

class TournamentView : public View {
public:
    engine::Animation* opponent = nullptr;
    engine::Animation* lastOpponent = nullptr;
    engine::Animation* player = nullptr;
    engine::RectTransform* winnerBanner = nullptr;
    engine::RectTransform* anchor = nullptr;
    engine::RectTransform* photo = nullptr;
    engine::Text* bannerText = nullptr;
    engine::Text* buttonText = nullptr;
    engine::Text* playerText = nullptr;
    engine::Text* opponentText = nullptr;
    engine::Text* lastOpponentText = nullptr;
    engine::GameObject* Loader = nullptr;
    bool exitToMenu = false;
    engine::GameObject* DedoJugador = nullptr;
    engine::GameObject* DedoOponente = nullptr;
    engine::GameObject* cuadroJugador = nullptr;
    engine::GameObject* cuadroOponente = nullptr;
    engine::GameObject* btFacebook = nullptr;
    engine::GameObject* btTwitter = nullptr;
    engine::Text* Loading = nullptr;
    Participant* _winner = nullptr;
    // The venue's name and the round, over the stage.
    engine::Text* venueText = nullptr;
    engine::Text* roundText = nullptr;

    // The object template each photo of the stack is made from.
    static constexpr const char* kPhotoTemplate = "Prefabs/TournamentPhoto";
    // Photos are this far apart in the anchor's units, and this size of the template.
    static constexpr float kPhotoPitch = 110;
    static constexpr float kPhotoScale = 0.45f;

    void onSelect();
    void onBtFacebook();
    void onBtTwitter();
    void showNext();
    void mueveJugadorAWin();
    void mueveOponenteAWin();
    void changeAlphaCuadroJugador(float value);
    void changeAlphaCuadroOponente(float value);
    void gotoGame();
    void gotoMenu_main();
    void changeLoaderAlpha(float value);
    void fadeIn();
    void fadeOut();
    void fadeTo(float value);
    // Keeps the banner's look in step with its x angle while it turns to face the player
    // (the interface draws no rotation; a card turning about x shows as a squashed height).
    void updateBannerTurn();

    void showBeginning();
    void showFinal(Participant* winner);
    std::vector<engine::GameObject*> createParticipantPhotos();
    void animateFinal(engine::Animation* winnerFinger, engine::Animation* loserFinger);
    void showSocialButtons();
    // The share text of the decided tournament; empty before the end staging.
    std::string shareText() const;

    void awake() override;
    void start() override;
    void update() override;
    const engine::OperationTable& operations() const override;

private:
    engine::Sequence animateFingers();
    engine::Sequence moveOutButtons();
    void showHeading(const Tournament& t);
    void moveToWin(engine::GameObject* finger, engine::GameObject* frame);
    void setFrameAlpha(engine::GameObject* frame, float value);
    void tweenFrame(const char* operation);
    bool _leaving = false; // a scene change has been asked for: later taps wait for it
};

} // namespace game
