// The keyed clip tables as the scene data stores and loads them: the two parallel lists,
// the ready switch, and the failures of a damaged table.
#include <memory>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "game/match/AudioActionDictionary.h"
#include "game/match/AudioDictionary.h"
#include "game/match/AudioPuntosDictionary.h"

namespace game {
namespace {

// The tests compare clips as shared pointers, so a table has to hand back the very object it was
// given and not an equal copy.
std::shared_ptr<engine::AudioClip> clip(const char* name) { return engine::AudioClip::silent(name, 0.5f); }

TEST(EditableDictionary, StoredPairsLoadBackExactly) {
    const auto a = clip("A"), b = clip("B");
    AudioActionDictionary stored;
    stored.ready = true;
    stored.keys = {RefereeAction::Let};  // stale lists are replaced
    stored.values = {clip("stale"), clip("stale")};
    stored.emplace(RefereeAction::In, a);
    stored.emplace(RefereeAction::Out, b);
    // Rebuilds both lists from the map, so the one stale key and two stale values give way to two
    // of each.
    stored.onBeforeSerialize();
    ASSERT_EQ(stored.keys.size(), 2u);
    ASSERT_EQ(stored.values.size(), 2u);
    // The order of the keys is left open: each value is checked through the key at its own index,
    // so only the pairing counts.
    for (std::size_t i = 0; i < 2; ++i) EXPECT_EQ(stored.values[i], stored.at(stored.keys[i]));

    AudioActionDictionary loaded;
    loaded.ready = true;
    // An entry missing from the lists must be gone after loading, or the size below would be 3.
    loaded.emplace(RefereeAction::Fault, clip("left over"));
    loaded.keys = stored.keys;
    loaded.values = stored.values;
    loaded.onAfterDeserialize();
    EXPECT_EQ(loaded.size(), 2u);
    EXPECT_EQ(loaded.at(RefereeAction::In), a);
    EXPECT_EQ(loaded.at(RefereeAction::Out), b);
}

// ready is left at its initial value here, and both hooks must then do nothing: loading leaves the
// map empty and storing leaves the old lists in place.
TEST(EditableDictionary, NotReadyTouchesNeitherSide) {
    AudioPuntosDictionary table;
    table.keys = {"deuce"};
    table.values = {clip("deuce")};
    table.onAfterDeserialize();
    EXPECT_TRUE(table.empty());

    table.emplace("advantage", clip("advantage"));
    table.onBeforeSerialize();
    ASSERT_EQ(table.keys.size(), 1u);
    EXPECT_EQ(table.keys[0], "deuce");
}

TEST(EditableDictionary, ADamagedTableFailsAtTheBadKeyAndKeepsWhatCameBefore) {
    struct Row {
        const char* damage;
        std::vector<std::string> keys;
        int values;
        std::size_t kept;
    };
    const Row rows[] = {
        {"a key twice", {"deuce", "advantage", "deuce", "15-0"}, 4, 2},
        {"a value short", {"deuce", "advantage"}, 1, 1},
        {"extra values", {"deuce"}, 3, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.damage);
        AudioPuntosDictionary table;
        table.ready = true;
        table.keys = row.keys;
        for (int i = 0; i < row.values; ++i) table.values.push_back(clip(("clip " + std::to_string(i)).c_str()));
        // kept doubles as the switch for the expected failure. With "deuce" twice, two entries
        // load, the third key throws and "15-0" is never reached: 2 of 4 kept. Surplus values do
        // not throw, since every key found its own.
        if (row.kept < row.keys.size()) {
            EXPECT_ANY_THROW(table.onAfterDeserialize());
        } else {
            EXPECT_NO_THROW(table.onAfterDeserialize());
        }
        EXPECT_EQ(table.size(), row.kept);
        // "deuce" comes first in each row, so it belongs to value 0. In the first row this also
        // shows that the repeated key did not overwrite it with value 2.
        EXPECT_EQ(table.at("deuce"), table.values[0]);
        // The lock is given back after a failure too.
        ASSERT_TRUE(AudioPuntosDictionary::thisLock().try_lock());
        // Undoes the probe's own lock, which would otherwise still be held when the next row
        // loads.
        AudioPuntosDictionary::thisLock().unlock();
    }
}

// The lock belongs to the key and value types and not to a table object, so loading one
// string-keyed table can hold up another, while the table keyed by RefereeAction has a lock of its
// own.
TEST(EditableDictionary, TablesOfTheSameTypesShareOneLock) {
    EXPECT_EQ(&AudioPuntosDictionary::thisLock(), &AudioDictionary::thisLock());
    EXPECT_NE(&AudioPuntosDictionary::thisLock(), &AudioActionDictionary::thisLock());
}

} // namespace
} // namespace game
