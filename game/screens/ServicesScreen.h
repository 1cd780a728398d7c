#pragma once
// The game services' own screens on builds whose service is the device's local one: the two
// leaderboards (the best score and the dated history of each) and the ten achievements,
// locked or unlocked. The local backend hands its show requests to present(), which lays the
// screen out in the open scene, above everything but the loader; "ServicesBack" or the back
// key closes it. While one is open (and on the frame it closes) it owns the back key, so the
// screen under it does not also act on it (the main menu would quit).

#include "engine/core/Component.h"
#include "engine/platform/LocalGameServices.h"

#include <string>

namespace engine {
class Canvas;
class GameObject;
class Runtime;
} // namespace engine

namespace game {

class ServicesScreen : public engine::Component {
public:
    static constexpr int kSortingOrder = 12; // over the menu and the credits, under the console
    static constexpr int kHistoryRows = 6;   // the newest scores shown per leaderboard
    static constexpr float kContentWidth = 1100; // the cards' block, in layout units

    // Lays the screen out in the open scene, in place of one already open.
    static void present(engine::LocalGameServices::Screen which, const engine::LocalGameServices& services);
    // Whether a services screen has the back key this frame.
    static bool takesBackKey(engine::Runtime& runtime);
    // "24 Dec 2026, 14:51" for the stored "2026-12-24T14:51:02Z"; anything else as it is.
    static std::string readableDate(const std::string& iso);

    engine::LocalGameServices::Screen which = engine::LocalGameServices::Screen::Leaderboards;

    void onBack();
    void update() override;
    const engine::OperationTable& operations() const override;

private:
    void fitContent();

    bool _closing = false;
    engine::GameObject* _content = nullptr;
    engine::Canvas* _canvas = nullptr;
    float _contentScale = 0;
};

} // namespace game
