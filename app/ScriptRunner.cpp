/*
 * Turns script text into steps of the runtime, one line at a time. runFile loads the text and
 * hands it to runText, which splits each line and gives runLine both the tokens and the raw line,
 * since some commands need text with its spacing intact. Commands queue input or change the
 * runtime's state, then call frames(), the one place here that advances the runtime, so
 * autoplayer, frame and afterFrame hook keep the same order whatever the command. A Result carries
 * failure or quit back up, and the first of either ends the script.
 */
#include "app/ScriptRunner.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Application.h"
#include "engine/platform/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ScreenProbe.h"
#include "game/players/AutoPlayer.h"

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace app {

using engine::GameObject;

// Whitespace separates tokens, carriage returns included, so CRLF scripts need no special case. A
// quote groups words only at the start of a token: tap "Big Button" gives two tokens, while a"b
// stays as written. Two quotes with nothing between them yield an empty token, and an unclosed
// quote runs to the end of the line.
std::vector<std::string> tokenize(const std::string& line) {
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        if (i >= line.size()) break;
        std::string tok;
        if (line[i] == '"') {
            ++i;
            while (i < line.size() && line[i] != '"') tok += line[i++];
            ++i;
        } else {
            while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) tok += line[i++];
        }
        out.push_back(tok);
    }
    return out;
}

namespace {
// strtof, not stof: the browser build has no exceptions to report a bad number with.
bool toFloat(const std::string& s, float& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    // strtof reports a range error through errno and does not clear it on success, so a stale
    // ERANGE would reject a good number.
    errno = 0;
    out = std::strtof(s.c_str(), &end);
    // The whole token must be consumed, so "1.5s" fails, and isfinite turns away "inf" and "nan",
    // which strtof accepts.
    return end == s.c_str() + s.size() && errno != ERANGE && std::isfinite(out);
}
bool toInt(const std::string& s, int& out) {
    // A value too large for int comes back as an error, and "12x" fails because the pointer stops
    // before the end. A leading plus sign or space is refused too.
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}
// A duration a session can honour: at most a day of game time. Anything longer (or not a
// number) would either run for hours or wrap the frame count and end at once.
constexpr float kMaxScriptSeconds = 86400;
bool toSeconds(const std::string& s, float& out) { return toFloat(s, out) && out >= 0 && out <= kMaxScriptSeconds; }
// Multiplied in double and rounded to the nearest frame: at 60 fps, 0.01 s is 0.6 and gives one
// frame, while 0.008 s is 0.48 and gives none.
int framesFor(float seconds, int fps) { return static_cast<int>(std::lround(static_cast<double>(seconds) * fps)); }
// The text after the first `skip` tokens of the line, untouched.
std::string restAfter(const std::string& line, int skip) {
    std::size_t i = 0;
    for (int t = 0; t < skip; ++t) {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        if (i < line.size() && line[i] == '"') {
            ++i;
            while (i < line.size() && line[i] != '"') ++i;
            ++i;
        } else {
            while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        }
    }
    while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    // An unclosed quote leaves i one past the end of the line, where substr would throw, hence the
    // clamp.
    std::string r = line.substr(std::min(i, line.size()));
    while (!r.empty() && (r.back() == '\r' || r.back() == ' ')) r.pop_back();
    // Only one outer pair of quotes is removed; inner ones stay. With skip 2, the line expect-text
    // Score "15 - 0" leaves 15 - 0.
    if (r.size() >= 2 && r.front() == '"' && r.back() == '"') r = r.substr(1, r.size() - 2);
    return r;
}

// Recurses depth first and filters nothing, so inactive objects are listed with their own flag. A
// leaf has no "children" key at all, which readers of the dump must allow for.
nlohmann::ordered_json objectJson(const GameObject& o) {
    nlohmann::ordered_json j;
    j["name"] = o.name();
    j["active"] = o.activeSelf();
    if (o.childCount() > 0) {
        auto children = nlohmann::ordered_json::array();
        for (std::size_t i = 0; i < o.childCount(); ++i) children.push_back(objectJson(o.child(i)));
        j["children"] = std::move(children);
    }
    return j;
}
} // namespace

ScriptRunner::ScriptRunner(engine::Runtime& runtime, int fps) : _runtime(runtime), _fps(fps) {}

// Defined here because the header only forward-declares AutoPlayer, and unique_ptr needs the
// complete type to delete it.
ScriptRunner::~ScriptRunner() = default;

void ScriptRunner::setAutoplay(std::optional<float> skill) {
    _autoplaySkill = skill;
    // Dropping the old autoplayer makes the next frame of a match build one with the new skill;
    // otherwise a change in mid-match would have no effect until the next one.
    _autoPlayer.reset();
}

