// The match's end: the end screen, the slow-motion camera flight, the music, the counters and
// the save, the ways on, and no serve behind the end screen.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/platform/MemorySettingsStore.h"
#include "engine/platform/SettingsStore.h"
#include "engine/render/Animator.h"
#include "engine/render/Animation.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/career/DataStore.h"
#include "game/match/Ball.h"
#include "game/match/Global.h"
#include "game/match/Participant.h"
#include "game/match/Referee.h"
#include "game/players/Opponent.h"
#include "game/presentation/GameGUI.h"
#include "game/scenes/GameScenes.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>

namespace {

using namespace game;

class MatchEndTest : public ::testing::Test {
protected:
    void SetUp() override {
        store = std::make_shared<engine::MemorySettingsStore>();
        engine::SettingsStore::setActive(store);
        registerGame(rt);
        ASSERT_TRUE(setUpMatch("dedalez", "ecce", 1));
        // The music that survives scene loads, playing as the menus leave it.
        auto& music = rt.createObject("Music");
        musicSource = &music.addComponent<engine::AudioSource>();
        musicSource->clip = engine::AudioClip::silent("Music/theme", 105);
        musicSource->loop = true;
        musicSource->play();
        rt.keepAcrossLoads(music);
        Global::musicaLoop = musicSource;
        // The two fingers' skins, told apart by identity.
        rt.resources().add(Global::player1->skinName(), userSkin);
        rt.resources().add(Global::player2->skinName(), opponentSkin);
        rt.loadSceneNow("game");
        rt.audio().setRecording(true);
        seconds(5); // the loader, the camera's opening, the first serve hovering
        gui = rt.find("GameGUI")->getComponent<GameGUI>();
        referee = rt.find("Referee")->getComponent<Referee>();
        ASSERT_TRUE(gui && referee);
        musicSource->setVolume(1);
        musicSource->play();
    }
    void TearDown() override {
        Global::resetForTests();
        DataStore::resetForTests();
    }
    void seconds(double s) {
        for (int i = 0; i < static_cast<int>(s * 60 + 0.5); ++i) rt.frame(1.0f / 60);
    }
    // The user's (or the opponent's) last point of a 2-0 match, as the referee plays it.
    void decide(bool userWins) {
        Participant* winner = userWins ? Global::player1 : Global::player2;
        (userWins ? referee->player1SetPoints : referee->player2SetPoints) = 1;
        (userWins ? referee->player1Score : referee->player2Score) = Score::Forty;
        referee->takeAction(RefereeAction::Out, referee->getOtherPlayer(winner), false);
    }

