// The character carousel in its real scene: which character each press shows and which way
// the finger goes, the skin, flag and name switching when the finger jumps across, select
// (during a slide too) with the tournament it draws and what it stores, the Chameleon
// achievement, back, and that the first select or back is final.
#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "engine/render/Animation.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "game/career/Tournament.h"
#include "game/screens/PlayerView.h"
#include "tests/game/screens/support/SelectScreenScene.h"

namespace game::testing {
namespace {

class PlayerViewTest : public SelectScreenScene {
protected:
    void openScreen() { openScreen([] {}); }
    template <class Setup>
    void openScreen(Setup&& beforeLoad) {
        open("menu_selectplayer", beforeLoad);
        view = object("PlayerView").getComponent<PlayerView>();
        ASSERT_NE(view, nullptr);
        seconds(0.45f); // the opening fade: until it ends the overlay takes the taps
    }
    float fingerX() const { return view->finger->transform().position().x; }
    std::string skin() const {
        const auto* r = view->finger->findDeep("dedo_enemigo")->getComponent<engine::MeshRenderer>();
        return r->sharedMaterial->mainTexture ? r->sharedMaterial->mainTexture->name : "<none>";
    }
    std::string flag() const { return view->flag->sprite ? view->flag->sprite->name : "<none>"; }
    static const Participant& entry(int i) { return *Global::getParticipant(i); }
    void expectShowing(int i) const {
        EXPECT_EQ(textOf("PlayerName"), entry(i).name);
        EXPECT_EQ(skin(), entry(i).skinName());
        EXPECT_EQ(flag(), "GUI/players/" + entry(i).country);
    }

