/*
 * Tests AssetWriter against a real directory tree: single-file writes, a run over several assets,
 * removal of stale clips and the text listing. The fixture hands a test a cleared root folder, and
 * a small helper makes assets whose encoder returns fixed bytes, so no sound is synthesised. The
 * report returned by run links the stages: removeStale and listing both take it, so run has to
 * come first.
 */
#include "assets/audio/tool/AssetWriter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <thread>
#include <unistd.h>

namespace audiogen {
namespace {

namespace fs = std::filesystem;

class AssetWriterTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's files.
        // The root itself is not created here, so the writer has to make the missing parent
        // folders.
        root = fs::temp_directory_path() / ("audiogen-writer-test-" + std::to_string(getpid()));
        fs::remove_all(root);
    }
    void TearDown() override { fs::remove_all(root); }

    static AudioAsset asset(std::string path, std::vector<std::uint8_t> bytes, std::string extension = ".wav") {
        // The encoder is called after this helper has returned, so it holds its own copies of the
        // bytes and extension. The fixed 1.5 s and 22050 Hz are what the listing test later looks
        // for.
        return {std::move(path), [bytes, extension] { return AudioAsset::Encoded{bytes, extension, 1.5, 22050}; }};
    }

    fs::path root;
};

TEST_F(AssetWriterTest, RewritesOnlyWhatChanged) {
    const fs::path file = root / "Audio" / "click.wav";
    EXPECT_TRUE(AssetWriter::writeIfChanged(file, {1, 2, 3}));
    const auto stamp = fs::last_write_time(file);
    // Without the pause, a second write could fall within the same tick of the file clock and
    // leave an equal time stamp, hiding a rewrite.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(AssetWriter::writeIfChanged(file, {1, 2, 3}));
    EXPECT_EQ(fs::last_write_time(file), stamp);
    EXPECT_TRUE(AssetWriter::writeIfChanged(file, {1, 2}));
    EXPECT_EQ(fs::file_size(file), 2u);
    EXPECT_FALSE(fs::exists(root / "Audio" / "click.wav.partial"));
}

TEST_F(AssetWriterTest, OneFailureDoesNotStopTheOthersAndIsReported) {
    std::vector<AudioAsset> assets{asset("Audio/a", {1}), asset("Audio/b", {2, 2})};
    // The failing asset goes in the middle, at index 1. Results keep the order of the assets even
    // then, so "Audio/b" is still found at index 2.
    assets.insert(assets.begin() + 1, AudioAsset{"Audio/broken", []() -> AudioAsset::Encoded {
                                                     throw std::runtime_error("synthesiser exploded");
                                                 }});
    const AssetWriter::Report report = AssetWriter::run(assets, root, 3);
    ASSERT_EQ(report.errors.size(), 1u);
    EXPECT_NE(report.errors[0].find("Audio/broken: synthesiser exploded"), std::string::npos);
    EXPECT_TRUE(fs::exists(root / "Audio/a.wav"));
    EXPECT_TRUE(fs::exists(root / "Audio/b.wav"));
    EXPECT_EQ(report.results[2].file, "Audio/b.wav");
    EXPECT_EQ(report.results[2].bytes, 2u);
}

TEST_F(AssetWriterTest, AClipThatChangedFormatLeavesNoOldFileBehind) {
    AssetWriter::writeIfChanged(root / "Music/theme.wav", {9, 9});
    // run itself removes the .wav once the clip is written as .ogg; no call to removeStale is
    // involved.
    const AssetWriter::Report report = AssetWriter::run({asset("Music/theme", {1, 2, 3}, ".ogg")}, root, 1);
    EXPECT_TRUE(report.errors.empty());
    EXPECT_TRUE(fs::exists(root / "Music/theme.ogg"));
    EXPECT_FALSE(fs::exists(root / "Music/theme.wav"));
}

TEST_F(AssetWriterTest, RemovesOnlyStaleClipsOfItsOwnFolders) {
    AssetWriter::writeIfChanged(root / "Voices/score/0-.wav", {1});  // a clip since renamed
    AssetWriter::writeIfChanged(root / "Voices/notes.txt", {1});     // not a clip
    AssetWriter::writeIfChanged(root / "GUI/logo.wav", {1});         // another folder
    const AssetWriter::Report report = AssetWriter::run({asset("Voices/score/match", {2})}, root, 1);
    // Returned paths are relative to the root. Music was never created here, so a listed folder
    // that does not exist must be tolerated.
    EXPECT_EQ(AssetWriter::removeStale(root, {"Voices", "Music"}, report), std::vector<std::string>{"Voices/score/0-.wav"});
    EXPECT_TRUE(fs::exists(root / "Voices/score/match.wav"));
    EXPECT_TRUE(fs::exists(root / "Voices/notes.txt"));
    EXPECT_TRUE(fs::exists(root / "GUI/logo.wav"));
}

TEST_F(AssetWriterTest, ListsWhatItProduced) {
    const AssetWriter::Report report = AssetWriter::run({asset("Audio/a", {1, 2}), asset("Voices/score/0-15", {3})}, root, 2);
    const std::string text = AssetWriter::listing(report);
    EXPECT_NE(text.find("Audio/a.wav  2  1.500  22050\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Voices/score/0-15.wav  1  1.500  22050\n"), std::string::npos) << text;
    EXPECT_NE(text.find("# 2 files, 3 bytes"), std::string::npos) << text;
}

} // namespace
} // namespace audiogen
