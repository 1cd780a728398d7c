#pragma once
// Plays an automation script against a runtime stepped at a fixed frame time. One command a
// line; blank lines and lines starting with '#' are skipped; a token with spaces is written
// in double quotes. Screen coordinates are pixels with the origin at the bottom left.
//
//   wait SECONDS              run frames for that many seconds of real time (at most a
//                             day, 86400 s; so is any other duration or frame count)
//   wait-real SECONDS         the same frames, at most fps of them a real second (as a
//                             display shows them): at least SECONDS of real time
//   frames N                  run N frames
//   press X Y | drag X Y | release X Y
//                             one pointer event, then one frame
//   swipe X1 Y1 X2 Y2 SECONDS press, drags every frame along the line, release
//   tap NAME                  press and release on the named object's screen centre,
//                             through the event system (an error if nothing by that name
//                             can be hit there)
//   key escape                the back key, released
//   pause | resume            the application goes to the background | comes back, then one frame
//   resize WIDTH HEIGHT       the screen takes that size in pixels, then one frame
//   expect-scene NAME         the open scene is NAME
//   expect-text NAME TEXT     the text shown by object NAME is TEXT (rest of the line)
//   dump FILE                 the runtime's state as JSON
//   screenshot FILE           a PNG of the window (only when a window exists)
//   wait-scene NAME [SECONDS] run frames until the open scene is NAME (at most SECONDS of
//                             game time, default 900; an error if it never opens)
//   wait-active NAME [SECONDS]
//                             run frames until an active object is named NAME (the same limit)
//   autoplay on [SKILL]       the autoplayer plays the user's side of every match from now
//                             on (skill 0..1, default 0.7), through the pointer path
//   autoplay off              the user's side is left to the script again
//   log TEXT                  a line to the log
//   quit                      stop here
// A failed expectation or a bad line stops the script with its line number and a message.

#include <glm/vec2.hpp>
#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class Runtime;
class GameObject;
} // namespace engine

namespace game {
class AutoPlayer;
}

namespace app {

class ScriptRunner {
public:
    struct Result {
        bool ok = true;
        bool quit = false;
        int line = 0;
        std::string message;
    };
    using DumpSection = std::pair<std::string, std::function<nlohmann::ordered_json()>>;

    ScriptRunner(engine::Runtime& runtime, int fps);
    ~ScriptRunner();

    Result runFile(const std::string& path);
    Result runText(const std::string& text);

    // Reads and checks every line without running a frame, writing a file, pausing or
    // resizing (the fuzzer's way through the reader); taps are still aimed through the event
    // system and pointer events still go to the input queue.
    void setDryRun(bool dryRun) { _dryRun = dryRun; }

    void addDumpSection(std::string name, std::function<nlohmann::ordered_json()> fn);
    // Where a tap lands on an object; the default knows colliders, UI rectangles and positions.
    std::optional<glm::vec2> screenCentre(engine::GameObject& object) const;
    // The text an object shows (UI text or 3-D text), if any.
    std::optional<std::string> textOf(engine::GameObject& object) const;
    nlohmann::ordered_json dump() const;
    std::function<bool(const std::string&)> screenshot; // set when a window exists
    std::function<void()> afterFrame;                  // after each frame, when set
    // Runs n frames at the script's frame time, the autoplayer (when on) before each.
    void frames(int n);
    // The autoplayer's skill while it plays; nullopt while it is off.
    std::optional<float> autoplay() const { return _autoplaySkill; }
    void setAutoplay(std::optional<float> skill);

private:
    Result runLine(const std::vector<std::string>& tokens, const std::string& rest);
    void tickAutoplayer();

    engine::Runtime& _runtime;
    int _fps;
    bool _dryRun = false;
    std::vector<DumpSection> _sections;
    std::optional<float> _autoplaySkill;
    // One autoplayer per match: it keeps what it saw of that match's ball.
    std::unique_ptr<game::AutoPlayer> _autoPlayer;
};

// Splits a script line into tokens; double quotes group words. `rest` receives the raw text
// after the command and its first argument (used by `expect-text` and `log`).
std::vector<std::string> tokenize(const std::string& line);

} // namespace app
