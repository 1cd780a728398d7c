// The main menu, headless, as a player uses it: Play with and without a saved game, the
// continue panel's two ways on, the sound control, the credits' slide, the outside pages,
// the back key, the one music object across visits and the game services' screens.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Resources.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/career/OrvoScores.h"
#include "game/career/Tournament.h"
#include "game/match/Participant.h"
#include "game/screens/LoaderFade.h"
#include "game/screens/MakerPages.h"
#include "game/screens/ServicesScreen.h"
#include "tests/game/screens/support/MainMenuScene.h"
#include "tests/support/AllocationCounter.h"

namespace game::testing {
namespace {

// Each test calls open() itself, so it can register resources or prepare a save before or after
// the menu loads. Both readers below go through menu and look at the live objects each time, so
// they hold good only once open() has run.
class MainMenuTest : public MainMenuScene {
protected:
    float loaderAlpha() const { return LoaderFade::alpha(menu->Loader); }
    // The panel's slide is read from its anchored height alone: 0 is in place,
    // Menu::kCreditsHidden is put away.
    float creditsY() const { return menu->Creditos->getComponent<engine::RectTransform>()->anchoredPosition.y; }
};

// Play and Continue: where each leads, with the fade and the switch half a second later.
TEST_F(MainMenuTest, PlayAndContinueLeadOnBehindTheFade) {
    // The checks below read the last entry of taps, so the list must not be empty. tournamentSaved
    // is meant only together with saved, because the stored tournament is made for the saved
    // player.
    struct Case {
        const char* name;
        bool saved;
        bool tournamentSaved;
        std::vector<const char*> taps;
        const char* to; // null: the menu stays
    };
    const Case cases[] = {
        {"Play without a saved game", false, false, {"Play"}, "menu_selectlocation"},
        {"Play with a saved game shows the continue panel", true, false, {"Play"}, nullptr},
        {"the panel's close control puts it away", true, false, {"Play", "ContinueClose"}, nullptr},
        {"Continue with a saved tournament", true, true, {"Play", "Continue"}, "menu_tournament"},
        {"Continue with no saved tournament", true, false, {"Play", "Continue"}, "menu_tournament"},
        {"a new tournament instead", true, true, {"Play", "NewTournament"}, "menu_selectlocation"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // googletest sets the fixture up once for the whole test, so each case tears it down and
        // builds it again. Without this a save, a tournament or a running fade from one case would
        // leak into the next. The last case is torn down by googletest itself.
        TearDown();
        SetUp();
        open();
        std::shared_ptr<Tournament> stored;
        // The save is written after the menu has opened, so Play has to look for it when tapped,
        // not rely on what was there at opening.
        if (c.saved) saveGame("ecce", 3);
        if (c.tournamentSaved) {
            Global::player1 = DataStore::getSavedPlayer();
            Tournament t(3);
            DataStore::setSavedTournament(&t);
            // Kept to compare by address later: Continue must hand back this very object, not an
            // equal tournament built anew.
            stored = DataStore::getSavedTournament();
            ASSERT_NE(stored, nullptr);
        }
        for (const char* control : c.taps) {
            tap(control);
            // This wait also follows the last tap, so it counts towards the half second before the
            // switch checked further down.
            seconds(0.35f); // the continue panel's entrance
        }
        // The panel stays up even after Continue or NewTournament has been tapped, since the menu
        // is still there under the fade at this moment. Only its close control takes it away.
        EXPECT_EQ(active("ContinuePanel"), c.saved && std::string(c.taps.back()) != "ContinueClose");
        if (c.saved) {
            // The panel says which game it continues.
            const std::string& line = menu->continueMessage->text;
            // Level 3 is Paris. Both a tournament just made and none at all read as match 1 of 7,
            // so one expectation serves every case with a save. The text is checked after
            // ContinueClose too, as closing the panel does not wipe it.
            EXPECT_NE(line.find("Paris"), std::string::npos) << line;
            EXPECT_NE(line.find(Global::getParticipant(std::string_view("ecce"))->name), std::string::npos) << line;
            EXPECT_NE(line.find("match 1 of 7"), std::string::npos) << line;
        }
        if (!c.to) {
            // A full second is well past the half-second delay of a switch, so one wrongly started
            // by these taps would have happened by now.
            seconds(1);
            EXPECT_TRUE(sceneOpen("menu_main"));
            EXPECT_FALSE(menu->Loader->activeSelf());
        } else {
            // 0.35 s after the tap the overlay is nearly opaque and the menu still there.
            EXPECT_GT(loaderAlpha(), 0.9f);
            EXPECT_TRUE(sceneOpen("menu_main"));
            // 0.35 s plus 0.2 s makes 0.55 s since the tap, just past the half second at which the
            // scene changes.
            seconds(0.2f);
            EXPECT_TRUE(sceneOpen(c.to));
            EXPECT_FALSE(sceneOpen("menu_main"));
            // The next scene must start at normal speed.
            EXPECT_EQ(rt->timeScale(), 1);
        }
        // Only Continue brings the saved player and level back into Global; the new tournament
        // leads to the venue choice instead.
        if (std::string(c.taps.back()) == "Continue") {
            EXPECT_EQ(Global::player1, Global::getParticipant(std::string_view("ecce")));
            EXPECT_EQ(Global::level, 3);
            ASSERT_NE(Global::tournament, nullptr);
            if (c.tournamentSaved) {
                // Comparing shared pointers compares addresses, so a rebuilt copy would fail here
                // even with the same contents.
                EXPECT_EQ(Global::tournament, stored);
            } else {
                // With nothing stored, Continue makes a tournament from the saved level: first
                // round, the user at index 0 of eight participants. That leaves seven others, as
                // many as there are rounds.
                EXPECT_EQ(Global::tournament->level, 3);
                EXPECT_EQ(Global::tournament->currentRound, 1);
                EXPECT_EQ(Global::tournament->rounds, 7);
                EXPECT_EQ(Global::tournament->participants.size(), 8u);
                EXPECT_EQ(Global::tournament->participants[0], Global::player1);
            }
        }
    }
}

// A saved game that names no character (a damaged record) starts a new tournament instead
// of one with nobody on the user's side.
TEST_F(MainMenuTest, ContinueWithoutASavedPlayerStartsAfresh) {
    open();
    saveGame("ecce", 2);
    // Only the player is overwritten, with a number no character has. The rest of the save stays,
    // so Play still offers the continue panel and the fallback is reached through Continue.
    DataStore::setSavedPlayer(99);
    tap("Play");
    seconds(0.35f);
    tap("Continue");
    seconds(0.6f);
    EXPECT_TRUE(sceneOpen("menu_selectlocation"));
    // Nothing may be left half made: the tournament stays null until one is properly started.
    EXPECT_EQ(Global::tournament, nullptr);
}

// Two ways out tapped at once lead out once, by the first.
TEST_F(MainMenuTest, OnlyTheFirstWayOutIsTaken) {
    open();
    saveGame("ecce", 3);
    // The handlers are called directly, with no frame between them, as taps landing together
    // would. With a saved game onPlay only shows the panel, so onContinue is the first real way
    // out and onNewTournament has to be ignored.
    menu->onPlay();
    menu->onContinue();
    menu->onNewTournament();
    seconds(0.6f);
    EXPECT_TRUE(sceneOpen("menu_tournament"));
    // The second wait catches a late switch: had onNewTournament queued one of its own, it would
    // have replaced the tournament screen by now.
    seconds(1);
    EXPECT_TRUE(sceneOpen("menu_tournament"));
    EXPECT_FALSE(sceneOpen("menu_selectlocation"));
    EXPECT_EQ(Global::tournament->level, 3);
}

TEST_F(MainMenuTest, TheSoundControlTogglesSavesAndShowsTheSetting) {
    // Two separate sprites, so that comparing pointers tells which picture is shown. They are
    // registered before open() because the right one must already be in place when the menu
    // appears.
    auto soundOn = std::make_shared<engine::Sprite>();
    auto soundOff = std::make_shared<engine::Sprite>();
    rt->resources().add("GUI/boton_sonido_on", soundOn);
    rt->resources().add("GUI/boton_sonido_off", soundOff);
    open();
    auto* picture = menu->button_options->gameObject().getComponentInChildren<engine::Image>();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->sprite, soundOn);
    EXPECT_EQ(rt->audio().masterVolume(), 1);
    // Sound starts on, so the first tap mutes and the second returns to the starting state, which
    // covers both directions.
    for (bool muted : {true, false}) {
        SCOPED_TRACE(muted ? "muting" : "unmuting");
        // Counted afresh before each tap: the setting must reach the store with exactly one flush
        // per tap, not wait for a later save.
        const int flushes = store->flushCount();
        tap("Sound");
        EXPECT_EQ(DataStore::isMuted(), muted);
        EXPECT_EQ(store->flushCount(), flushes + 1) << "saved at once";
        EXPECT_NE(store->getString(DataStore::SAVE_KEY).find(muted ? "\"muted\":true" : "\"muted\":false"), std::string::npos);
        EXPECT_EQ(rt->audio().masterVolume(), muted ? 0 : 1);
        EXPECT_EQ(picture->sprite, muted ? soundOff : soundOn);
    }
}

TEST_F(MainMenuTest, TheCreditsSlideInOverTheDimmedMenuAndOut) {
    open();
    ASSERT_FALSE(menu->Creditos->activeSelf());
    tap("Credits");
    seconds(0.1f);
    EXPECT_TRUE(menu->Creditos->activeSelf());
    // A tenth of a second in, the panel must lie strictly between its two ends, which shows that
    // it slides and does not jump.
    EXPECT_GT(creditsY(), Menu::kCreditsHidden);
    EXPECT_LT(creditsY(), 0);
    seconds(0.5f);
    EXPECT_NEAR(creditsY(), 0, 1e-3);
    EXPECT_NEAR(loaderAlpha(), Menu::kCreditsDim, 1e-3);
    EXPECT_TRUE(log.contains("changeLoaderAlpha -> 0.5"));
    // The dimmed overlay lies between the menu and the credits: their close control is on top.
    tap("CreditsClose");
    seconds(0.6f);
    EXPECT_FALSE(menu->Creditos->activeSelf());
    // Closing has to undo everything: the panel back at its exact hidden height and inactive, the
    // overlay transparent and inactive as well, so that it no longer lies over the menu.
    EXPECT_FLOAT_EQ(creditsY(), Menu::kCreditsHidden);
    EXPECT_FALSE(menu->Loader->activeSelf());
    EXPECT_EQ(loaderAlpha(), 0);
    EXPECT_TRUE(sceneOpen("menu_main"));
}

TEST_F(MainMenuTest, TheCreditsPanelIsShownExactlyAboveItsHiddenPosition) {
    open();
    // The boundary belongs to the hidden side: -500 is hidden, -499.9 is shown. The cases on
    // either side go beyond the slide's range, -600 below it and 12 above its resting place, and
    // the position must be applied as given, not clamped.
    const struct {
        float y;
        bool shown;
    } cases[] = {{-600, false}, {-500, false}, {-499.9f, true}, {-250, true}, {0, true}, {12, true}};
    for (const auto& c : cases) {
        menu->changeCreditsAnchoredPosition(c.y);
        EXPECT_EQ(menu->Creditos->activeSelf(), c.shown) << c.y;
        EXPECT_FLOAT_EQ(creditsY(), c.y);
    }
}

TEST_F(MainMenuTest, TheOutsidePagesOpenTheirAddresses) {
    open();
    for (const char* control : {"Facebook", "Twitter", "MoreGames"}) tap(control);
    // The addresses are collected in the order of the taps, so a control wired to another's page
    // fails here too.
    EXPECT_EQ(opened, (std::vector<std::string>{MakerPages::facebook, MakerPages::twitter, MakerPages::moreGames}));
    for (const std::string& url : opened) EXPECT_TRUE(engine::Application::isWebAddress(url)) << url;
    EXPECT_TRUE(sceneOpen("menu_main"));
}

// The back key quits at once, unless a services screen is open: then it only closes that.
TEST_F(MainMenuTest, TheBackKeyQuitsUnlessAServicesScreenTakesIt) {
    open();
    tap("Achievements");
    ASSERT_TRUE(active("ServicesScreen"));
    backKey();
    EXPECT_FALSE(engine::Application::quitRequested());
    // The services screen is looked for only after a frame has run. The key press that closed it
    // must not also have asked to quit; the next one, with nothing open, does.
    frames(1);
    EXPECT_FALSE(active("ServicesScreen"));
    backKey();
    EXPECT_TRUE(engine::Application::quitRequested());
}

// One music object lives across scenes: the first menu's survives, a later menu's own is
// destroyed, and the music plays on without a restart.
TEST_F(MainMenuTest, OneMusicObjectOutlivesEveryVisit) {
    // At 105 s the clip far outlasts the few seconds of this test, so it cannot wrap round and
    // make the later comparison of play times misleading.
    rt->resources().add("Music/theme", engine::AudioClip::silent("Music/theme", 105));
    open();
    std::vector<engine::GameObject*> music;
    rt->findAllWithTag("Music", music);
    ASSERT_EQ(music.size(), 1u);
    engine::GameObject* first = music.front();
    engine::AudioSource* source = Global::musicaLoop.get();
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(&source->gameObject(), first);
    EXPECT_TRUE(source->isPlaying());
    for (int visit = 2; visit <= 3; ++visit) {
        SCOPED_TRACE(visit);
        // Leaving for another scene and coming back is what would make a second music object, as
        // the menu scene brings its own each time it loads.
        rt->loadScene("demo");
        seconds(1);
        ASSERT_EQ(Global::musicaLoop.get(), source) << "kept across the load";
        const float playedFor = source->time();
        // Returning to the menu must also restore full volume, which is checked at the end of the
        // visit.
        source->setVolume(0.3f); // as a match left during its opening's fade leaves it
        rt->loadScene("menu_main");
        seconds(0.5f);
        music.clear();
        rt->findAllWithTag("Music", music);
        ASSERT_EQ(music.size(), 1u);
        EXPECT_EQ(music.front(), first);
        EXPECT_EQ(Global::musicaLoop.get(), source);
        EXPECT_TRUE(source->isPlaying());
        EXPECT_GT(source->time(), playedFor) << "not restarted";
        EXPECT_EQ(source->volume(), 1);
    }
}

// The game services' screens, drawn by the game: the leaderboards with the best and the
// dated history, the achievements locked and unlocked; "ServicesBack" closes them.
TEST_F(MainMenuTest, TheServicesScreensShowTheRecordAndClose) {
    open();
    // The scores reported below need a client that is signed in, so the test stops here without
    // one.
    ASSERT_TRUE(Global::mScores && Global::mScores->client().isAuthenticated());
    // The order matters: the best is 7, though it is neither first nor last, and the history
    // newest first reads 5, 7, 3. A board that sorted by score, or took the latest as the best,
    // would show.
    for (std::int64_t s : {3, 7, 5}) Global::mScores->reportScore(s, OrvoScores::RANKING_PARTIDOS);
    Global::mScores->reportAchievement(OrvoScores::LOGRO_NO_HANDS_NO_MATCH);
    frames(2);

    tap("Ranking");
    ASSERT_TRUE(active("ServicesScreen"));
    // Both boards use the same child names, so the search starts from a given parent, not from the
    // whole scene. A missing child gives "(none)", which fails the comparison with a readable
    // message instead of following a null pointer.
    auto textOf = [&](engine::GameObject& under, const char* name) {
        engine::GameObject* o = under.findChild(name);
        return o ? o->getComponent<engine::Text>()->text : std::string("(none)");
    };
    engine::GameObject* matches = rt->find("Board_" + OrvoScores::RANKING_PARTIDOS);
    engine::GameObject* tournaments = rt->find("Board_" + OrvoScores::RANKING_TORNEOS);
    ASSERT_TRUE(matches && tournaments);
    EXPECT_EQ(textOf(*matches, "Title"), "MATCHES WON");
    EXPECT_EQ(textOf(*matches, "Best"), "7");
    EXPECT_EQ(textOf(*matches->findChild("Row0"), "Score"), "5") << "newest first";
    EXPECT_EQ(textOf(*matches->findChild("Row2"), "Score"), "3");
    // Three scores make Row0 to Row2 and no more.
    EXPECT_EQ(matches->findChild("Row3"), nullptr);
    // A board without scores shows a dash for the best and a notice in place of rows.
    EXPECT_EQ(textOf(*tournaments, "Best"), "-");
    EXPECT_NE(tournaments->findChild("Empty"), nullptr);
    tap("ServicesBack");
    frames(1);
    EXPECT_FALSE(active("ServicesScreen"));

    tap("Achievements");
    ASSERT_TRUE(active("ServicesScreen"));
    int locked = 0, unlocked = 0;
    for (const auto& a : OrvoScores::achievementDescriptions()) {
        engine::GameObject* card = rt->find("Achievement_" + a.id);
        ASSERT_NE(card, nullptr) << a.id;
        (textOf(*card, "State") == "UNLOCKED" ? unlocked : locked)++;
        // Checked card by card, so the right count with the wrong achievement unlocked still
        // fails.
        EXPECT_EQ(textOf(*card, "State") == "UNLOCKED", a.id == OrvoScores::LOGRO_NO_HANDS_NO_MATCH) << a.id;
    }
    EXPECT_EQ(unlocked, 1);
    EXPECT_EQ(locked, 9);
    EXPECT_EQ(textOf(*rt->find("ServicesScreen"), "Subtitle"), "1 of 10 unlocked");
    tap("ServicesBack");
    frames(1);
    EXPECT_FALSE(active("ServicesScreen"));
    EXPECT_FALSE(engine::Application::quitRequested());
    // The menu under it answers again.
    tap("Credits");
    EXPECT_TRUE(menu->Creditos->activeSelf());
}

// On every landscape shape from 4:3 to a tall phone's 19.5:9, each control is whole on the
// screen and clear of every other, its caption included.
TEST_F(MainMenuTest, TheControlsFitAndStayApartOnEveryLandscapeScreen) {
    open();
    const char* controls[] = {"Title", "Play", "Sound", "Credits", "Ranking", "Achievements", "Facebook", "Twitter", "MoreGames"};
    const glm::ivec2 screens[] = {{1136, 640}, {1024, 768}, {800, 600}, {1280, 720}, {1920, 1080}, {2436, 1125}, {2532, 1170}};
    for (glm::ivec2 size : screens) {
        SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y));
        rt->setScreenSize(size.x, size.y);
        // The menu's rectangles are read straight after the resize with no frame in between, so
        // the layout has to follow the new size at once.
        std::vector<engine::Rect> rects;
        for (const char* name : controls) {
            engine::GameObject* o = rt->find(name);
            ASSERT_NE(o, nullptr) << name;
            engine::Rect r = o->getComponent<engine::RectTransform>()->screenRect();
            if (engine::GameObject* caption = o->findChild("Caption")) {
                const engine::Rect c = caption->getComponent<engine::RectTransform>()->screenRect();
                const float x0 = std::min(r.x, c.x), y0 = std::min(r.y, c.y);
                // Grows the control's rectangle to take in its caption. A control at x 100, y 100
                // sized 80 by 80 with a caption at x 90, y 70 sized 100 by 30 becomes x 90, y 70,
                // 100 wide and 110 high.
                r = {x0, y0, std::max(r.x + r.width, c.x + c.width) - x0, std::max(r.y + r.height, c.y + c.height) - y0};
            }
            EXPECT_GE(r.x, 0) << name;
            EXPECT_GE(r.y, 0) << name;
            EXPECT_LE(r.x + r.width, static_cast<float>(size.x)) << name;
            EXPECT_LE(r.y + r.height, static_cast<float>(size.y)) << name;
            rects.push_back(r);
        }
        for (std::size_t i = 0; i < rects.size(); ++i)
            for (std::size_t j = i + 1; j < rects.size(); ++j) {
                const engine::Rect &a = rects[i], &b = rects[j];
                // Two rectangles are apart when a gap separates them along at least one axis.
                // Touching counts as apart: one ending at x 100 and one starting at x 100 pass.
                const bool apart = a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y || b.y + b.height <= a.y;
                EXPECT_TRUE(apart) << controls[i] << " overlaps " << controls[j];
            }
    }
    // The services screens shrink their cards to narrower screens, even after they opened.
    rt->setScreenSize(1136, 640);
    tap("Achievements");
    for (glm::ivec2 size : screens) {
        SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y));
        rt->setScreenSize(size.x, size.y);
        // Unlike the menu's controls, the cards are given one frame to fit themselves to the new
        // width. The screen is opened once and then resized, so a fit worked out only at opening
        // would fail.
        frames(1);
        for (const auto& a : OrvoScores::achievementDescriptions()) {
            const engine::Rect r = rt->find("Achievement_" + a.id)->getComponent<engine::RectTransform>()->screenRect();
            EXPECT_GE(r.x, 0) << a.id;
            EXPECT_LE(r.x + r.width, static_cast<float>(size.x)) << a.id;
        }
    }
}

