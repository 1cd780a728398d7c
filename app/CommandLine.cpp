/*
 * Turns the argument list into a CommandLine, or into nullopt and a message. parse() walks the
 * arguments once, left to right, and checks each value as it is read; validate() then applies the
 * rules that span options and looks the characters up in the roster. The first failure ends the
 * parse. Callers pass error in empty, because several branches write their message only while it
 * is still empty.
 */
#include "app/CommandLine.h"

#include "engine/render/RenderQuality.h"
#include "game/career/RosterTable.h"

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstdint>

namespace app {

namespace {
// from_chars stops at the first character it can't use, so the end test makes the whole text
// count: "12x" reads 12 and is still refused. It skips no spaces and takes no plus sign, and a
// value too large for T comes back as an error. out may have been written even when the result is
// false.
template <class T>
bool number(const std::string& s, T& out) {
    if (s.empty()) return false;
    const char* b = s.data();
    const char* e = s.data() + s.size();
    auto r = std::from_chars(b, e, out);
    return r.ec == std::errc() && r.ptr == e;
}
// strtof, not stof: the browser build has no exceptions to report a bad number with.
bool floatNumber(const std::string& s, float& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    // strtof sets errno on a range error but never clears it, so an old ERANGE would refuse a good
    // number.
    errno = 0;
    out = std::strtof(s.c_str(), &end);
    return end == s.c_str() + s.size() && errno != ERANGE;
}
bool knownCharacter(const std::string& alias) {
    for (const auto& row : game::RosterTable::rows())
        if (row.alias == alias) return true;
    return false;
}

// What no single option can see: the options together, and the characters by name. Said
// here, where the usage line is printed, rather than as a failure further in.
bool validate(const CommandLine& c, bool dataDirGiven, std::string& error) {
    // Runs on the default names too, and on --opponent under --simulate tournament, so a misspelt
    // opponent is refused even there.
    for (const auto& [option, alias] : {std::pair{"--player", &c.player}, std::pair{"--opponent", &c.opponent}}) {
        if (!knownCharacter(*alias)) {
            error = "unknown character \"" + *alias + "\" for " + option;
            return false;
        }
    }
    // A tournament draws its own opponents: --opponent has no part in it.
    if (c.simulate != "tournament" && c.player == c.opponent) {
        error = "--player and --opponent must be different characters";
        return false;
    }
    if (c.simulate == "match" && dataDirGiven) {
        error = "--data-dir has no effect with --simulate match: a simulated match never touches saved progress";
        return false;
    }
    // The helper walks the screens in a hidden window on its own and keeps nothing: it must
    // not be pointed at anyone's saved progress, nor asked to do anything else.
    if (c.warmShaders) {
        if (dataDirGiven) {
            error = "--data-dir has no effect with --warm-shaders: the warm-up never touches saved progress";
            return false;
        }
        if (c.headless || !c.simulate.empty() || !c.script.empty() || !c.scene.empty()) {
            error = "--warm-shaders goes with --size and --quality only";
            return false;
        }
    }
    return true;
}

} // namespace

const char* CommandLine::usage() {
    return "usage: quobble-tennis [--headless] [--seed N] [--data-dir DIR] [--scene NAME] [--fps N] [--script FILE]\n"
           "                      [--size WxH] [--simulate match [--player ALIAS] [--opponent ALIAS] [--venue N] [--skill S]]\n"
           "                      [--simulate tournament [--player ALIAS] [--venue N] [--skill S] [--tournaments K]]\n"
           "                      [--quality auto|high|medium|low|lowest] [--time-switches] [--warm-shaders]";
}

std::optional<CommandLine> CommandLine::parse(const std::vector<std::string>& args, std::string& error) {
    CommandLine c;
    bool dataDirGiven = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument as the value and moves i onto it, so the loop goes on after it.
        // The text isn't looked at: "--scene --headless" names a scene "--headless" and leaves
        // headless off.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) { error = a + " needs a value"; return false; }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") c.headless = true;
        else if (a == "--help" || a == "-h") c.help = true;
        else if (a == "--seed") { if (!value(v) || !number(v, c.seed)) { if (error.empty()) error = "--seed needs a whole number"; return std::nullopt; } }
        else if (a == "--data-dir") {
            if (!value(c.dataDir)) return std::nullopt;
            if (c.dataDir.empty()) { error = "--data-dir needs a directory"; return std::nullopt; }
            dataDirGiven = true;
        }
        else if (a == "--scene") { if (!value(c.scene)) return std::nullopt; }
        else if (a == "--script") {
            if (!value(c.script)) return std::nullopt;
            if (c.script.empty()) { error = "--script needs a file"; return std::nullopt; }
        }
        else if (a == "--fps") {
            // When the arguments ran out, value() has already written its "needs a value"; the
            // empty test keeps the range message from replacing it.
            if (!value(v) || !number(v, c.fps) || c.fps < 1 || c.fps > 1000) { if (error.empty()) error = "--fps needs a number from 1 to 1000"; return std::nullopt; }
        } else if (a == "--size") {
            if (!value(v)) return std::nullopt;
            // Splits at the first x: "1136x640" gives 1136 and 640, while "800x600x2" leaves
            // "600x2" for the height, which number() refuses.
            auto x = v.find('x');
            // Beyond 8192 a side the window system refuses the surface and ends the process.
            if (x == std::string::npos || !number(v.substr(0, x), c.width) || !number(v.substr(x + 1), c.height) ||
                c.width < kMinSide || c.height < kMinSide || c.width > kMaxSide || c.height > kMaxSide) {
                error = "--size needs WIDTHxHEIGHT, each from " + std::to_string(kMinSide) + " to " + std::to_string(kMaxSide);
                return std::nullopt;
            }
        } else if (a == "--simulate") {
            if (!value(c.simulate)) return std::nullopt;
            // An empty value is refused here too, so an empty simulate later means the option was
            // not given.
            if (c.simulate != "match" && c.simulate != "tournament") { error = "--simulate knows \"match\" and \"tournament\""; return std::nullopt; }
        } else if (a == "--player") { if (!value(c.player)) return std::nullopt; }
        else if (a == "--opponent") { if (!value(c.opponent)) return std::nullopt; }
        else if (a == "--venue") {
            if (!value(v) || !number(v, c.venue) || c.venue < 1 || c.venue > 5) { if (error.empty()) error = "--venue needs a number from 1 to 5"; return std::nullopt; }
        } else if (a == "--tournaments") {
            if (!value(v) || !number(v, c.tournaments) || c.tournaments < 1 || c.tournaments > 1000) { if (error.empty()) error = "--tournaments needs a number from 1 to 1000"; return std::nullopt; }
        } else if (a == "--skill") {
            // strtof also accepts "nan", which compares false with both bounds; negating the
            // in-range test refuses it, where testing for below 0 or above 1 would let it through.
            if (!value(v) || !floatNumber(v, c.skill) || !(c.skill >= 0 && c.skill <= 1)) { if (error.empty()) error = "--skill needs a number from 0 to 1"; return std::nullopt; }
        } else if (a == "--quality") {
            if (!value(c.quality)) return std::nullopt;
            if (c.quality != engine::RenderQuality::kAuto && !engine::RenderQuality::tierNamed(c.quality)) {
                error = "--quality knows auto, high, medium, low and lowest";
                return std::nullopt;
            }
        } else if (a == "--time-switches") c.timeSwitches = true;
        else if (a == "--warm-shaders") c.warmShaders = true;
        else {
            error = "unknown argument \"" + a + "\"";
            return std::nullopt;
        }
    }
    // Waits for the end of the loop because options come in any order and a repeated one
    // overwrites the earlier value. --help goes through it as well: beside an unknown player it
    // yields the error, not a result with help set.
    if (!validate(c, dataDirGiven, error)) return std::nullopt;
    return c;
}

} // namespace app
