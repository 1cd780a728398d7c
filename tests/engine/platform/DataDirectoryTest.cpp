/*
 * Checks which directory defaultDataDirectory() returns for different values of XDG_DATA_HOME and
 * HOME. Each row is applied to the real process environment, so the fixture saves both variables
 * before a test and puts them back afterwards.
 */
#include "engine/platform/DataDirectory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <pwd.h>
#include <string>
#include <unistd.h>

using engine::defaultDataDirectory;

namespace {

// Sets the two variables for one case and puts the test process's own values back.
class DataDirectoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        _xdg = saved("XDG_DATA_HOME");
        _home = saved("HOME");
    }
    void TearDown() override {
        restore("XDG_DATA_HOME", _xdg);
        restore("HOME", _home);
    }
    static void set(const char* name, const std::optional<std::string>& value) {
        if (value) ::setenv(name, value->c_str(), 1);
        else ::unsetenv(name);
    }
    // The home directory in the password database, expected as the fallback when HOME is unset or
    // relative. Without an entry it is empty, and the expected path then starts at "/.local".
    static std::string accountHome() {
        const passwd* pw = ::getpwuid(::getuid());
        return pw && pw->pw_dir ? pw->pw_dir : "";
    }

private:
    // Copies the value, since a later setenv() may invalidate getenv()'s pointer; nullopt keeps
    // "unset" apart from "empty".
    static std::optional<std::string> saved(const char* name) {
        const char* v = std::getenv(name);
        return v ? std::optional<std::string>(v) : std::nullopt;
    }
    static void restore(const char* name, const std::optional<std::string>& v) { set(name, v); }
    std::optional<std::string> _xdg, _home;
};

TEST_F(DataDirectoryTest, FollowsTheXdgRule) {
    struct Case {
        const char* name;
        std::optional<std::string> xdg, home;
        std::string expected;
    };
    // Only an absolute path counts: "data/xdg" is passed over for HOME, and "ana" for the
    // account's home.
    const Case cases[] = {
        {"XDG_DATA_HOME wins", "/data/xdg", "/home/ana", "/data/xdg/quobble-tennis"},
        {"XDG_DATA_HOME unset", std::nullopt, "/home/ana", "/home/ana/.local/share/quobble-tennis"},
        {"XDG_DATA_HOME empty", "", "/home/ana", "/home/ana/.local/share/quobble-tennis"},
        {"XDG_DATA_HOME relative", "data/xdg", "/home/ana", "/home/ana/.local/share/quobble-tennis"},
        {"HOME unset", std::nullopt, std::nullopt, accountHome() + "/.local/share/quobble-tennis"},
        {"HOME relative", std::nullopt, "ana", accountHome() + "/.local/share/quobble-tennis"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        set("XDG_DATA_HOME", c.xdg);
        set("HOME", c.home);
        EXPECT_EQ(std::filesystem::path(c.expected), defaultDataDirectory());
    }
}

} // namespace