// The menu waiting for a tap, its camera drifting and the finger swaying, allocates nothing;
// nor does a services screen left open.
TEST_F(MainMenuTest, IdleFramesAllocateNothing) {
    open();
    seconds(1);
    // The empty name stands for the menu itself, with nothing tapped. It comes first, because the
    // services screen stays open once shown.
    for (const char* control : {"", "Achievements"}) {
        SCOPED_TRACE(*control ? control : "the menu");
        if (*control) {
            tap(control);
            seconds(0.5f);
        }
        // Taken after the opening or the tap has settled, so what those allocate is not counted;
        // the 120 frames that follow must add nothing.
        const std::size_t before = engine_test::allocationCount();
        frames(120);
        EXPECT_EQ(engine_test::allocationCount(), before);
    }
}

// Seconds are dropped, not rounded: 09:05:59 reads 09:05. The day loses its leading zero and the
// hour keeps it. Text that is not a valid date, such as one with month 13, comes back unchanged,
// so a damaged record is still shown as stored.
TEST(ServicesScreenDates, StoredDatesReadAsDayMonthYearAndTime) {
    const struct {
        const char* stored;
        const char* shown;
    } cases[] = {
        {"2026-12-24T14:51:02Z", "24 Dec 2026, 14:51"},
        {"2027-01-03T09:05:59Z", "3 Jan 2027, 09:05"},
        {"2026-13-01T10:00:00Z", "2026-13-01T10:00:00Z"},
        {"yesterday", "yesterday"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(ServicesScreen::readableDate(c.stored), c.shown) << c.stored;
}

} // namespace
} // namespace game::testing