    std::shared_ptr<engine::MemorySettingsStore> store;
    std::shared_ptr<engine::Texture> userSkin = engine::Texture::solid("user skin", 240, 200, 160);
    std::shared_ptr<engine::Texture> opponentSkin = engine::Texture::solid("opponent skin", 90, 60, 40);
    engine::Runtime rt;
    engine::AudioSource* musicSource = nullptr;
    GameGUI* gui = nullptr;
    Referee* referee = nullptr;
};

TEST_F(MatchEndTest, AWonMatchFollowsItsTimeline) {
    const int matchesBefore = DataStore::partidosGanados;
    const int flushes = store->flushCount();
    decide(true);
    ASSERT_TRUE(gui->matchOver());
    EXPECT_EQ(gui->_playerWon, Global::player1);
    EXPECT_FALSE(rt.findIncludingInactive("state")->activeSelf()); // the banner is hidden
    EXPECT_EQ(DataStore::partidosGanados, matchesBefore + 1);
    EXPECT_GT(store->flushCount(), flushes);
    EXPECT_TRUE(store->hasKey("save"));

    seconds(0.2);
    EXPECT_TRUE(rt.findIncludingInactive("EndScreen")->activeInHierarchy());
    EXPECT_EQ(gui->wins->text, "You Win!");

    // The time scale falls by 0.02 a frame to 0.04 (about 0.8 s) and stays there.
    seconds(0.7);
    EXPECT_NEAR(rt.timeScale(), 0.04f, 0.025f);
    seconds(0.5);
    EXPECT_NEAR(rt.timeScale(), 0.04f, 1e-4f);

    // The camera flight ends 2.5 s after the win, low in front of the figure.
    seconds(1.4);
    const glm::vec3 cam = engine::Camera::main(rt)->transform().position();
    EXPECT_NEAR(cam.y, 0.25f, 1e-3f);

    // The music restarted at 63 s, silent until the fade, about 9 s after the win.
    EXPECT_TRUE(musicSource->isPlaying());
    EXPECT_GE(musicSource->time(), 63.0f);
    EXPECT_FLOAT_EQ(musicSource->volume(), 0.0f);
    seconds(7.5);
    EXPECT_FLOAT_EQ(musicSource->volume(), 1.0f);

    // No serve has followed behind the end screen.
    EXPECT_TRUE(rt.find("Ball")->getComponent<Ball>()->_locked);
}

TEST_F(MatchEndTest, ALostMatchChangesNoCounterButStillSaves) {
    const int matchesBefore = DataStore::partidosGanados;
    const int flushes = store->flushCount();
    decide(false);
    EXPECT_EQ(gui->_playerWon, Global::player2);
    EXPECT_EQ(DataStore::partidosGanados, matchesBefore);
    EXPECT_GT(store->flushCount(), flushes);
    seconds(0.5);
    EXPECT_EQ(gui->wins->text, "You Lose");
}

// A win at the top of the counter's range leaves it there: saved and reported as the most it
// can hold, never wrapped to a negative count.
TEST_F(MatchEndTest, TheMatchesWonCounterStopsAtItsLargestValue) {
    DataStore::partidosGanados = std::numeric_limits<int>::max();
    decide(true);
    ASSERT_TRUE(gui->matchOver());
    EXPECT_EQ(DataStore::partidosGanados, std::numeric_limits<int>::max());
    EXPECT_NE(store->getString("save").find("\"partidosGanados\":2147483647"), std::string::npos) << store->getString("save");
}

struct WayOn {
    bool userWins;
    bool userInTournament;
    const char* scene;
};

class MatchEndWayOnTest : public MatchEndTest, public ::testing::WithParamInterface<WayOn> {};

TEST_P(MatchEndWayOnTest, ContinueLeadsOnAfterTheFadeAtNormalSpeed) {
    const WayOn c = GetParam();
    Global::player1->isUser = c.userInTournament;
    decide(c.userWins);
    seconds(3);
    engine::LogCapture log;
    // The share text tells the result the user had, in a tournament or in a single match.
    gui->onBtTwitter();
    EXPECT_TRUE(log.contains(std::string("I ") + (c.userWins ? "won" : "lost") + " against Ecce Finger. Will you join me?"));
    // Where the way leads is a scene of its own; without it the way is refused (see the
    // match screen's tests), which is not what this checks.
    if (!rt.hasScene(c.scene)) GTEST_SKIP() << c.scene << " is not in this build";
    gui->onContinueWin();
    EXPECT_FLOAT_EQ(rt.timeScale(), 1.0f);
    seconds(0.4);
    EXPECT_NE(rt.sceneByName("game"), nullptr) << "not before the fade";
    seconds(0.2);
    EXPECT_NE(rt.sceneByName(c.scene), nullptr) << c.scene;
    EXPECT_EQ(rt.sceneByName("game"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Ways, MatchEndWayOnTest,
                         ::testing::Values(WayOn{true, true, "menu_tournament"}, WayOn{true, false, "menu_main"},
                                           WayOn{false, true, "menu_main"}),
                         [](const auto& info) { return std::string(info.param.scene) + (info.param.userWins ? "_AfterAWin" : "_AfterALoss") +
                                                       (info.param.userInTournament ? "" : "_OutsideATournament"); });

// true: the user has won the match; false: the user has lost it.
class MatchEndFigureTest : public MatchEndTest, public ::testing::WithParamInterface<bool> {};

// The figure facing the camera stands for the user at the end: the opponent's finger wears the
// user's skin and celebrates a won match, shakes its head at a lost one, and stops running.
TEST_P(MatchEndFigureTest, TheOpponentsFigurePlaysTheUsersResultInTheUsersSkin) {
    const bool userWins = GetParam();
    engine::GameObject* figure = rt.find("Opponent");
    ASSERT_NE(figure, nullptr);
    auto* skin = figure->getComponentInChildren<engine::SkinnedMeshRenderer>(true);
    auto* opponent = figure->getComponent<Opponent>();
    ASSERT_TRUE(skin && opponent && opponent->anim);
    ASSERT_EQ(skin->material()->mainTexture, opponentSkin) << "during the match it wears the opponent's skin";
    const char* reaction = userWins ? "pegar jump" : "shake_head";
    const char* other = userWins ? "shake_head" : "pegar jump";
    ASSERT_FALSE(opponent->anim->isPlaying(reaction));

    decide(userWins);
    seconds(0.2);
    EXPECT_EQ(skin->material()->mainTexture, userSkin);
    EXPECT_TRUE(opponent->anim->isPlaying(reaction)) << reaction;
    EXPECT_FALSE(opponent->anim->isPlaying(other)) << other;
    EXPECT_EQ(opponent->targetPosition, figure->transform().position());

    // It keeps the user's skin, still where it stood, through the camera flight.
    seconds(2.5);
    EXPECT_EQ(skin->material()->mainTexture, userSkin);
    EXPECT_EQ(opponent->targetPosition, figure->transform().position());
}

INSTANTIATE_TEST_SUITE_P(Result, MatchEndFigureTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Won" : "Lost"; });

TEST_F(MatchEndTest, ShareControlsDoNothingBeforeTheEnd) {
    engine::LogCapture log;
    gui->onBtFacebook();
    EXPECT_FALSE(log.contains("Share"));
    decide(true);
    gui->onBtTwitter();
    EXPECT_TRUE(log.contains("I won against Ecce Finger. Will you join me?"));
}

} // namespace
