// The tournament screen, headless: the staging of the coming match (the photo ladder, the
// fingers' skins, the next opponent made player2 and saved), the two end stagings (a
// tournament won by the user, and the user knocked out) with their timeline, the counter,
// the save and the share controls, and the ways off the screen.
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/platform/Input.h"
#include "engine/platform/MemorySettingsStore.h"
#include "engine/platform/SettingsStore.h"
#include "engine/render/Animation.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/career/DataStore.h"
#include "game/career/OrvoScores.h"
#include "game/career/Tournament.h"
#include "game/match/Global.h"
#include "game/match/Participant.h"
#include "game/scenes/GameScenes.h"
#include "game/screens/TournamentView.h"
#include "tests/game/career/support/FakeGameServices.h"

#include <gtest/gtest.h>

#include <limits>

#include <memory>
#include <string>

namespace {

using namespace game;

// Each test runs the real tournament scene on a fresh runtime, with an in-memory settings store,
// fake score services and a fixed random seed. The career state lives in the statics of Global and
// DataStore, which are reset before and after. A test prepares that state first and then calls
// open, because the screen chooses its staging from it on opening. After that it steps frames and
// checks the scene, the saved JSON and the reports that reached the fake.
class TournamentScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        store = std::make_shared<engine::MemorySettingsStore>();
        // Installed before the resets and the game's set-up, so whatever they load or save goes to
        // this test's own empty store.
        engine::SettingsStore::setActive(store);
        Global::resetForTests();
        DataStore::resetForTests();
        // A fixed seed makes the random draws the same on every run.
        engine::Random::seed(11);
        rt = std::make_unique<engine::Runtime>();
        registerGame(*rt);
        Global::ensureInitialised();
        fake = std::make_shared<game::testing::FakeGameServices>();
        // Put in place after ensureInitialised, so the object backed by the fake is the one that
        // remains when the screen reports a score.
        Global::mScores = std::make_unique<OrvoScores>(fake);
        fake->settle();
    }
    // Some tests also call this themselves, followed by SetUp, to start again from nothing.
    // Afterwards view points at a destroyed component until the next open.
    void TearDown() override {
        // The runtime goes first, while the statics and the store that its scene may still use are
        // in place.
        rt.reset();
        Global::resetForTests();
        DataStore::resetForTests();
        engine::SettingsStore::setActive(nullptr);
    }

    // A tournament at venue 2 for roster entry 4, as the character selection leaves it.
    Tournament& newTournament() {
        DataStore::setSavedLevel(2);
        DataStore::setSavedPlayer(4);
        Global::level = 2;
        Global::player1 = Global::getParticipant(4);
        // The constructor is given only the venue, so the user is set before the opponents are
        // drawn.
        Global::tournament = std::make_shared<Tournament>(2);
        DataStore::setSavedTournament(Global::tournament.get());
        return *Global::tournament;
    }
    // A tournament starts at round 1 and has seven rounds: 6 wins lead to the final, and 7 leave
    // currentRound at 8 with the tournament won.
    void winRounds(int n) {
        for (int i = 0; i < n; ++i) Global::tournament->playRound(true);
    }

    // Needs the statics prepared beforehand. It loads the scene directly and steps one frame, so
    // the staging has begun when it returns.
    void open() {
        rt->loadSceneNow("menu_tournament");
        view = rt->find("TournamentView")->getComponent<TournamentView>();
        ASSERT_NE(view, nullptr);
        frames(1);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) rt->frame(1.0f / 60);
    }
    // Adds half a frame before cutting to a whole number, so an inexact product cannot lose a
    // frame: 0.45 s gives 27.5, cut to 27, and 0.1 s gives 6.5, cut to 6.
    void seconds(double s) { frames(static_cast<int>(s * 60 + 0.5)); }
    std::string text(const char* name) {
        engine::GameObject* o = rt->findIncludingInactive(name);
        auto* t = o ? o->getComponent<engine::Text>() : nullptr;
        return t ? t->text : "<none>";
    }
    std::string openScene() const { return rt->scenes().empty() ? "" : rt->scenes().front()->name(); }
    // Returns the active children of the anchor in child order, which the ladder test relies on;
    // without an anchor the list is empty.
    std::vector<engine::GameObject*> photos() const {
        std::vector<engine::GameObject*> out;
        engine::GameObject* anchor = rt->find("Anchor");
        for (std::size_t i = 0; anchor && i < anchor->childCount(); ++i)
            if (anchor->child(i).activeSelf()) out.push_back(&anchor->child(i));
        return out;
    }
    // Returns the texture's address for an identity check, so the test textures need neither a
    // name nor any pixels.
    const engine::Texture* skinOf(const char* figure) {
        engine::GameObject* body = rt->find(figure)->findDeep("dedo_enemigo");
        return body->getComponent<engine::SkinnedMeshRenderer>()->material()->mainTexture.get();
    }

    std::shared_ptr<engine::MemorySettingsStore> store;
    std::shared_ptr<game::testing::FakeGameServices> fake;
    std::unique_ptr<engine::Runtime> rt;
    TournamentView* view = nullptr;
    // Lives through a TearDown and SetUp made inside a test, so lines from the first half must be
    // cleared before counting in the second.
    engine::LogCapture log;
};

