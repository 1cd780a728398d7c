// The venue carousel in its real scene: which venue each press shows and from which side it
// slides in, the name and stars that follow a slide, the court skins, select (during a slide
// too) with its fade and the way on, back, and what opening the screen does.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "game/screens/LevelView.h"
#include "tests/game/screens/support/SelectScreenScene.h"

namespace game::testing {
namespace {

class LevelViewTest : public SelectScreenScene {
protected:
    // Opens the screen and waits for its opening fade: until then the overlay takes the taps.
    void openScreen() { openScreen([] {}); }
    template <class Setup>
    void openScreen(Setup&& beforeLoad, bool waitForTheFade = true) {
        open("menu_selectlocation", beforeLoad);
        view = object("LevelView").getComponent<LevelView>();
        ASSERT_NE(view, nullptr);
        shown = view->escenario;
        waiting = view->escenarioCambio;
        if (waitForTheFade) seconds(0.45f);
    }
    static float x(const engine::GameObject* o) { return o->transform().position().x; }
    static const engine::Texture* skin(const engine::GameObject* model, const char* child) {
        const auto* r = model->findChild(child)->getComponent<engine::MeshRenderer>();
        return r->sharedMaterial ? r->sharedMaterial->mainTexture.get() : nullptr;
    }
    std::vector<std::string> stars() const {
        std::vector<engine::Image*> images;
        object("Stars").getComponentsInChildren(images, true);
        std::vector<std::string> names;
        for (const engine::Image* i : images) names.push_back(i->sprite ? i->sprite->name : "<none>");
        return names;
    }

