/*
 * Tests EspeakRunner at two levels: run, which starts a program and returns its exit status, and
 * speak, which turns a line of text into a SoundBuffer by way of a scratch file. The process tests
 * use ordinary commands and need no synthesiser. The speaking tests share a fixture that skips
 * them when espeak-ng cannot be run.
 */
#include "assets/audio/tool/EspeakRunner.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <iterator>
#include <fstream>
#include <stdexcept>
#include <unistd.h>
#include <vector>

namespace audiogen {
namespace {

namespace fs = std::filesystem;

// A scratch folder of the test's own, removed with everything in it afterwards.
class EspeakRunnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("audiogen-espeak-test-" + std::to_string(getpid()));
        fs::create_directories(dir);
        bool installed = false;
        try {
            // A program that cannot be started makes run throw, while one that starts and fails
            // returns a non-zero status. Either way the flag stays false and the test is skipped;
            // TearDown still runs and removes the folder.
            installed = EspeakRunner::run({"espeak-ng", "--version"}) == 0;
        } catch (const std::runtime_error&) {
        }
        if (!installed) GTEST_SKIP() << "espeak-ng is not installed";
    }
    void TearDown() override { fs::remove_all(dir); }

    fs::path dir;
    const EspeakRunner espeak{"espeak-ng"};
    const EspeakRunner::Style style{"en-gb-x-rp", 150, 50, 100};
};

TEST(EspeakRunnerProcess, ReportsExitStatusAndFailureToStart) {
    EXPECT_EQ(EspeakRunner::run({"true"}), 0);
    EXPECT_EQ(EspeakRunner::run({"false"}), 1);
    EXPECT_THROW(EspeakRunner::run({"/nonexistent/quobble-no-such-program"}), std::runtime_error);
    EXPECT_THROW(EspeakRunner::run({}), std::invalid_argument);
}

TEST(EspeakRunnerProcess, WritesTheProgramsOutputToTheFileGiven) {
    const fs::path file = fs::temp_directory_path() / ("audiogen-run-output-" + std::to_string(getpid()) + ".txt");
    {
        // The old content is longer than the new output, so opening the file without truncating it
        // would leave a tail behind and fail the comparison.
        std::ofstream stale(file);
        stale << "an earlier run's longer output\n";
    }
    EXPECT_EQ(EspeakRunner::run({"echo", "heard", "--", "words"}, file), 0);
    std::ifstream in(file);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "heard -- words\n");
    fs::remove(file);
}

TEST_F(EspeakRunnerTest, SpeaksALineAndCleansUp) {
    const fs::path scratch = dir / "line.wav";
    const SoundBuffer s = espeak.speak(style, "Fifteen love", scratch);
    // The limits are loose because the exact samples depend on the installed synthesiser and
    // voice.
    EXPECT_GT(s.seconds(), 0.3);
    EXPECT_GT(s.peak(), 0.05f);
    EXPECT_FALSE(fs::exists(scratch));
}

TEST_F(EspeakRunnerTest, TextIsOnlyEverSpoken) {
    // Neither read as an option nor handed to a shell.
    const fs::path marker = dir / "marker";
    // An option taken as such would give no speech and fail the duration check; a shell would run
    // touch and create the marker.
    for (const std::string& text : std::vector<std::string>{"-v", "--help", "$(touch " + marker.string() + ")", "; touch " + marker.string()}) {
        SCOPED_TRACE(text);
        EXPECT_GT(espeak.speak(style, text, dir / "take.wav").seconds(), 0.1);
    }
    EXPECT_FALSE(fs::exists(marker));
}

TEST_F(EspeakRunnerTest, FailuresAreReportedNotSilent) {
    EXPECT_THROW(espeak.speak({"qqqq", 150, 50, 100}, "Out", dir / "take.wav"), std::runtime_error);
    // Empty text is an invalid_argument, a logic_error, so a handler for runtime_error does not
    // catch it as it does the other two failures.
    EXPECT_THROW(espeak.speak(style, "", dir / "take.wav"), std::invalid_argument);
    EXPECT_THROW(EspeakRunner("/nonexistent/espeak-ng").speak(style, "Out", dir / "take.wav"), std::runtime_error);
}

} // namespace
} // namespace audiogen