    PlayerView* view = nullptr;
};

TEST_F(PlayerViewTest, OpensOnTheFirstCharacterPlayingIdle) {
    openScreen();
    expectShowing(0);
    EXPECT_TRUE(view->finger->getComponentInChildren<engine::Animation>()->isPlaying("idle"));
    EXPECT_NEAR(view->initialPosition.x, 0, 1e-5f);
}

struct SlideCase {
    int presses;   // previous presses that lead to the starting character (0: none)
    bool next;
    int shown;
    int dir;
};

class PlayerViewSlideTest : public PlayerViewTest, public ::testing::WithParamInterface<SlideCase> {};

TEST_P(PlayerViewSlideTest, ShowsTheNeighbourAfterTheFingerHasLeftInItsDirection) {
    const SlideCase& c = GetParam();
    openScreen();
    for (int i = 0; i < c.presses; ++i) {
        tap("Previous");
        seconds(1.2f);
    }
    const int before = view->player;
    tap(c.next ? "Next" : "Previous");
    EXPECT_EQ(view->player, c.shown);
    EXPECT_EQ(view->dir, c.dir);
    seconds(0.3f); // most of the way out: still the old character
    EXPECT_GT(fingerX() * static_cast<float>(c.dir), 0.5f);
    expectShowing(before);
    seconds(0.12f); // the jump to the other side, dressed as the new one
    EXPECT_LT(fingerX() * static_cast<float>(c.dir), -0.5f);
    expectShowing(c.shown);
    seconds(0.7f);
    EXPECT_NEAR(fingerX(), view->initialPosition.x, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Presses, PlayerViewSlideTest,
                         ::testing::Values(SlideCase{0, true, 1, 1}, SlideCase{0, false, 25, -1}, SlideCase{1, true, 0, 1},
                                           SlideCase{2, false, 23, -1}));

TEST_F(PlayerViewTest, ASecondPressIsIgnoredUntilTheFingerHasLeft) {
    openScreen();
    tap("Next");
    tap("Next");
    tap("Previous");
    EXPECT_EQ(view->player, 1);
    seconds(0.4f); // out: the finger comes back in, and the carousel takes presses again
    EXPECT_FALSE(view->movementLocked);
    tap("Next");
    EXPECT_EQ(view->player, 2);
}

TEST_F(PlayerViewTest, SelectDrawsATournamentAtTheChosenVenueWithTheCharacterInTheUsersSlot) {
    openScreen([] {
        // As the venue screen leaves it.
        Global::level = 3;
        DataStore::setSavedLevel(3);
    });
    tap("Next");
    tap("Select"); // during the slide: the character sliding in, not yet shown
    Participant* chosen = Global::getParticipant(1);
    EXPECT_EQ(Global::player1, chosen);
    EXPECT_EQ(DataStore::getSavedPlayer(), chosen);
    EXPECT_TRUE(DataStore::hasPlayedWith(1));
    ASSERT_NE(Global::tournament, nullptr);
    const Tournament& t = *Global::tournament;
    EXPECT_EQ(t.level, 3);
    EXPECT_EQ(t.currentRound, 1);
    EXPECT_EQ(t.rounds, 7);
    ASSERT_EQ(t.participants.size(), 8u);
    EXPECT_EQ(t.participants[0], chosen);
    EXPECT_TRUE(chosen->isUser);
    for (std::size_t i = 1; i < t.participants.size(); ++i) {
        ASSERT_NE(t.participants[i], nullptr) << "slot " << i;
        EXPECT_NE(t.participants[i], chosen) << "slot " << i;
        EXPECT_EQ(std::count(t.participants.begin(), t.participants.end(), t.participants[i]), 1) << "slot " << i;
    }
    // The saved copy is a copy, of the same draw.
    const auto saved = DataStore::getSavedTournament();
    ASSERT_NE(saved, nullptr);
    EXPECT_NE(saved, Global::tournament);
    EXPECT_EQ(saved->level, 3);
    EXPECT_EQ(saved->participants, t.participants);

    // Away to the tournament screen half a second later (this build has none yet).
    seconds(0.45f);
    EXPECT_EQ(loaderAlpha(), 1);
    EXPECT_FALSE(asked("menu_tournament"));
    seconds(0.1f);
    EXPECT_TRUE(asked("menu_tournament"));
}

struct ChameleonCase {
    const char* what;
    int unplayed; // the one roster entry never played with before (-1: none)
    int chosen;
    bool reported;
};

class PlayerViewChameleonTest : public PlayerViewTest, public ::testing::WithParamInterface<ChameleonCase> {};

TEST_P(PlayerViewChameleonTest, IsReportedOnceEveryCharacterHasBeenPlayedWith) {
    const ChameleonCase& c = GetParam();
    openScreen([&] {
        for (int i = 0; i < 26; ++i)
            if (i != c.unplayed) DataStore::markAsPlayed(i);
    });
    for (int i = 0; i < c.chosen; ++i) {
        tap("Next");
        seconds(1.2f);
    }
    tap("Select");
    services->settle();
    const bool reported = std::find(services->progressReports.begin(), services->progressReports.end(), OrvoScores::LOGRO_CHAMALEON) !=
                          services->progressReports.end();
    EXPECT_EQ(reported, c.reported) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Roster, PlayerViewChameleonTest,
                         ::testing::Values(ChameleonCase{"the last one left", 2, 2, true},
                                           ChameleonCase{"another one still left", 2, 1, false},
                                           ChameleonCase{"everyone played already", -1, 0, true}));

TEST_F(PlayerViewTest, TheFirstSelectOrBackIsFinal) {
    openScreen();
    tap("Select");
    const auto tournament = Global::tournament;
    tap("Next");
    tap("Select");
    tap("Back");
    backKey();
    EXPECT_EQ(Global::tournament, tournament);
    EXPECT_EQ(Global::player1, Global::getParticipant(0));
    seconds(0.6f);
    EXPECT_TRUE(asked("menu_tournament"));
    EXPECT_FALSE(opened("menu_selectlocation")); // the back that followed was not taken

    log.clear();
    for (bool byKey : {false, true}) {
        SCOPED_TRACE(byKey ? "the back key" : "the back control");
        openScreen();
        if (byKey) backKey();
        else tap("Back");
        tap("Select");
        EXPECT_EQ(Global::tournament, nullptr);
        seconds(0.45f);
        EXPECT_TRUE(opened("menu_selectplayer"));
        seconds(0.1f);
        EXPECT_TRUE(opened("menu_selectlocation"));
        EXPECT_FALSE(asked("menu_tournament"));
        log.clear();
    }
}

} // namespace
} // namespace game::testing
