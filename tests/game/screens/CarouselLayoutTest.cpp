// The two selection screens' layout at the landscape shapes phones come in, the window
// resized from one to the next: the title ribbon, the framed window, its arrows, the name
// plate (with the venue's stars hanging from it), the select and back controls, each clear
// of the others and of the screen's edges; the plate's contents on the plate.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "tests/game/screens/support/SelectScreenScene.h"
#include "tests/support/LayoutRects.h"

namespace game::testing {
namespace {

using testsupport::clearOfTheEdges;
using testsupport::expectApart;
using testsupport::LayoutPart;
using testsupport::holds;
using testsupport::overlap;
using testsupport::ScreenSize;

using testsupport::kEdgeRoom;

class CarouselLayoutTest : public SelectScreenScene, public ::testing::WithParamInterface<const char*> {
protected:
    engine::Rect rectOf(const char* name) const { return object(name).getComponent<engine::RectTransform>()->screenRect(); }
};

TEST_P(CarouselLayoutTest, TheControlsStayClearOfEachOtherAndOfTheEdges) {
    open(GetParam());
    const bool venues = std::string(GetParam()) == "menu_selectlocation";
    const engine::Canvas* canvas = object("Canvas").getComponent<engine::Canvas>();
    for (const ScreenSize& size : testsupport::kLandscapeSizes) {
        SCOPED_TRACE(size.name);
        rt->setScreenSize(size.width, size.height);
        frames(1);
        const float room = kEdgeRoom * canvas->scaleFactor();
        std::vector<LayoutPart> parts = {{"the framed window", rectOf("Frame")}, {"the previous arrow", rectOf("Previous")},
                                   {"the next arrow", rectOf("Next")},     {"the name plate", rectOf("Plate")},
                                   {"the select control", rectOf("Select")}, {"the back control", rectOf("Back")}};
        for (const LayoutPart& p : parts) EXPECT_TRUE(clearOfTheEdges(p.rect, size.width, size.height, room)) << p.what;
        // The ribbon's picture has its own room above the ribbon.
        const engine::Rect title = rectOf("Title");
        EXPECT_TRUE(clearOfTheEdges(title, size.width, size.height, 0)) << "the title ribbon";
        parts.push_back({"the title ribbon", title});
        expectApart(parts);
        if (venues) {
            // The stars hang from the plate's rim, clear of everything else.
            const engine::Rect stars = rectOf("Stars");
            EXPECT_TRUE(clearOfTheEdges(stars, size.width, size.height, room)) << "the stars";
            for (const LayoutPart& p : parts) {
                if (p.what == "the name plate") continue;
                EXPECT_FALSE(overlap(stars, p.rect)) << "the stars overlap " << p.what;
            }
        }

        const engine::Rect plate = rectOf("Plate");
        for (const char* onPlate : venues ? std::vector<const char*>{"VenueName"} : std::vector<const char*>{"Flag", "PlayerName"})
            EXPECT_TRUE(holds(plate, rectOf(onPlate))) << onPlate << " runs off the plate";
        if (!venues) {
            EXPECT_FALSE(overlap(rectOf("Flag"), rectOf("PlayerName"))) << "the name runs into the flag";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, CarouselLayoutTest, ::testing::Values("menu_selectlocation", "menu_selectplayer"),
                         [](const auto& info) { return std::string(info.param) == "menu_selectlocation" ? "Venues" : "Characters"; });

} // namespace
} // namespace game::testing
