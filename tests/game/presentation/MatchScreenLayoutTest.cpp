// The match screen's layout at the landscape shapes phones come in: the pause control clear
// of the players' names and the score boards, put away on the end screen; the pause menu
// dimming the match; the loader's picture at its own shape over a backdrop that covers the
// whole screen.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Resources.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/game/players/support/MatchScene.h"
#include "tests/support/LoaderOverlayShape.h"

namespace game::testing {
namespace {

struct ScreenSize {
    const char* name;
    int width, height;
};
const ScreenSize kSizes[] = {{"16:9", 1136, 640}, {"4:3", 1024, 768}, {"19.5:9", 1560, 720}, {"3:2", 960, 640}, {"20:9", 2400, 1080}};

bool overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

std::shared_ptr<engine::Sprite> picture(int width, int height) {
    auto texture = std::make_shared<engine::Texture>();
    texture->width = width;
    texture->height = height;
    return engine::Sprite::fromTexture(texture);
}

class MatchScreenLayoutTest : public MatchScene {
protected:
    std::shared_ptr<engine::Sprite> loaderPicture = picture(512, 512);
    std::shared_ptr<engine::Sprite> loaderBackdrop = picture(16, 512);

    void beforeLoad() override {
        DataStore::setFirstTime(false);
        rt->resources().add("GUI/loader", loaderPicture);
        rt->resources().add("GUI/loader_backdrop", loaderBackdrop);
    }
    engine::Rect rectOf(const char* path) const {
        engine::GameObject* o = rt->findIncludingInactive(path);
        auto* r = o ? o->getComponent<engine::RectTransform>() : nullptr;
        EXPECT_NE(r, nullptr) << path;
        return r ? r->screenRect() : engine::Rect{};
    }
    engine::Rect nameOf(engine::Image* badge) const {
        return badge->gameObject().findChild("Name")->getComponent<engine::RectTransform>()->screenRect();
    }
    float pauseMenuAlpha() const { return gui->pauseMenu->getComponent<engine::CanvasGroup>()->alpha; }
};

TEST_F(MatchScreenLayoutTest, ThePauseControlLeavesTheNamesAndBoardsClearAtEveryLandscapeSize) {
    untilUserServe();
    for (const ScreenSize& size : kSizes) {
        SCOPED_TRACE(size.name);
        rt->setScreenSize(size.width, size.height);
        frames(1);
        const engine::Rect pause = gui->pauseButton->gameObject().getComponent<engine::RectTransform>()->screenRect();
        EXPECT_GE(pause.x, 0);
        EXPECT_LE(pause.x + pause.width, static_cast<float>(size.width));
        EXPECT_LE(pause.y + pause.height, static_cast<float>(size.height));
        const struct {
            const char* what;
            engine::Rect rect;
        } others[] = {{"the user's name", nameOf(gui->photo_player)},
                      {"the opponent's name", nameOf(gui->photo_opponent)},
                      {"the user's badge", rectOf("photo_player")},
                      {"the opponent's badge", rectOf("photo_opponent")},
                      {"the user's board", rectOf("score_player")},
                      {"the opponent's board", rectOf("score_opponent")}};
        for (const auto& other : others) EXPECT_FALSE(overlap(pause, other.rect)) << "the pause control covers " << other.what;
    }
}

TEST_F(MatchScreenLayoutTest, ThePauseMenuDimsTheMatchAndGoesWithTheButtons) {
    untilUserServe();
    EXPECT_FALSE(gui->pauseMenu->activeSelf());
    backKey();
    ASSERT_TRUE(gui->pauseMenu->activeSelf());
    seconds(0.35f); // real time: the game stands still meanwhile
    EXPECT_FLOAT_EQ(pauseMenuAlpha(), 1);
    // The title sits above the continue button once it has slid in.
    seconds(0.3f);
    const engine::Rect title = rectOf("Title");
    const engine::Rect continueAt = gui->continueButton->gameObject().getComponent<engine::RectTransform>()->screenRect();
    EXPECT_GE(title.y, continueAt.y + continueAt.height);
    EXPECT_LE(title.y + title.height, rectOf("pause").y);

    // Continue, and pause again before the menu has gone: it comes back and stays.
    gui->togglePause();
    seconds(0.1f);
    gui->togglePause();
    seconds(0.7f);
    ASSERT_TRUE(gui->isPaused);
    EXPECT_TRUE(gui->pauseMenu->activeSelf());
    EXPECT_FLOAT_EQ(pauseMenuAlpha(), 1);

    gui->togglePause();
    seconds(0.35f);
    EXPECT_FLOAT_EQ(pauseMenuAlpha(), 0);
    seconds(0.3f);
    EXPECT_FALSE(gui->pauseMenu->activeSelf());
    // A swipe on the court is taken as soon as the pause is lifted.
    EXPECT_TRUE(touchesOn());
}

TEST_F(MatchScreenLayoutTest, TheEndScreenHasNoPauseControl) {
    untilUserServe();
    ASSERT_TRUE(gui->pauseButton->gameObject().activeInHierarchy());
    gui->win(Global::player1);
    seconds(1);
    EXPECT_FALSE(gui->pauseButton->gameObject().activeInHierarchy());
}

TEST_F(MatchScreenLayoutTest, TheLoaderCoversTheScreenWithItsPictureAtItsOwnShape) {
    ASSERT_TRUE(gui->Loader->activeInHierarchy()); // covering the match while the venue loads
    auto* canvas = gui->Loader->parent()->getComponent<engine::Canvas>();
    ASSERT_NE(canvas, nullptr);
    for (const ScreenSize& size : kSizes) {
        SCOPED_TRACE(size.name);
        rt->setScreenSize(size.width, size.height);
        ASSERT_NO_FATAL_FAILURE(testsupport::expectLoaderOverlayShape(*canvas, loaderBackdrop->texture.get(),
                                                                      loaderPicture->texture.get(), size.width, size.height));
    }
}

} // namespace
} // namespace game::testing
