/*
 * Checks that the score keys a referee can form lead to a voice clip with the right words and
 * path. A small model of the referee builds keys from score steps, and the first test feeds it the
 * reachable pairs to look for gaps in the table. The others pin down the spoken text, the paths
 * and the uniqueness of keys.
 */
#include "assets/audio/VoiceKeys.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace game {
namespace {

// The announcement key as the referee forms it from the server's and the receiver's
// score steps (0 = love ... 3 = forty, 4 = advantage, 5 = set won from advantage).
std::string refereeKey(int server, int receiver) {
    static const char* const text[] = {"0", "15", "30", "40"};
    std::string key;
    // A side past forty adds no text, so a won game leaves a partial key: steps 5 and 3 give "40",
    // steps 0 and 5 give "0-". This is why such odd keys mean "Game, set and match".
    if (server <= 3) key += std::string(text[server]) + "-";
    if (receiver <= 3) key += text[receiver];
    // These replace the key assembled above, so "40-40" is built but never returned.
    if (server == 3 && receiver == 3) key = "deuce";
    else if (server == 4 || receiver == 4) key = "advantage";
    return key;
}

TEST(VoiceKeys, EveryKeyTheRefereeCanFormHasAClip) {
    for (int s = 0; s <= 5; ++s)
        for (int r = 0; r <= 5; ++r) {
            // Both sides past forty never stands: advantage against advantage is deuce again.
            if (s >= 4 && r >= 4) continue;
            const std::string key = refereeKey(s, r);
            EXPECT_NE(VoiceKeys::findScore(key), nullptr) << "server " << s << ", receiver " << r << ": \"" << key << "\"";
        }
}

TEST(VoiceKeys, AnnouncesAsAnUmpireDoes) {
    struct Case { const char* key; const char* text; const char* path; };
    const Case cases[] = {
        {"0-0", "Love all", "Voices/score/0-0"},
        {"15-0", "Fifteen love", "Voices/score/15-0"},
        {"0-30", "Love thirty", "Voices/score/0-30"},
        {"30-30", "Thirty all", "Voices/score/30-30"},
        {"40-15", "Forty fifteen", "Voices/score/40-15"},
        {"15-40", "Fifteen forty", "Voices/score/15-40"},
        {"deuce", "Deuce", "Voices/score/deuce"},
        {"advantage", "Advantage", "Voices/score/advantage"},
        {"40", "Game, set and match", "Voices/score/match"},
        {"0-", "Game, set and match", "Voices/score/match"},
    };
    for (const Case& c : cases) {
        const VoiceKeys::ScoreLine* line = VoiceKeys::findScore(c.key);
        // findScore returns null for an unknown key, so the test must stop here before line is
        // dereferenced.
        ASSERT_NE(line, nullptr) << c.key;
        EXPECT_EQ(line->text, c.text) << c.key;
        EXPECT_EQ(VoiceKeys::scorePath(c.key), c.path) << c.key;
    }
}

TEST(VoiceKeys, KeysAreUniqueAndFortyAllIsNotAnAnnouncement) {
    std::set<std::string_view> keys;
    for (const auto& line : VoiceKeys::scores) EXPECT_TRUE(keys.insert(line.key).second) << line.key;
    // The 25 are 15 plain scores, deuce, advantage, and four keys for a game won by either side,
    // which is also the number of distinct keys refereeKey can form.
    EXPECT_EQ(keys.size(), 25u);
    EXPECT_EQ(VoiceKeys::findScore("40-40"), nullptr);
    EXPECT_EQ(VoiceKeys::scorePath("40-40"), "");
    EXPECT_EQ(VoiceKeys::callPath("Fault"), "Voices/Fault");
}

} // namespace
} // namespace game
