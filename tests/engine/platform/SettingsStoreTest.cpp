/*
 * Runs one shared set of expectations against the memory store and the file store, so that callers
 * can switch between them without noticing. Each parameterised test builds its store through the
 * factory it is given, inside a fresh scratch directory. Separate tests then cover the memory
 * store's flush counter with its forced failure, and the process-wide active store, including what
 * happens when null is installed.
 */
#include "engine/platform/SettingsStore.h"

#include "engine/core/Log.h"
#include "engine/platform/FileSettingsStore.h"
#include "engine/platform/MemorySettingsStore.h"
#include "tests/engine/platform/ScratchDirectory.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using engine::FileSettingsStore;
using engine::LogCapture;
using engine::MemorySettingsStore;
using engine::SettingsStore;

namespace {

// What the game may rely on from any store, run against each implementation.
struct StoreFactory {
    const char* name;
    std::function<std::unique_ptr<SettingsStore>(const std::filesystem::path&)> make;
};

class SettingsStoreContractTest : public ::testing::TestWithParam<StoreFactory> {
protected:
    testsupport::ScratchDirectory scratch;
    // Must stay below scratch: members are built in declaration order, so the directory exists
    // before the factory gets its path, and the store is destroyed before the directory is
    // removed.
    std::unique_ptr<SettingsStore> store = GetParam().make(scratch.path());
};

TEST_P(SettingsStoreContractTest, KeysAreSetReadReplacedAndDeleted) {
    EXPECT_FALSE(store->hasKey("save"));
    EXPECT_EQ("", store->getString("save"));
    EXPECT_EQ("fallback", store->getString("save", "fallback"));

    store->setString("save", "{\"a\":1}");
    store->setString("", "");
    EXPECT_TRUE(store->hasKey("save"));
    EXPECT_TRUE(store->hasKey("")) << "an empty value is still a value";
    EXPECT_EQ("", store->getString("", "fallback"));

    store->setString("save", "second");
    EXPECT_EQ("second", store->getString("save", "fallback"));
    EXPECT_FALSE(store->hasKey("sav")) << "keys are whole strings, not prefixes";

    // The second call deletes a key that is already gone, which must be harmless.
    store->deleteKey("save");
    store->deleteKey("save");
    EXPECT_FALSE(store->hasKey("save"));
    EXPECT_EQ("fallback", store->getString("save", "fallback"));
    EXPECT_TRUE(store->flush());
}

INSTANTIATE_TEST_SUITE_P(
    Stores, SettingsStoreContractTest,
    ::testing::Values(
        StoreFactory{"Memory", [](const std::filesystem::path&) { return std::make_unique<MemorySettingsStore>(); }},
        StoreFactory{"File", [](const std::filesystem::path& dir) { return std::make_unique<FileSettingsStore>(dir); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MemorySettingsStoreTest, CountsFlushesAndCanBeMadeToFailThem) {
    MemorySettingsStore store;
    store.setString("k", "v");
    EXPECT_TRUE(store.flush());
    EXPECT_TRUE(store.flush());
    EXPECT_EQ(2, store.flushCount());

    store.setFailFlushes(true);
    // Capturing starts after the two good flushes, so the single line counted below belongs to the
    // failed one.
    LogCapture log;
    EXPECT_FALSE(store.flush());
    // A failed flush is counted too: two good ones plus this one make 3.
    EXPECT_EQ(3, store.flushCount());
    EXPECT_EQ(1u, log.lines().size());
    EXPECT_EQ("v", store.getString("k"));
}

TEST(SettingsStoreActiveTest, IsNeverNullAndFollowsSetActive) {
    auto installed = std::make_shared<MemorySettingsStore>();
    SettingsStore::setActive(installed);
    SettingsStore::active().setString("k", "v");
    EXPECT_EQ("v", installed->getString("k"));

    SettingsStore::setActive(nullptr);
    // Compares addresses; the local shared_ptr keeps the old store alive, so it can still be read
    // after being replaced.
    EXPECT_NE(installed.get(), &SettingsStore::active());
    EXPECT_FALSE(SettingsStore::active().hasKey("k"));
    SettingsStore::active().setString("k", "w"); // usable, not a dangling or null store
    EXPECT_EQ("v", installed->getString("k"));
}

} // namespace