    LevelView* view = nullptr;
    engine::GameObject* shown = nullptr;
    engine::GameObject* waiting = nullptr;
};

struct SlideCase {
    const char* before; // presses that lead to the starting venue: N next, P previous
    bool next;
    int venue;
    const char* name;
    float side; // where the incoming model comes from: +1 the right (+x), -1 the left
};

class LevelViewSlideTest : public LevelViewTest, public ::testing::WithParamInterface<SlideCase> {};

TEST_P(LevelViewSlideTest, ShowsTheNeighbourSlidingInFromTheSideItsDirectionSays) {
    const SlideCase& c = GetParam();
    openScreen();
    for (const char* p = c.before; *p; ++p) {
        tap(*p == 'N' ? "Next" : "Previous");
        seconds(0.3f);
    }
    engine::GameObject* leaving = view->escenario;
    engine::GameObject* incoming = view->escenarioCambio;
    const std::string before = textOf("VenueName");
    tap(c.next ? "Next" : "Previous");
    EXPECT_EQ(view->level, c.venue);
    // Under way: the newcomer on its side of the window, the other leaving by the opposite one.
    EXPECT_GT(x(incoming) * c.side, 0.5f);
    EXPECT_LT(x(leaving) * c.side, -0.05f);
    EXPECT_EQ(textOf("VenueName"), before); // the name follows when the slide ends
    seconds(0.3f);
    EXPECT_NEAR(x(incoming), 0, 1e-4f);
    EXPECT_NEAR(x(leaving), -c.side * LevelView::kSlideDistance, 1e-4f);
    EXPECT_EQ(view->escenario, incoming);
    EXPECT_EQ(view->escenarioCambio, leaving);
    EXPECT_EQ(textOf("VenueName"), c.name);
    EXPECT_FALSE(view->movementLocked);
}

INSTANTIATE_TEST_SUITE_P(Presses, LevelViewSlideTest,
                         ::testing::Values(SlideCase{"", true, 2, "Madrid", 1}, SlideCase{"", false, 5, "New York", -1},
                                           SlideCase{"P", true, 1, "London", 1}, SlideCase{"NN", false, 2, "Madrid", -1},
                                           SlideCase{"NNN", true, 5, "New York", 1}));

TEST_F(LevelViewTest, OpensOnTheFirstVenueWithItsStarsAndShowsEachVenuesStarsAsItArrives) {
    openScreen([] {
        DataStore::setLevelStars(2, 3);
        DataStore::setLevelStars(3, 2);
    });
    EXPECT_EQ(textOf("VenueName"), "London");
    const std::vector<std::string> none{"GUI/star_off", "GUI/star_off", "GUI/star_off"};
    EXPECT_EQ(stars(), none);
    tap("Next");
    seconds(0.3f);
    EXPECT_EQ(stars(), (std::vector<std::string>{"GUI/star_on", "GUI/star_on", "GUI/star_on"}));
    tap("Next");
    seconds(0.3f);
    EXPECT_EQ(textOf("VenueName"), "Paris");
    EXPECT_EQ(stars(), (std::vector<std::string>{"GUI/star_on", "GUI/star_on", "GUI/star_off"}));
}

TEST_F(LevelViewTest, EachModelWearsItsVenuesCourtButTheNetKeepsItsOwn) {
    openScreen();
    const engine::Texture* net = skin(waiting, "Net");
    ASSERT_NE(net, nullptr);
    EXPECT_EQ(skin(shown, "campo")->name, "nivel1");
    tap("Next");
    seconds(0.3f);
    EXPECT_EQ(skin(waiting, "campo")->name, "nivel2");
    EXPECT_EQ(skin(shown, "campo")->name, "nivel1"); // each model has a material of its own
    EXPECT_EQ(skin(waiting, "Net"), net);
    EXPECT_EQ(skin(shown, "Net"), net);
}

TEST_F(LevelViewTest, ASecondPressDuringASlideIsIgnored) {
    openScreen();
    tap("Next");
    ASSERT_TRUE(view->movementLocked);
    tap("Next");
    tap("Previous");
    EXPECT_EQ(view->level, 2);
    seconds(0.3f);
    EXPECT_FALSE(view->movementLocked);
    EXPECT_EQ(textOf("VenueName"), "Madrid");
    tap("Next");
    EXPECT_EQ(view->level, 3);
}

TEST_F(LevelViewTest, SelectDuringASlideTakesTheVenueSlidingInAndMovesOnAfterTheFade) {
    openScreen();
    ASSERT_EQ(loaderAlpha(), 0);
    tap("Next");
    tap("Select");
    EXPECT_EQ(Global::level, 2);
    EXPECT_EQ(DataStore::getSavedLevel(), 2);
    EXPECT_TRUE(DataStore::isSaved());
    // The overlay closes over 0.4 s; the next screen opens half a second after the press.
    seconds(0.4f);
    EXPECT_EQ(loaderAlpha(), 1);
    EXPECT_TRUE(log.contains("changeLoaderAlpha -> 1"));
    EXPECT_FALSE(opened("menu_selectplayer"));
    seconds(0.15f);
    EXPECT_TRUE(opened("menu_selectplayer"));
    EXPECT_FALSE(opened("menu_selectlocation"));
}

TEST_F(LevelViewTest, BackLeavesForTheMainMenuButNotOnceSelectHasBeenPressed) {
    for (bool byKey : {false, true}) {
        SCOPED_TRACE(byKey ? "the back key" : "the back control");
        openScreen();
        if (byKey) backKey();
        else tap("Back");
        seconds(0.45f);
        EXPECT_FALSE(asked("menu_main"));
        seconds(0.1f);
        EXPECT_TRUE(asked("menu_main"));
        log.clear();
    }
    openScreen();
    tap("Select");
    backKey();
    seconds(0.6f);
    EXPECT_TRUE(opened("menu_selectplayer"));
    EXPECT_FALSE(asked("menu_main"));
}

TEST_F(LevelViewTest, OpeningClearsTheSavedGameAndRestartsTheMusic) {
    engine::AudioSource* music = nullptr;
    openScreen([&] {
        DataStore::setSavedLevel(4);
        DataStore::setSavedPlayer(3);
        auto& o = rt->createObject("MenuMusic");
        rt->keepAcrossLoads(o);
        music = &o.addComponent<engine::AudioSource>();
        music->clip = engine::AudioClip::silent("menu theme", 30);
        Global::musicaLoop = music;
    }, false);
    EXPECT_FALSE(DataStore::isSaved());
    EXPECT_TRUE(music->isPlaying());
    // Opaque from the first frame, then faded in.
    EXPECT_GT(loaderAlpha(), 0.5f);
    seconds(0.45f);
    EXPECT_EQ(loaderAlpha(), 0);
    EXPECT_FALSE(object("Loader").activeSelf());
    EXPECT_TRUE(log.contains("changeLoaderAlpha -> 0"));
}

} // namespace
} // namespace game::testing
