// The shared helpers: the full-circle angle, rotation about a pivot, and a random clip.
#include <memory>
#include <numbers>
#include <set>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "game/match/Extensions.h"

namespace game {
namespace {

// Seen with x to the right and y up, the angle runs clockwise from the first vector to the second.
// From +x to (1,1) is 45 degrees the other way round, hence 360 - 45 = 315. A vector without
// length in the xy plane gives 0.
TEST(Extensions, FullAngleTurnsFromPlusYTowardsPlusX) {
    struct Row { glm::vec3 from, to; float degrees; };
    const Row rows[] = {
        {{1, 0, 0}, {0, 1, 0}, 270},
        {{0, 1, 0}, {1, 0, 0}, 90},
        {{1, 0, 0}, {-1, 0, 0}, 180},
        {{0, -1, 0}, {0, 1, 0}, 180},
        {{1, 0, 0}, {1, 1, 0}, 315},
        {{1, 1, 0}, {1, 0, 0}, 45},
        {{2, 0, 0}, {0, 3, 0}, 270},   // lengths do not matter
        {{1, 0, 5}, {0, 1, -3}, 270},  // nor does z
        {{0, 0, 0}, {1, 0, 0}, 0},
        {{1, 0, 0}, {0, 0, 4}, 0},     // no length once z is dropped
        {{1, 0, 0}, {1, 0, 0}, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "(" << row.from.x << "," << row.from.y << "," << row.from.z << ") to (" << row.to.x
                                        << "," << row.to.y << "," << row.to.z << ")");
        EXPECT_NEAR(Extensions::FullAngle(row.from, row.to), row.degrees, 1e-3f);
    }
}

TEST(Extensions, FullAngleStaysBelowAFullCircle) {
    // A hair past parallel on the turning side: a whole turn less a rounding error.
    for (float y : {1e-5f, 1e-7f, 1e-9f}) {
        // The target lies a hair counter-clockwise, so the true angle is just under 360. For y =
        // 1e-7 the gap is about 0.000006 degrees, less than a float can resolve near 360, and a
        // plain subtraction would round to exactly 360. Either 0 or a value just below 360 is
        // accepted.
        const float a = Extensions::FullAngle({1, 0, 0}, {1, y, 0});
        EXPECT_GE(a, 0) << y;
        EXPECT_LT(a, 360) << y;
    }
}

TEST(Extensions, RotateAroundPoint) {
    const glm::quat quarter = glm::angleAxis(std::numbers::pi_v<float> / 2, glm::vec3(0, 1, 0));
    // The offset from the pivot is (1,0,0). A quarter turn about +y carries it to (0,0,-1), and
    // adding the pivot back gives (1,0,-1).
    const glm::vec3 p = Extensions::rotateAroundPoint({2, 0, 0}, {1, 0, 0}, quarter);
    EXPECT_NEAR(glm::distance(p, glm::vec3(1, 0, 0)), 1, 1e-6f);
    EXPECT_NEAR(p.x, 1, 1e-6f);
    EXPECT_NEAR(p.y, 0, 1e-6f);
    EXPECT_NEAR(p.z, -1, 1e-6f);
    // The pivot itself does not move.
    const glm::vec3 pivot(3, -2, 5);
    // angleAxis expects an axis of unit length, so the slanted one is normalized first.
    const glm::vec3 same = Extensions::rotateAroundPoint(pivot, pivot, glm::angleAxis(1.0f, glm::normalize(glm::vec3(1, 2, 3))));
    EXPECT_NEAR(glm::distance(same, pivot), 0, 1e-6f);
}

// The order of the members matters: source is created from runtime, which must exist by then, and
// log is built before both and destroyed after them.
class PlayRandom : public ::testing::Test {
protected:
    engine::LogCapture log;
    engine::Runtime runtime;
    engine::AudioSource& source = runtime.createObject("Source").addComponent<engine::AudioSource>();
};

TEST_F(PlayRandom, OneClipIsAlwaysThatClip) {
    const auto only = engine::AudioClip::silent("only", 2.0f);
    // Repeated so that a draw which could step past the single entry has several chances to show.
    for (int i = 0; i < 5; ++i) {
        Extensions::PlayRandom(source, {only});
        EXPECT_EQ(source.clip, only);
        EXPECT_TRUE(source.isPlaying());
    }
}

TEST_F(PlayRandom, EveryClipOfTheListCanComeUp) {
    // The fixed seed makes every run draw the same clips. With even odds, 60 draws would miss one
    // of the three less than once in ten billion seeds.
    engine::Random::seed(3);
    const std::vector<std::shared_ptr<engine::AudioClip>> clips = {
        engine::AudioClip::silent("a", 1), engine::AudioClip::silent("b", 1), engine::AudioClip::silent("c", 1)};
    std::set<std::string> heard;
    for (int i = 0; i < 60; ++i) {
        Extensions::PlayRandom(source, clips);
        heard.insert(source.clip->name);
    }
    EXPECT_EQ(heard, (std::set<std::string>{"a", "b", "c"}));
}

TEST_F(PlayRandom, StartsTheNewClipFromItsBeginning) {
    Extensions::PlayRandom(source, {engine::AudioClip::silent("long", 3.0f)});
    // Thirty frames of 1/60 s bring the clip to about 0.5 s; the check for 0.4 leaves room for
    // rounding and a late first frame.
    runtime.runFrames(30, 1.0f / 60);
    ASSERT_GT(source.time(), 0.4f);
    const auto next = engine::AudioClip::silent("next", 1.0f);
    Extensions::PlayRandom(source, {next});
    EXPECT_EQ(source.clip, next);
    EXPECT_EQ(source.time(), 0);
    // Had the old position of 0.5 s been carried over, another half second would reach the end of
    // this one-second clip and it would have stopped.
    runtime.runFrames(30, 1.0f / 60);
    EXPECT_TRUE(source.isPlaying()) << "the new clip plays its whole length";
}

TEST_F(PlayRandom, AnEmptyListPlaysNothing) {
    const auto before = engine::AudioClip::silent("before", 1.0f);
    // The clip is assigned but not played, so the checks below show that an empty list neither
    // replaces it nor starts it.
    source.clip = before;
    Extensions::PlayRandom(source, {});
    EXPECT_EQ(source.clip, before);
    EXPECT_FALSE(source.isPlaying());
}

} // namespace
} // namespace game