void ScriptRunner::tickAutoplayer() {
    if (!_autoplaySkill) return;
    // Between matches there is no match scene; the next match gets a fresh autoplayer.
    if (!_runtime.sceneByName("game")) {
        _autoPlayer.reset();
        return;
    }
    if (!_autoPlayer) _autoPlayer = std::make_unique<game::AutoPlayer>(_runtime, *_autoplaySkill);
    _autoPlayer->tick();
}

void ScriptRunner::addDumpSection(std::string name, std::function<nlohmann::ordered_json()> fn) {
    _sections.emplace_back(std::move(name), std::move(fn));
}

// A dry run returns before anything moves, so most commands can call this without checking. The
// step depends on fps alone, not on the wall clock: at 60 fps each frame is given 1/60 s, however
// long it takes to compute. The autoplayer ticks first so that its input is in place for the frame
// that follows.
void ScriptRunner::frames(int n) {
    if (_dryRun) return;
    const float dt = 1.0f / static_cast<float>(_fps);
    for (int i = 0; i < n; ++i) {
        tickAutoplayer();
        _runtime.frame(dt);
        if (afterFrame) afterFrame();
    }
}

std::optional<glm::vec2> ScriptRunner::screenCentre(GameObject& o) const {
    // A UI rectangle wins over the camera projection. For other objects the collider's centre is
    // preferred to the transform's position, since the pivot may lie at an edge or outside the
    // shape.
    if (auto p = engine::ScreenProbe::uiCentre(o)) return p;
    engine::Camera* cam = engine::Camera::main(_runtime);
    if (!cam) return std::nullopt;
    glm::vec3 world = o.transform().position();
    if (auto* c = o.getComponent<engine::Collider>()) world = c->bounds().center();
    const glm::vec3 s = cam->worldToScreenPoint(world);
    // A depth of zero or less is at or behind the camera, where the projected x and y mean
    // nothing. Points beyond the screen's edges are still returned.
    if (s.z <= 0) return std::nullopt;
    return glm::vec2(s.x, s.y);
}

std::optional<std::string> ScriptRunner::textOf(GameObject& o) const { return engine::ScreenProbe::text(o); }

nlohmann::ordered_json ScriptRunner::dump() const {
    nlohmann::ordered_json j;
    const auto& scenes = _runtime.scenes();
    j["scene"] = scenes.empty() ? "" : scenes.front()->name();
    auto names = nlohmann::ordered_json::array();
    for (auto& s : scenes) names.push_back(s->name());
    j["scenes"] = names;
    j["time"] = _runtime.time().time;
    j["realTime"] = _runtime.time().realtimeSinceStartup;
    j["timeScale"] = _runtime.timeScale();
    j["frame"] = _runtime.time().frameCount;
    auto objects = nlohmann::ordered_json::array();
    for (auto& s : scenes)
        for (auto& r : s->roots()) objects.push_back(objectJson(*r));
    j["objects"] = std::move(objects);
    // Sections go in last, so one that is named like a built-in key, such as "time", replaces that
    // value.
    for (auto& [name, fn] : _sections) j[name] = fn();
    return j;
}

ScriptRunner::Result ScriptRunner::runFile(const std::string& path) {
    // A directory opens as a stream that reads nothing: it would pass as an empty script.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        return {false, false, 0, "cannot read script " + path + ": " + (ec ? ec.message() : "it is not a file")};
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    if (in) ss << in.rdbuf();
    // An empty file sets the fail bit on ss, not on in, so it passes as a script with no commands.
    if (!in || in.bad()) return {false, false, 0, "cannot read script " + path + ": " + std::strerror(errno)};
    return runText(ss.str());
}

ScriptRunner::Result ScriptRunner::runText(const std::string& text) {
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Blank and comment lines are counted too, so a reported number matches what an editor
        // shows.
        ++number;
        auto tokens = tokenize(line);
        // The emptiness test must come first. An empty first token is still fine to index: its
        // character 0 is the terminator, and the line goes on to fail as an unknown command.
        if (tokens.empty() || tokens[0][0] == '#') continue;
        Result r = runLine(tokens, line);
        // runLine does not know its position and leaves line at 0; it is filled in here before any
        // return.
        r.line = number;
        if (!r.ok || r.quit) return r;
        // The game quit itself (the back key on the main menu): nothing is left to drive.
        if (engine::Application::quitRequested()) return {true, true, number, {}};
    }
    return {};
}

