#pragma once
// An on-screen view of the runtime's log, for finding out what went wrong on a device with
// no terminal: the text on its own object shows the latest line. It listens to the log only
// while enabled. The menu carries one, switched off unless the settings store's
// "screenConsole" key reads "on".

#include "engine/core/Component.h"
#include "engine/core/Log.h"

#include <string>
#include <string_view>

namespace engine {
class Text;
}

namespace game {

class ScreenConsole : public engine::Component {
public:
    static constexpr std::size_t kLongest = 5000; // a longer log is cut ...
    static constexpr std::size_t kKept = 4000;    // ... to its first this many characters
    static constexpr std::string_view kSettingKey = "screenConsole";

    static std::string log;
    std::string output;
    std::string stack;

    void Log(std::string_view logString, std::string_view stackTrace, engine::LogLevel type);

    void onEnable() override;
    void onDisable() override;
    void update() override;

    // Whether the settings ask for the console to be shown.
    static bool wanted();

private:
    int _subscription = 0;
    std::size_t _shownVersion = 0;
    static std::size_t s_version; // bumped whenever `log` changes, so the text is copied only then
};

} // namespace game
