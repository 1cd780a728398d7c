/*
 * Tests the theme music in two stages: ThemeComposer turns note, chord and melody text into a
 * ThemeScore, and ThemeRenderer turns a score into a looping SoundBuffer. The composed theme is
 * checked for its timing and section layout. The renderer gets tiny hand-made scores instead, so
 * that what should be heard at a given moment is known. Loop behaviour matters in both: the length
 * must be a whole number of samples, and sound past the end must wrap to the start.
 */
#include "assets/audio/tool/ThemeComposer.h"
#include "assets/audio/tool/ThemeRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace audiogen {
namespace {

TEST(ThemeComposer, TheChorusStartsWhereTheGamePlaysTheVictoryMusic) {
    const ThemeScore theme = ThemeComposer::compose();
    const ThemeScore::Section* chorus = theme.section(ThemeComposer::triumphSection);
    ASSERT_NE(chorus, nullptr);
    EXPECT_DOUBLE_EQ(theme.barSeconds(chorus->firstBar), 63.0);
    EXPECT_GE(theme.seconds(), 100.0);
    // A loop of a whole number of samples, or every pass would drift by a fraction.
    const double frames = theme.seconds() * 22050;
    EXPECT_DOUBLE_EQ(frames, std::round(frames));

    int bars = 0;
    for (const auto& s : theme.sections) {
        // The running sum proves that sections follow one another without gap or overlap and
        // together fill the score.
        EXPECT_EQ(s.firstBar, bars) << s.name;
        bars += s.bars;
    }
    EXPECT_EQ(bars, theme.bars);
    const auto crashAt63 = std::any_of(theme.drums.begin(), theme.drums.end(), [&](const ThemeScore::Hit& h) {
        // Beats count from the start of the piece, four to a bar. Exact comparison works because
        // small whole numbers are exact in a double.
        return h.piece == DrumKit::Piece::Crash && h.beat == chorus->firstBar * 4.0;
    });
    EXPECT_TRUE(crashAt63);
}

TEST(ThemeComposer, ReadsPitchesAndChords) {
    struct PitchCase { const char* name; int midi; };
    // MIDI numbers follow 12 * (octave + 1) + semitone: C#6 is 12 * 7 + 1 = 85 and Bb3 is 12 * 4 +
    // 10 = 58.
    for (const PitchCase c : {PitchCase{"A4", 69}, {"C4", 60}, {"C#6", 85}, {"Bb3", 58}, {"G#5", 80}})
        EXPECT_EQ(ThemeComposer::parsePitch(c.name), c.midi) << c.name;
    for (const char* bad : {"H4", "C", "C#", "C10", "Cx4", "c4", "C4 "})
        EXPECT_THROW(ThemeComposer::parsePitch(bad), std::invalid_argument) << bad;

    // Chords come back as pitch classes from 0 to 11, root first, wrapped at the octave: A minor
    // is 9, 12 and 16, giving 9, 0, 4.
    EXPECT_EQ(ThemeComposer::parseChord("Am"), (std::vector<int>{9, 0, 4}));
    EXPECT_EQ(ThemeComposer::parseChord("A7"), (std::vector<int>{9, 1, 4, 7}));
    EXPECT_EQ(ThemeComposer::parseChord("Bb"), (std::vector<int>{10, 2, 5}));
    EXPECT_EQ(ThemeComposer::parseChord("F#m"), (std::vector<int>{6, 9, 1}));
    for (const char* bad : {"", "Xm", "Cmaj", "C9"}) EXPECT_THROW(ThemeComposer::parseChord(bad), std::invalid_argument) << bad;
}

TEST(ThemeComposer, ReadsMelodiesBarByBar) {
    // Lengths are in sixteenths, four to a beat, and a bar holds 16. From beat 8, C5 and the rest
    // take one beat each, so E5 starts at 10 and the second bar at 12.
    const auto notes = ThemeComposer::parseMelody("C5:4 -:4 E5:8 | G5:16", 8.0, 2, 0.5f);
    ASSERT_EQ(notes.size(), 3u);
    EXPECT_DOUBLE_EQ(notes[0].beat, 8.0);
    EXPECT_DOUBLE_EQ(notes[1].beat, 10.0); // after the rest
    EXPECT_EQ(notes[1].midi, 76);
    EXPECT_DOUBLE_EQ(notes[2].beat, 12.0);
    EXPECT_GT(notes[2].beats, 3.9);
    EXPECT_FLOAT_EQ(notes[2].velocity, 0.5f);

    struct Bad { const char* text; int bars; };
    // In order: a bar of only 12 sixteenths, more bars than declared, fewer bars than declared, a
    // missing length, a length that is no number, and a zero length.
    for (const Bad b : {Bad{"C5:4 E5:8", 1}, {"C5:16 | C5:16", 1}, {"C5:16", 2}, {"C5 E5:12", 1}, {"C5:x", 1}, {"C5:0 C5:16", 1}})
        EXPECT_THROW(ThemeComposer::parseMelody(b.text, 0.0, b.bars, 1.0f), std::invalid_argument) << b.text;
}

// Two bars at 120 beats per minute (4 s), with one crash on the very last sixteenth.
ThemeScore lastBeatCrash() {
    ThemeScore score;
    score.beatsPerMinute = 120.0;
    score.bars = 2;
    score.sections.push_back({"only", 0, 2});
    // At 0.5 s per beat, beat 7.75 falls at 3.875 s of the 4 s loop.
    score.drums.push_back({7.75, DrumKit::Piece::Crash, 1.0f});
    return score;
}

TEST(ThemeRenderer, WhatRingsPastTheEndIsHeardAtTheStart) {
    const ThemeScore score = lastBeatCrash();
    const SoundBuffer loop = ThemeRenderer::render(score, 22050);
    ASSERT_EQ(loop.size(), 4u * 22050u);
    // The crash sounds 0.125 s before the end and rings on into the loop's first second.
    EXPECT_GT(loop.rms(0, 22050 / 4), 0.01f);
    // The comparison window is the quarter second before the middle, from 1.75 to 2 s, long after
    // the wrapped ring began. A steady noise floor would make both windows equally loud and fail.
    EXPECT_GT(loop.rms(0, 22050 / 4), 4.0f * loop.rms(loop.size() / 2 - 22050 / 4, loop.size() / 2));

    // No jump where the end meets the start beyond what the sound does anyway.
    float steepest = 0.0f;
    for (std::size_t i = 1; i < loop.size(); ++i) steepest = std::max(steepest, std::fabs(loop.samples[i] - loop.samples[i - 1]));
    EXPECT_LE(std::fabs(loop.samples.front() - loop.samples.back()), steepest);
}

TEST(ThemeRenderer, SameScoreSameSamples) {
    ThemeScore score = lastBeatCrash();
    // One note in each melodic part, so repeatability is checked for lead, bass and pads as well
    // as drums.
    score.lead.push_back({1.0, 2.0, 72, 0.8f});
    score.bass.push_back({0.0, 1.0, 40, 0.8f});
    score.pads.push_back({0.0, 4.0, {60, 64, 67}, 0.5f});
    EXPECT_EQ(ThemeRenderer::render(score, 22050).samples, ThemeRenderer::render(score, 22050).samples);
}

} // namespace
} // namespace audiogen
