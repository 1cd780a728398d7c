/*
 * Keeps the latest log line in a string shared by all consoles and copies it to the object's text
 * when the version has moved on.
 */
#include "game/screens/ScreenConsole.h"

#include "engine/core/GameObject.h"
#include "engine/platform/SettingsStore.h"
#include "engine/ui/Text.h"

namespace game {

std::string ScreenConsole::log;
std::size_t ScreenConsole::s_version = 0;

void ScreenConsole::Log(std::string_view logString, std::string_view stackTrace, engine::LogLevel) {
    output.assign(logString);
    stack.assign(stackTrace);
    log.assign(logString);
    log += '\n';
    // The newline counts: a line of 5000 characters makes 5001 and is cut to 4000.
    if (log.size() > kLongest) log.resize(kKept);
    ++s_version;
}

void ScreenConsole::onEnable() {
    // The runtime's log carries no stack traces: the line is all there is.
    _subscription = engine::Log::subscribe([this](engine::LogLevel level, std::string_view line) { Log(line, {}, level); });
    // Any value other than the current version makes the next update copy the text; at version 0
    // the unsigned subtraction wraps, which still differs.
    _shownVersion = s_version - 1;
}

void ScreenConsole::onDisable() {
    // The subscribed lambda holds this object's pointer, so it must not outlast it.
    if (_subscription) engine::Log::unsubscribe(_subscription);
    _subscription = 0;
}

void ScreenConsole::update() {
    if (_shownVersion == s_version) return;
    _shownVersion = s_version;
    if (auto* text = gameObject().getComponent<engine::Text>()) text->text = log;
}

bool ScreenConsole::wanted() { return engine::SettingsStore::active().getString(kSettingKey) == "on"; }

} // namespace game
