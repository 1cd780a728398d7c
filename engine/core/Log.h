#pragma once
// The runtime's log. Every line goes to stderr (unless silenced, as the tests and the
// match simulation do) and to every subscriber, in order; an on-screen console is one
// such subscriber. Lines are plain text; the game never shows errors to the player,
// so this is where anything that went wrong is told, in one clear line.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel : int { Debug = 0, Warning = 1, Error = 2 };

class Log {
public:
    using Subscriber = std::function<void(LogLevel, std::string_view)>;

    static void debug(std::string_view line);
    static void warning(std::string_view line);
    static void error(std::string_view line);
    static void write(LogLevel level, std::string_view line);

    // Returns an id for unsubscribe. Subscribers are called synchronously.
    static int subscribe(Subscriber subscriber);
    static void unsubscribe(int id);

    // stderr echo on or off (the subscribers always receive every line).
    static void setEcho(bool echo);
    static bool echo();

    // The last line written, whatever its level (the on-screen console shows it).
    static const std::string& lastLine();

private:
    struct Entry { int id; Subscriber fn; };
    static std::vector<Entry>& subscribers();
};

// Collects every line while alive; tests use it to assert on log lines.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& lines() const { return _lines; }
    bool contains(std::string_view fragment) const;
    std::size_t count(std::string_view fragment) const;
    void clear() { _lines.clear(); }

private:
    int _id;
    bool _oldEcho;
    std::vector<std::string> _lines;
};

} // namespace engine
