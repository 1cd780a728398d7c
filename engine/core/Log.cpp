/*
 * Passes each line, whatever its level, through one write, which stores it as the last line,
 * echoes it to stderr if the echo is on, then calls the subscribers in the order they joined. A
 * LogCapture is one more subscriber, which also silences the echo while it lives.
 */
#include "engine/core/Log.h"

#include <cstdio>

namespace engine {

namespace {
bool g_echo = true;
int g_nextId = 1;
std::string g_last;
const char* prefix(LogLevel level) {
    switch (level) {
    case LogLevel::Debug: return "";
    case LogLevel::Warning: return "warning: ";
    case LogLevel::Error: return "error: ";
    }
    return "";
}
} // namespace

std::vector<Log::Entry>& Log::subscribers() {
    // Built on first use, so code running during static initialisation can already subscribe.
    static std::vector<Entry> s;
    return s;
}

void Log::debug(std::string_view line) { write(LogLevel::Debug, line); }
void Log::warning(std::string_view line) { write(LogLevel::Warning, line); }
void Log::error(std::string_view line) { write(LogLevel::Error, line); }

void Log::write(LogLevel level, std::string_view line) {
    // Stored before the subscribers run, so one that asks for lastLine gets the line it is being
    // told about.
    g_last.assign(line);
    if (g_echo) {
        std::fprintf(stderr, "%s%.*s\n", prefix(level), static_cast<int>(line.size()), line.data());
    }
    for (auto& s : subscribers()) s.fn(level, line);
}

int Log::subscribe(Subscriber subscriber) {
    int id = g_nextId++;
    subscribers().push_back({id, std::move(subscriber)});
    return id;
}

void Log::unsubscribe(int id) {
    auto& subs = subscribers();
    for (auto it = subs.begin(); it != subs.end(); ++it) {
        // Ids are handed out once each, so the first match is the only one; an unknown id changes
        // nothing.
        if (it->id == id) { subs.erase(it); return; }
    }
}

void Log::setEcho(bool echo) { g_echo = echo; }
bool Log::echo() { return g_echo; }
const std::string& Log::lastLine() { return g_last; }

LogCapture::LogCapture() : _oldEcho(Log::echo()) {
    Log::setEcho(false);
    _id = Log::subscribe([this](LogLevel, std::string_view line) { _lines.emplace_back(line); });
}

LogCapture::~LogCapture() {
    Log::unsubscribe(_id);
    // Restores the saved value rather than true, so an inner capture leaves the echo off for the
    // outer one.
    Log::setEcho(_oldEcho);
}

bool LogCapture::contains(std::string_view fragment) const { return count(fragment) > 0; }

std::size_t LogCapture::count(std::string_view fragment) const {
    std::size_t n = 0;
    for (const auto& l : _lines)
        if (l.find(fragment) != std::string::npos) ++n;
    return n;
}

} // namespace engine
