// Scripted sessions through the real program: --headless --script FILE plays the match scene
// (or the main menu) with taps on named controls and checks what the screen shows; a failed check or a bad line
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

// The game runs in a scratch directory of its own, so the scripts are named by absolute path.
const std::filesystem::path kScripts = std::filesystem::path(QT_TEST_SOURCE_DIR) / "e2e" / "headless";

class ScriptedSessionTest : public ::testing::Test {
protected:
    // Runs the script with a data directory of its own; dumps land in the scratch directory.
    int play(const std::string& script, std::string& errors, const std::string& scene = "game") {
        GameProcess game({"--headless", "--scene", scene, "--data-dir", (dir / "data").string(), "--script",
                          (kScripts / script).string()},
                         dir.path(), "game");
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

TEST_F(ScriptedSessionTest, TheMainMenuQuitsTheGameOnTheBackKey) {
    std::string errors;
    EXPECT_EQ(play("menu.script", errors, "menu_main"), 0) << errors;
    EXPECT_NE(errors.find("Game services: opening the leaderboards screen"), std::string::npos) << errors;
    EXPECT_EQ(errors.find("after the back key"), std::string::npos) << "the session went on after the game quit";
}

TEST_F(ScriptedSessionTest, ABadLineEndsTheSessionWithItsLineNumber) {
    std::string errors;
    EXPECT_EQ(play("bad-line.script", errors), 1);
    EXPECT_NE(errors.find("bad-line.script:3: unknown command \"hop\""), std::string::npos) << errors;
}

} // namespace
} // namespace game::testing