// Expects at least one token, which runText ensures. Arguments are checked before the dry-run
// tests, so a dry run still reports malformed lines.
ScriptRunner::Result ScriptRunner::runLine(const std::vector<std::string>& t, const std::string& line) {
    auto fail = [](std::string m) { return Result{false, false, 0, std::move(m)}; };
    const std::string& cmd = t[0];
    // Counts arguments without the command itself: "press 10 20" has three tokens and satisfies
    // argc(2).
    auto argc = [&](std::size_t n) { return t.size() == n + 1; };
    auto& input = _runtime.input();

    const int maxFrames = framesFor(kMaxScriptSeconds, _fps);
    if (cmd == "wait") {
        float s;
        if (!argc(1) || !toSeconds(t[1], s)) return fail("wait needs SECONDS from 0 to 86400");
        frames(framesFor(s, _fps));
    } else if (cmd == "wait-real") {
        float s;
        if (!argc(1) || !toSeconds(t[1], s)) return fail("wait-real needs SECONDS from 0 to 86400");
        // At the display's pace: a frame every 1/fps seconds, as a player watching would see.
        const int n = _dryRun ? 0 : framesFor(s, _fps);
        const auto begin = std::chrono::steady_clock::now();
        for (int i = 0; i < n; ++i) {
            frames(1);
            // Each deadline is measured from the start, not from the previous frame, so small
            // delays do not add up and a late frame is followed by shorter sleeps until the pace
            // is regained.
            std::this_thread::sleep_until(begin + std::chrono::duration<double>(static_cast<double>(i + 1) / _fps));
        }
    } else if (cmd == "frames") {
        int n;
        if (!argc(1) || !toInt(t[1], n) || n < 0 || n > maxFrames)
            return fail("frames needs a count from 0 to " + std::to_string(maxFrames));
        frames(n);
    } else if (cmd == "press" || cmd == "drag" || cmd == "release") {
        float x, y;
        if (!argc(2) || !toFloat(t[1], x) || !toFloat(t[2], y)) return fail(cmd + " needs X Y");
        // The event is queued before the frame is run, so that very frame sees it.
        if (cmd == "press") input.pointerDown({x, y});
        else if (cmd == "drag") input.pointerMove({x, y});
        else input.pointerUp({x, y});
        frames(1);
    } else if (cmd == "swipe") {
        float x1, y1, x2, y2, s;
        if (!argc(5) || !toFloat(t[1], x1) || !toFloat(t[2], y1) || !toFloat(t[3], x2) || !toFloat(t[4], y2) ||
            !toSeconds(t[5], s))
            return fail("swipe needs X1 Y1 X2 Y2 SECONDS (SECONDS from 0 to 86400)");
        if (_dryRun) return {}; // a day-long swipe would queue millions of drags for nothing
        input.pointerDown({x1, y1});
        frames(1);
        // At least one move, so a swipe of 0 seconds still travels to its end before the release.
        const int n = std::max(1, framesFor(s, _fps));
        for (int i = 1; i <= n; ++i) {
            // Runs from 1/n to exactly 1. For x from 0 to 90 in 3 frames the moves go to 30, 60
            // and 90; with the press and the release the swipe takes 5 frames.
            const float k = static_cast<float>(i) / static_cast<float>(n);
            input.pointerMove({x1 + (x2 - x1) * k, y1 + (y2 - y1) * k});
            frames(1);
        }
        input.pointerUp({x2, y2});
        frames(1);
    } else if (cmd == "tap") {
        if (!argc(1)) return fail("tap needs NAME");
        GameObject* o = _runtime.find(t[1]);
        if (!o) return fail("tap: no active object named \"" + t[1] + "\"");
        auto c = screenCentre(*o);
        if (!c) return fail("tap: \"" + t[1] + "\" is not on the screen");
        // Asks what would receive the pointer at that point, so a covered object fails the tap
        // instead of passing the press to whatever lies on top.
        GameObject* hit = _runtime.eventSystem().pick(*c);
        bool reaches = false;
        // The hit counts when it is the named object, a descendant of it, or an ancestor: tapping
        // a button may hit its label, and tapping the label may hit the button. A sibling that
        // covers it does not count.
        for (GameObject* p = hit; p && !reaches; p = p->parent()) reaches = p == o;
        for (GameObject* p = o; p && !reaches; p = p->parent()) reaches = p == hit;
        if (!hit || !reaches)
            return fail("tap: nothing by the name \"" + t[1] + "\" can be hit at (" + std::to_string(c->x) + ", " +
                        std::to_string(c->y) + ")" + (hit ? "; \"" + hit->name() + "\" is there" : ""));
        input.pointerDown(*c);
        // Press and release fall in separate frames, so the game can see the pointer held down in
        // between.
        frames(1);
        input.pointerUp(*c);
        frames(1);
    } else if (cmd == "key") {
        if (!argc(1) || t[1] != "escape") return fail("key knows only \"escape\"");
        input.keyUp(engine::Key::Escape);
        frames(1);
    } else if (cmd == "pause" || cmd == "resume") {
        if (!argc(0)) return fail(cmd + " takes nothing");
        // The application going to the background and back, as the platform tells it.
        if (!_dryRun) _runtime.notifyApplicationPause(cmd == "pause");
        frames(1);
    } else if (cmd == "resize") {
        int w, h;
        if (!argc(2) || !toInt(t[1], w) || !toInt(t[2], h) || w < 16 || h < 16 || w > 8192 || h > 8192)
            return fail("resize needs WIDTH HEIGHT, each from 16 to 8192");
        if (!_dryRun) _runtime.setScreenSize(w, h);
        frames(1);
    } else if (cmd == "expect-scene") {
        if (!argc(1)) return fail("expect-scene needs NAME");
        const auto& scenes = _runtime.scenes();
        const std::string open = scenes.empty() ? "" : scenes.front()->name();
        if (open != t[1]) return fail("expected scene \"" + t[1] + "\" but \"" + open + "\" is open");
    } else if (cmd == "expect-text") {
        if (t.size() < 2) return fail("expect-text needs NAME TEXT");
        // Taken from the raw line, because tokens would lose repeated spaces. With NAME alone this
        // is empty, and the object must then show empty text.
        const std::string expected = restAfter(line, 2);
        GameObject* o = _runtime.find(t[1]);
        if (!o) return fail("expect-text: no active object named \"" + t[1] + "\"");
        auto text = textOf(*o);
        if (!text) return fail("expect-text: \"" + t[1] + "\" shows no text");
        if (*text != expected) return fail("expected \"" + t[1] + "\" to show \"" + expected + "\" but it shows \"" + *text + "\"");
    } else if (cmd == "dump") {
        if (!argc(1)) return fail("dump needs FILE");
        if (!_dryRun) {
            std::ofstream out(t[1]);
            if (out) out << dump().dump(2) << "\n";
            // A full disk shows only when the buffer reaches the file: at the flush or the close.
            if (out) out.close();
            if (!out) return fail("dump: cannot write " + t[1] + ": " + std::strerror(errno));
        }
    } else if (cmd == "screenshot") {
        if (!argc(1)) return fail("screenshot needs FILE");
        if (!screenshot) return fail("screenshot: no window (run without --headless)");
        if (!_dryRun && !screenshot(t[1])) return fail("screenshot: could not write " + t[1]);
    } else if (cmd == "wait-scene" || cmd == "wait-active") {
        float limit = 900;
        if ((!argc(1) && !argc(2)) || (argc(2) && !toSeconds(t[2], limit))) return fail(cmd + " needs NAME [SECONDS from 0 to 86400]");
        if (_dryRun) return {}; // no frames run, so nothing could ever appear
        const bool scene = cmd == "wait-scene";
        auto reached = [&] {
            if (!scene) return _runtime.find(t[1]) != nullptr;
            const auto& open = _runtime.scenes();
            return !open.empty() && open.front()->name() == t[1];
        };
        // The limit is in game time, so it does not depend on how fast the machine runs the
        // frames.
        const double until = _runtime.time().time + limit;
        // Tested before the first frame: a scene or object that is already there costs no frames.
        while (!reached()) {
            if (_runtime.time().time > until)
                return fail(std::string(scene ? "scene \"" : "object \"") + t[1] + "\" did not appear within " + t.back() + " s");
            frames(1);
        }
    } else if (cmd == "autoplay") {
        float skill = 0.7f;
        if (argc(1) && t[1] == "off") {
            setAutoplay(std::nullopt);
        } else if ((argc(1) || argc(2)) && t[1] == "on" && (argc(1) || (toFloat(t[2], skill) && skill >= 0 && skill <= 1))) {
            setAutoplay(skill);
        } else {
            return fail("autoplay needs \"on [SKILL]\" (0..1) or \"off\"");
        }
    } else if (cmd == "log") {
        engine::Log::debug(restAfter(line, 1));
    } else if (cmd == "quit") {
        // Quitting is a success: ok stays true and the quit flag alone tells runText to stop.
        return {true, true, 0, {}};
    } else {
        return fail("unknown command \"" + cmd + "\"");
    }
    return {};
}

} // namespace app
