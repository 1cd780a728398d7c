// The tournament screen in the window: before a match, after a won and after a lost
// tournament, on a wide and a 4:3 screen. Each leaves its screenshot in the build folder
// (tournament-<staging>-<width>x<height>.png).
#if defined(QT_HAVE_WINDOW)

#include "WindowedGame.h"
#include "engine/core/GameObject.h"
#include "engine/render/gl/GLRenderBackend.h"
#include "engine/ui/RectTransform.h"
#include "game/career/DataStore.h"
#include "game/career/Tournament.h"
#include "game/match/Global.h"
#include "game/match/Participant.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>

namespace {

using engine_test::WindowedGame;

// Plays a tournament to a chosen point, loads its menu scene in a real window and checks what was
// drawn. Each case puts its staging into the static state of Global and DataStore before the scene
// is loaded, then steps frames until the animations have settled, saves a screenshot and reads the
// pixels back. The ladder is checked by its rectangles, an ended tournament by the gold pixels in
// its banner. TearDown clears the static state between cases.
enum class Staging { BeforeAMatch, Won, Lost };

class TournamentScreenWindowTest : public ::testing::TestWithParam<std::tuple<Staging, glm::ivec2>> {
protected:
    void TearDown() override {
        // The game is a local of the test body, so its runtime is already gone when these statics
        // are reset.
        game::Global::resetForTests();
        game::DataStore::resetForTests();
    }
};

// Channels run from 0 to 255, not 0 to 1. For example, (255, 200, 50) counts as gold, while white
// fails on its blue.
bool gold(glm::vec4 c) { return c.x > 200 && c.y > 140 && c.z < 120; }

TEST_P(TournamentScreenWindowTest, LooksFinished) {
    const auto [staging, size] = GetParam();
    WindowedGame game;
    if (!game.open(size.x, size.y)) GTEST_SKIP() << "no display: " << game.error();
    game::Global::ensureInitialised();
    game::DataStore::setSavedLevel(2);
    game::DataStore::setSavedPlayer(0);
    game::Global::level = 2;
    game::Global::player1 = game::Global::getParticipant(0);
    game::Global::tournament = std::make_shared<game::Tournament>(2);
    auto& t = *game::Global::tournament;
    if (staging == Staging::BeforeAMatch) {
        for (int i = 0; i < 2; ++i) t.playRound(true);
    } else if (staging == Staging::Won) {
        // Six wins, then the final as the seventh round; the lost staging wins four and loses the
        // fifth.
        for (int i = 0; i < 6; ++i) t.playRound(true);
        game::Global::player2 = t.participants[7]; // the final's opponent
        t.playRound(true);
    } else {
        for (int i = 0; i < 4; ++i) t.playRound(true);
        game::Global::player2 = t.participants[5];
        t.playRound(false);
    }
    game.runtime().loadSceneNow("menu_tournament");
    // Before a match: the beaten opponent has gone and the fingers jump; an end staging: the
    // banner has settled and the share controls are in.
    game.hurry(staging == Staging::BeforeAMatch ? 60 * 7 : 60 * 4);

    // Indexed by the enum's value, so the order must follow Staging.
    const char* names[] = {"before-match", "won", "lost"};
    const std::string file = std::string(QT_TEST_BINARY_DIR) + "/tournament-" + names[static_cast<int>(staging)] + "-" +
                             std::to_string(size.x) + "x" + std::to_string(size.y) + ".png";
    EXPECT_TRUE(game.renderer().screenshot(file));
    const auto picture = game.picture();
    // A failed read leaves the width at 0 and no pixels to index, so this must stop the test
    // before anything is counted.
    ASSERT_GT(picture.width, 0);
    auto goldIn = [&](const char* object) {
        const engine::Rect r = game.runtime().find(object)->getComponent<engine::RectTransform>()->screenRect();
        return picture.count(static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.x + r.width),
                             static_cast<int>(r.y + r.height), gold);
    };
    if (staging == Staging::BeforeAMatch) {
        // The ladder's photos stay inside the screen, beside the stage.
        engine::GameObject* anchor = game.runtime().find("Anchor");
        ASSERT_EQ(anchor->childCount(), 5u); // the template and four photos
        for (std::size_t i = 0; i < anchor->childCount(); ++i) {
            // Inactive children count towards the five above, but their rectangles are not
            // checked.
            if (!anchor->child(i).activeSelf()) continue;
            const engine::Rect r = anchor->child(i).getComponent<engine::RectTransform>()->screenRect();
            EXPECT_GE(r.x, 0);
            // Half a pixel of slack absorbs rounding in the layout.
            EXPECT_LE(r.x + r.width, static_cast<float>(size.x) + 0.5f);
            EXPECT_GE(r.y, -0.5f);
            EXPECT_LE(r.y + r.height, static_cast<float>(size.y) + 0.5f);
        }
    } else {
        EXPECT_GT(goldIn("WinnerBanner"), 2000) << "the banner is not drawn";
        EXPECT_TRUE(game.runtime().find("Twitter") != nullptr);
    }
}

// Googletest needs unique names of letters, digits and underscores, hence "Won_1136x640".
std::string caseName(const ::testing::TestParamInfo<std::tuple<Staging, glm::ivec2>>& info) {
    static const char* const names[] = {"BeforeAMatch", "Won", "Lost"};
    const glm::ivec2 s = std::get<1>(info.param);
    return std::string(names[static_cast<int>(std::get<0>(info.param))]) + "_" + std::to_string(s.x) + "x" + std::to_string(s.y);
}

// Three stagings by two sizes give six cases.
INSTANTIATE_TEST_SUITE_P(Stagings, TournamentScreenWindowTest,
                         ::testing::Combine(::testing::Values(Staging::BeforeAMatch, Staging::Won, Staging::Lost),
                                            ::testing::Values(glm::ivec2(1136, 640), glm::ivec2(1024, 768))),
                         caseName);

} // namespace

#endif