TEST_F(TournamentScreenTest, StagesTheComingMatchWithTheOpponentsAheadStackedAboveIt) {
    struct Row {
        int wins;
        std::size_t photos;
    };
    // Of the seven opponents the beaten ones and the coming one have no photo, which leaves 6 -
    // wins: 3 after three wins and none before the final.
    for (const Row& r : {Row{0, 6}, Row{3, 3}, Row{5, 1}, Row{6, 0}}) {
        SCOPED_TRACE("after " + std::to_string(r.wins) + " wins");
        // Every row needs an empty store, or the save written by the row before would satisfy the
        // hasKey check below.
        TearDown();
        SetUp();
        Tournament& t = newTournament();
        winRounds(r.wins);
        open();
        // The coming opponent is the match's opponent, and the save was written with it.
        ASSERT_EQ(Global::player2, t.participants[static_cast<std::size_t>(t.currentRound)]);
        ASSERT_TRUE(store->hasKey("save"));
        EXPECT_FALSE(view->exitToMenu);
        EXPECT_EQ(text("ButtonText"), "PLAY MATCH");
        EXPECT_EQ(text("OpponentText"), Global::player2->name);
        EXPECT_EQ(text("PlayerText"), Global::player1->name);

        // One photo per opponent after the coming one, 110 apart upwards from its place,
        // the next opponent lowest, at 0.45 of the template's scale.
        const auto made = photos();
        ASSERT_EQ(made.size(), r.photos);
        const glm::vec3 b = view->opponent->transform().localPosition();
        const auto left = t.getOpponentsLeft();
        for (std::size_t k = 0; k < made.size(); ++k) {
            // With three photos, k = 0 gives i = 3, the top one at 220 above the opponent's place,
            // and k = 2 gives i = 1, level with it. left[0] is skipped because the coming opponent
            // has no photo.
            const std::size_t i = made.size() - k; // made from the top down
            const glm::vec3 p = made[k]->transform().localPosition();
            EXPECT_FLOAT_EQ(p.x, b.x);
            EXPECT_FLOAT_EQ(p.y, b.y + 110.0f * static_cast<float>(i - 1));
            EXPECT_FLOAT_EQ(made[k]->transform().localScale().x, 0.45f);
            EXPECT_EQ(made[k]->findDeep("Name")->getComponent<engine::Text>()->text, left[i]->name);
        }
    }
}

TEST_F(TournamentScreenTest, WithoutATournamentOneIsDrawnForVenueOne) {
    DataStore::setSavedPlayer(7);
    // The user is chosen but there is no tournament, so the screen has to draw one itself before
    // it can stage round 1.
    Global::player1 = Global::getParticipant(7);
    open();
    ASSERT_NE(Global::tournament, nullptr);
    EXPECT_EQ(Global::tournament->level, 1);
    EXPECT_EQ(Global::tournament->currentRound, 1);
    EXPECT_EQ(Global::player2, Global::tournament->participants[1]);
    EXPECT_EQ(photos().size(), 6u);
}

TEST_F(TournamentScreenTest, TheFingersWearTheSkinsOfTheUserAndTheOpponent) {
    auto userSkin = std::make_shared<engine::Texture>();
    auto opponentSkin = std::make_shared<engine::Texture>();
    newTournament();
    Participant* coming = Global::tournament->participants[1];
    // Registered under the two skin names before opening, because the fingers are dressed as the
    // screen opens.
    rt->resources().add(Global::player1->skinName(), userSkin);
    rt->resources().add(coming->skinName(), opponentSkin);
    open();
    EXPECT_EQ(skinOf("Player"), userSkin.get());
    EXPECT_EQ(skinOf("Opponent"), opponentSkin.get());
}

