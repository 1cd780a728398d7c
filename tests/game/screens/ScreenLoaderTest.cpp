// The loader overlay of each menu screen, headless, at the landscape shapes phones come in:
// while it covers the screen (the screen has just opened) its backdrop spans the whole
// screen, the loading picture keeps its square shape from the bottom edge to the top in the
// middle, and a tap on the screen's main control lands on the overlay instead; once the fade
// in is over the control takes the tap.
#include <memory>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ScreenProbe.h"
#include "game/screens/LoaderFade.h"
#include "tests/game/screens/support/MenuScreenScene.h"
#include "tests/support/LoaderOverlayShape.h"

namespace {

using namespace game;

struct Screen {
    const char* scene;
    const char* control; // what a player taps first on it
};
void PrintTo(const Screen& s, std::ostream* os) { *os << s.scene; }
const Screen kScreens[] = {
    {"menu_main", "Play"},
    {"menu_selectlocation", "Back"},
    {"menu_selectplayer", "Select"},
    {"menu_tournament", "Select"},
};

struct ScreenSize {
    const char* name;
    int width, height;
};
const ScreenSize kSizes[] = {{"16:9", 1136, 640}, {"4:3", 1024, 768}, {"19.5:9", 1560, 720}, {"20:9", 2400, 1080}};

std::shared_ptr<engine::Sprite> picture(const char* name, int width, int height) {
    auto texture = std::make_shared<engine::Texture>();
    texture->width = width;
    texture->height = height;
    auto sprite = engine::Sprite::fromTexture(texture);
    sprite->name = name;
    return sprite;
}

class ScreenLoaderTest : public ::testing::TestWithParam<Screen>, protected game::testing::MenuScreenScene {
protected:
    void SetUp() override {
        open(GetParam().scene, [this] {
            rt->resources().add("GUI/loader", loaderPicture);
            rt->resources().add("GUI/loader_backdrop", loaderBackdrop);
        });
    }
    void TearDown() override { close(); }
    engine::GameObject* picked(const char* name) {
        engine::GameObject* o = rt->find(name);
        EXPECT_NE(o, nullptr) << name;
        if (!o) return nullptr;
        const auto at = engine::ScreenProbe::uiCentre(*o);
        EXPECT_TRUE(at.has_value()) << name;
        return at ? rt->eventSystem().pick(*at) : nullptr;
    }

    std::shared_ptr<engine::Sprite> loaderPicture = picture("GUI/loader", 512, 512);
    std::shared_ptr<engine::Sprite> loaderBackdrop = picture("GUI/loader_backdrop", 16, 512);
};

TEST_P(ScreenLoaderTest, CoversTheScreenWithThePictureAtItsOwnShapeUntilTheFadeInEnds) {
    engine::GameObject* loader = rt->find("Loader");
    ASSERT_NE(loader, nullptr) << "the overlay covers the screen as it opens";
    EXPECT_GT(LoaderFade::alpha(loader), 0.5f); // one frame into its fade
    auto* canvas = loader->parent() ? loader->parent()->getComponent<engine::Canvas>() : nullptr;
    ASSERT_NE(canvas, nullptr);
    for (const ScreenSize& size : kSizes) {
        SCOPED_TRACE(size.name);
        rt->setScreenSize(size.width, size.height);
        ASSERT_NO_FATAL_FAILURE(testsupport::expectLoaderOverlayShape(*canvas, loaderBackdrop->texture.get(),
                                                                      loaderPicture->texture.get(), size.width, size.height));
        EXPECT_EQ(picked(GetParam().control), loader) << "a tap reaches " << GetParam().control << " through the overlay";
    }

    frames(60); // the fade in takes 0.4 s
    EXPECT_EQ(rt->find("Loader"), nullptr);
    engine::GameObject* control = rt->find(GetParam().control);
    ASSERT_NE(control, nullptr);
    engine::GameObject* hit = picked(GetParam().control);
    ASSERT_NE(hit, nullptr);
    bool onControl = false;
    for (engine::GameObject* o = hit; o; o = o->parent()) onControl = onControl || o == control;
    EXPECT_TRUE(onControl) << hit->name() << " takes the tap";
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenLoaderTest, ::testing::ValuesIn(kScreens), [](const auto& info) {
    std::string name;
    for (const char* c = info.param.scene; *c; ++c)
        if (*c != '_') name += *c;
    return name;
});

} // namespace
