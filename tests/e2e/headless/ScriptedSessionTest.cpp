// Scripted sessions through the real program: --headless --script FILE plays the match scene
// with taps on named controls and checks what the screen shows; a failed check or a bad line
// ends the session with exit code 1 and the script's line number.
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/e2e/headless/GameProcess.h"
#include "tests/engine/platform/ScratchDirectory.h"

namespace game::testing {
namespace {

// Absolute: the game runs in a directory of its own, and __FILE__ may be relative to the build
// (a compiler cache rewrites it so).
const std::filesystem::path kScripts = std::filesystem::absolute(std::filesystem::path(__FILE__).parent_path());

class ScriptedSessionTest : public ::testing::Test {
protected:
    // Runs the script with a data directory of its own; dumps land in the scratch directory.
    int play(const std::string& script, std::string& errors) {
        GameProcess game({"--headless", "--data-dir", (dir / "data").string(), "--script", (kScripts / script).string()}, dir.path(),
                         "game");
        const int code = game.wait();
        errors = game.errors();
        return code;
    }
    nlohmann::json dump(const std::string& name) const {
        std::ifstream in(dir / name);
        return nlohmann::json::parse(in, nullptr, false);
    }
    static const nlohmann::json* object(const nlohmann::json& tree, const std::string& name) {
        for (const auto& o : tree) {
            if (o.value("name", "") == name) return &o;
            if (o.contains("children"))
                if (const nlohmann::json* found = object(o["children"], name)) return found;
        }
        return nullptr;
    }

    testsupport::ScratchDirectory dir;
};

TEST_F(ScriptedSessionTest, ThePauseControlStopsTheMatchAndContinueResumesIt) {
    std::string errors;
    ASSERT_EQ(play("pause.script", errors), 0) << errors;
    const nlohmann::json paused = dump("paused.json"), resumed = dump("resumed.json");
    ASSERT_FALSE(paused.is_discarded());
    ASSERT_FALSE(resumed.is_discarded());
    EXPECT_EQ(paused["timeScale"], 0.0);
    // The second's wait while paused moved real time on, not game time.
    EXPECT_LT(paused["time"].get<double>(), 4.2);
    EXPECT_GT(paused["realTime"].get<double>(), 4.9);
    const nlohmann::json* button = object(paused["objects"], "continueButton");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ((*button)["active"], true);
    EXPECT_EQ(resumed["timeScale"], 1.0);
    EXPECT_GT(resumed["time"].get<double>(), paused["time"].get<double>() + 0.9);
}

TEST_F(ScriptedSessionTest, TheScoreBoardsShowADoubleFault) {
    std::string errors;
    EXPECT_EQ(play("score.script", errors), 0) << errors;
    EXPECT_NE(errors.find("REFEREE FAULT dedalez | board 0-15"), std::string::npos) << errors;
}

TEST_F(ScriptedSessionTest, ABadLineEndsTheSessionWithItsLineNumber) {
    std::string errors;
    EXPECT_EQ(play("bad-line.script", errors), 1);
    EXPECT_NE(errors.find("bad-line.script:3: unknown command \"hop\""), std::string::npos) << errors;
}

} // namespace
} // namespace game::testing