// A won tournament at the top of the counter's range leaves it there: saved and reported as
// the most it can hold, never wrapped to a negative count.
TEST_F(TournamentScreenTest, TheTournamentsWonCounterStopsAtItsLargestValue) {
    newTournament();
    winRounds(7);
    // Set before open, since opening the screen on a won tournament is what adds to the counter.
    DataStore::torneosGanados = std::numeric_limits<int>::max();
    open();
    EXPECT_EQ(DataStore::torneosGanados, std::numeric_limits<int>::max());
    EXPECT_EQ(nlohmann::json::parse(store->getString("save"))["torneosGanados"], std::numeric_limits<int>::max());
    fake->settle();
    ASSERT_FALSE(fake->scoreReports.empty());
    EXPECT_EQ(fake->scoreReports.back().first, std::numeric_limits<int>::max());
}

TEST_F(TournamentScreenTest, AWonTournamentIsCountedClearedSavedAndReported) {
    newTournament();
    winRounds(7);
    // Starts at 2 rather than 0, so the 3 expected below shows that one was added to the stored
    // count.
    DataStore::torneosGanados = 2;
    open();
    EXPECT_TRUE(view->exitToMenu);
    EXPECT_EQ(text("ButtonText"), "EXIT");
    EXPECT_EQ(text("BannerText"), "YOU WON!");
    // The win is counted and the stored tournament cleared as the screen opens, before the player
    // presses anything.
    EXPECT_EQ(DataStore::torneosGanados, 3);
    EXPECT_FALSE(DataStore::isSaved());
    EXPECT_EQ(DataStore::getSavedTournament(), nullptr);
    const auto saved = nlohmann::json::parse(store->getString("save"));
    EXPECT_EQ(saved["torneosGanados"], 3);
    EXPECT_EQ(saved["saved"], false);
    EXPECT_TRUE(saved["savedTournament"].is_null());
    fake->settle();
    ASSERT_FALSE(fake->scoreReports.empty());
    EXPECT_EQ(fake->scoreReports.back().first, 3);
    EXPECT_TRUE(photos().empty());

    // EXIT: the main menu half a second later, with the finished tournament stored.
    rt->find("TournamentView")->getComponent<TournamentView>()->onSelect();
    // The checks at 0.45 s and 0.55 s lie on either side of the half-second delay.
    seconds(0.45);
    EXPECT_EQ(openScene(), "menu_tournament");
    seconds(0.1);
    EXPECT_EQ(openScene(), "menu_main");
    // Leaving stores the tournament again after opening had cleared it, so a stored tournament may
    // be one that is already finished.
    ASSERT_NE(DataStore::getSavedTournament(), nullptr);
    EXPECT_EQ(DataStore::getSavedTournament()->currentRound, 8);
    EXPECT_FALSE(nlohmann::json::parse(store->getString("save"))["savedTournament"].is_null());
    EXPECT_EQ(log.count("Could not store"), 0u);
}

TEST_F(TournamentScreenTest, TheFinalStagingFollowsItsTimeline) {
    newTournament();
    winRounds(7);
    open();
    auto* banner = view->winnerBanner;
    auto* frame = rt->find("PlayerFrame")->getComponent<engine::CanvasGroup>();
    auto* medal = rt->find("PlayerMedal");
    auto* twitter = view->btTwitter->getComponent<engine::RectTransform>();
    const float place = 150;
    // Times are counted from the end of open, which has already stepped one frame.
    seconds(0.45);
    EXPECT_FLOAT_EQ(banner->anchoredPosition.y, 500); // waits above the screen
    seconds(1.0);                                      // 1.45 s
    EXPECT_FLOAT_EQ(frame->alpha, 1);
    seconds(0.1);                                      // 1.55 s
    EXPECT_NEAR(banner->anchoredPosition.y, place, 0.5f);
    EXPECT_LT(frame->alpha, 1);                        // fading out
    EXPECT_FALSE(view->btTwitter->activeSelf());
    EXPECT_EQ(medal->parent(), rt->find("PlayerFrame"));
    seconds(0.1);                                      // 1.65 s: onto the banner
    // The medallion itself is moved to a new parent and no copy is made, so the pointer taken at
    // the start still holds.
    EXPECT_EQ(medal->parent(), &banner->gameObject());
    // The plate is switched off, not destroyed, so it has to be looked up among the inactive
    // objects.
    EXPECT_FALSE(rt->findIncludingInactive("PlayerFrame")->activeSelf());
    EXPECT_TRUE(view->btTwitter->activeSelf());
    seconds(2.0);
    // The medallion at its place on the banner; the banner facing the player; the share
    // controls stopped at the first step at or below -50.
    EXPECT_NEAR(medal->getComponent<engine::RectTransform>()->anchoredPosition.x, 0, 1e-3f);
    // Measured from the banner, its new parent, so this is a place on the banner and not on the
    // screen.
    EXPECT_NEAR(medal->getComponent<engine::RectTransform>()->anchoredPosition.y, -60, 1e-3f);
    EXPECT_NEAR(banner->transform().localScale().y, 1, 1e-3f);
    EXPECT_LE(twitter->anchoredPosition.y, -50);
    // Stopping on a whole step may overshoot -50 a little; the bound keeps that below 5 units.
    EXPECT_GT(twitter->anchoredPosition.y, -55);
    EXPECT_FLOAT_EQ(view->btFacebook->getComponent<engine::RectTransform>()->anchoredPosition.y, twitter->anchoredPosition.y);
}

