// The tournament screen's layout at the landscape shapes phones come in, the window resized
// from one to the next: before the first match (the longest photo ladder) the heading, the
// two name plates, the VS badge, the photos and the select control clear of each other and
// of the screen's edges; at the end of a won and of a lost tournament the banner and the
// share controls too, once they have settled.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/career/Tournament.h"
#include "game/match/Global.h"
#include "tests/game/screens/support/MenuScreenScene.h"
#include "tests/support/LayoutRects.h"

namespace game::testing {
namespace {

using testsupport::clearOfTheEdges;
using testsupport::expectApart;
using testsupport::LayoutPart;
using testsupport::ScreenSize;

using testsupport::kEdgeRoom;

enum class Staging { FirstMatch, Won, Lost };

class TournamentScreenLayoutTest : public ::testing::TestWithParam<Staging>, protected MenuScreenScene {
protected:
    void SetUp() override {
        open("menu_tournament", [] {
            Tournament& t = *Global::tournament;
            if (GetParam() == Staging::Won) {
                for (int i = 0; i < 6; ++i) t.playRound(true);
                Global::player2 = t.participants[7]; // the final's opponent
                t.playRound(true);
            } else if (GetParam() == Staging::Lost) {
                for (int i = 0; i < 4; ++i) t.playRound(true);
                Global::player2 = t.participants[5];
                t.playRound(false);
            }
        });
        // The staging has run: the beaten opponent has gone, or the banner and the share
        // controls have come to rest.
        frames(60 * 7);
    }
    void TearDown() override { close(); }

    engine::Rect rectOf(engine::GameObject& o) const { return o.getComponent<engine::RectTransform>()->screenRect(); }
    engine::Rect rectOf(const char* name) const {
        engine::GameObject* o = rt->find(name);
        EXPECT_NE(o, nullptr) << name;
        return o ? rectOf(*o) : engine::Rect{};
    }
};

TEST_P(TournamentScreenLayoutTest, TheControlsStayClearOfEachOtherAndOfTheEdges) {
    const engine::Canvas* canvas = rt->find("Canvas")->getComponent<engine::Canvas>();
    for (const ScreenSize& size : testsupport::kLandscapeSizes) {
        SCOPED_TRACE(size.name);
        rt->setScreenSize(size.width, size.height);
        frames(1);
        const float room = kEdgeRoom * canvas->scaleFactor();
        std::vector<LayoutPart> parts = {{"the venue", rectOf("VenueText")}, {"the round", rectOf("RoundText")},
                                   {"the VS badge", rectOf("VS")}, {"the select control", rectOf("Select")}};
        // A name plate with its medallion, unless the medallion has gone onto the banner.
        for (const char* plate : {"PlayerFrame", "OpponentFrame"}) {
            engine::GameObject* o = rt->find(plate);
            if (!o) continue;
            parts.push_back({std::string("the name plate ") + plate, rectOf(*o), plate});
            for (const char* medal : {"PlayerMedal", "OpponentMedal"})
                if (engine::GameObject* m = o->findChild(medal)) parts.push_back({medal, rectOf(*m), plate});
        }
        if (GetParam() == Staging::FirstMatch) {
            engine::GameObject* anchor = rt->find("Anchor");
            ASSERT_NE(anchor, nullptr);
            int photos = 0;
            for (std::size_t i = 0; i < anchor->childCount(); ++i) {
                if (!anchor->child(i).activeSelf()) continue;
                parts.push_back({"photo " + std::to_string(++photos), rectOf(anchor->child(i))});
            }
            ASSERT_EQ(photos, 6);
        } else {
            parts.push_back({"the banner", rectOf("WinnerBanner")});
            parts.push_back({"the facebook control", rectOf("Facebook")});
            parts.push_back({"the twitter control", rectOf("Twitter")});
        }
        for (const LayoutPart& p : parts) EXPECT_TRUE(clearOfTheEdges(p.rect, size.width, size.height, room)) << p.what;
        expectApart(parts);
    }
}

std::string stagingName(const ::testing::TestParamInfo<Staging>& info) {
    static const char* const names[] = {"BeforeTheFirstMatch", "AfterAWonTournament", "AfterALostTournament"};
    return names[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Stagings, TournamentScreenLayoutTest, ::testing::Values(Staging::FirstMatch, Staging::Won, Staging::Lost),
                         stagingName);

} // namespace
} // namespace game::testing
