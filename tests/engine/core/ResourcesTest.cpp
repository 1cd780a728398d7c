// Files asked for ahead of their use: decoded on the worker, taken by the load that needs
// them, decoded on the spot when the worker has not got to them, and nothing asked of a file
// that is not there.
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

#include <gtest/gtest.h>

#include "tests/engine/platform/ScratchDirectory.h"

#include <fstream>
#include <future>
#include <memory>
#include <string>
#include <chrono>
#include <thread>

namespace {

struct Note {
    std::string text;
    std::thread::id decodedOn;
};

class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"slow", "a", "b"}) std::ofstream(dir / (std::string(name) + ".txt")) << name;
        resources.setRoot(dir.path());
        // "slow" waits for the gate, so that what is queued behind it stays queued.
        resources.setFileLoader<Note>({".txt"}, [this](const std::filesystem::path& p) -> std::shared_ptr<Note> {
            if (p.stem() == "slow") {
                slowStarted.set_value();
                gateOpen.wait();
            }
            std::ifstream in(p);
            auto note = std::make_shared<Note>();
            in >> note->text;
            note->decodedOn = std::this_thread::get_id();
            if (note->text == "b" && failB) return nullptr;
            return note;
        });
    }

    engine::LogCapture log;
    testsupport::ScratchDirectory dir;
    std::promise<void> slowStarted, gate;
    std::shared_future<void> gateOpen = gate.get_future().share();
    bool failB = false;
    engine::Resources resources;
};

TEST_F(ResourcesTest, APrefetchIsDecodedOnTheWorkerOrOnTheSpotWhenStillQueued) {
    if (!engine::Resources::kBackgroundLoading) GTEST_SKIP() << "no threads in this build";
    resources.prefetch<Note>("slow");
    resources.prefetch<Note>("a");
    resources.prefetch<Note>("missing");
    EXPECT_TRUE(resources.prefetched<Note>("a"));
    EXPECT_FALSE(resources.prefetched<Note>("missing"));
    slowStarted.get_future().wait();

    // "a" waits behind "slow": its load does not.
    auto a = resources.load<Note>("a");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->text, "a");
    EXPECT_EQ(a->decodedOn, std::this_thread::get_id());
    EXPECT_FALSE(resources.prefetched<Note>("a"));

    gate.set_value();
    resources.finishPrefetches(); // returns once "slow" is decoded, still waiting for its load
    EXPECT_TRUE(resources.prefetched<Note>("slow"));
    auto slow = resources.load<Note>("slow");
    ASSERT_NE(slow, nullptr);
    EXPECT_EQ(slow->text, "slow");
    EXPECT_NE(slow->decodedOn, std::this_thread::get_id());
    EXPECT_EQ(resources.load<Note>("slow"), slow); // kept, as any load
    EXPECT_TRUE(resources.unprefetchedLoads().empty());

    EXPECT_EQ(resources.load<Note>("missing"), nullptr);
    EXPECT_TRUE(log.contains("missing resource \"missing\""));
}

TEST_F(ResourcesTest, AFailedPrefetchIsReportedByItsLoadAndAPendingOneDoesNotHoldUpTheEnd) {
    if (!engine::Resources::kBackgroundLoading) GTEST_SKIP() << "no threads in this build";
    failB = true;
    resources.prefetch<Note>("b");
    EXPECT_EQ(resources.load<Note>("b"), nullptr);
    EXPECT_TRUE(log.contains("resource \"b\" could not be read"));

    // Left queued behind a job under way when the resources go: dropped, not decoded.
    int decoded = 0;
    {
        engine::Resources later;
        later.setRoot(dir.path());
        later.setFileLoader<Note>({".txt"}, [&decoded](const std::filesystem::path&) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            ++decoded;
            return std::make_shared<Note>();
        });
        later.prefetch<Note>("a");
        later.prefetch<Note>("b");
        later.prefetch<Note>("slow");
    }
    EXPECT_LT(decoded, 3);
}

} // namespace