TEST_F(TournamentScreenTest, KnockedOutTheOpponentWinsAndNothingIsCountedOrSaved) {
    Tournament& t = newTournament();
    winRounds(2);
    t.playRound(false);
    // Slot 0 is the user, so the opponent of round n sits in slot n: two wins lead to round 3 and
    // slot 3.
    Participant* winner = t.participants[3];
    // No match scene has run here, so the opponent is set by hand; the screen is expected to name
    // it as the winner.
    Global::player2 = winner; // the match just lost
    // A missing save counts as an empty string, so the later comparison also notices a save that
    // appears where there was none.
    const std::string before = store->hasKey("save") ? store->getString("save") : "";
    open();
    EXPECT_TRUE(view->exitToMenu);
    EXPECT_EQ(view->_winner, winner);
    EXPECT_EQ(text("ButtonText"), "EXIT");
    EXPECT_NE(text("BannerText"), "YOU WON!");
    EXPECT_EQ(DataStore::torneosGanados, 0);
    EXPECT_EQ(store->hasKey("save") ? store->getString("save") : "", before);
    seconds(1.7);
    // The mirror image of a win: the opponent's medallion goes onto the banner while the user's
    // plate stays active.
    EXPECT_EQ(rt->findIncludingInactive("OpponentMedal")->parent(), &view->winnerBanner->gameObject());
    EXPECT_TRUE(rt->find("PlayerFrame") != nullptr);
    // Either clip is accepted for each finger, so the check does not depend on which one is
    // playing at 1.7 s.
    EXPECT_TRUE(view->opponent->isPlaying("pegar jump") || view->opponent->isPlaying("wait"));
    EXPECT_TRUE(view->player->isPlaying("lose") || view->player->isPlaying("shake_head"));

    // Back to the main menu at once; the tournament is stored as it stands.
    rt->input().keyUp(engine::Key::Escape);
    frames(1);
    EXPECT_EQ(openScene(), "menu_main");
    ASSERT_NE(DataStore::getSavedTournament(), nullptr);
    // A lost round does not advance the tournament, so it stays at 3.
    EXPECT_EQ(DataStore::getSavedTournament()->currentRound, 3);
}

TEST_F(TournamentScreenTest, ShareControlsSpeakOnlyOnceTheTournamentIsDecided) {
    newTournament();
    open();
    view->onBtFacebook();
    view->onBtTwitter();
    EXPECT_EQ(log.count("a tournament in"), 0u);

    TearDown();
    SetUp();
    newTournament();
    winRounds(7);
    open();
    log.clear();
    view->onBtFacebook();
    view->onBtTwitter();
    // Venue 2 has index 1 because the names count from zero. Both controls log the same sentence,
    // hence two.
    EXPECT_EQ(log.count("I won a tournament in " + Global::tournamentNames[1] + ". Will you join me?"), 2u);
}

TEST_F(TournamentScreenTest, SelectLeadsIntoTheMatchBehindTheFade) {
    newTournament();
    auto& music = rt->createObject("MenuMusic");
    // Kept across loads, so opening the tournament scene does not remove it; its absence later is
    // the work of onSelect.
    rt->keepAcrossLoads(music);
    open();
    view->onSelect();
    view->onSelect(); // a second tap while leaving changes nothing
    frames(1);
    EXPECT_EQ(rt->findIncludingInactive("MenuMusic"), nullptr);
    EXPECT_TRUE(rt->find("Loading") != nullptr);
    // With the frame above this makes 25 frames, about 0.42 s: the cover is already opaque but the
    // old scene is still there. Six more frames pass the half second and bring the match.
    seconds(0.4);
    ASSERT_NE(rt->sceneByName("menu_tournament"), nullptr);
    EXPECT_FLOAT_EQ(rt->find("Loader")->getComponent<engine::CanvasGroup>()->alpha, 1);
    seconds(0.1);
    EXPECT_EQ(rt->sceneByName("menu_tournament"), nullptr);
    EXPECT_NE(rt->sceneByName("game"), nullptr);
}

} // namespace
