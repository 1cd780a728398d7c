#include "app/CommandLine.h"

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstdint>

namespace app {

namespace {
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
    errno = 0;
    out = std::strtof(s.c_str(), &end);
    return end == s.c_str() + s.size() && errno != ERANGE;
}
} // namespace

const char* CommandLine::usage() {
    return "usage: quobble-tennis [--headless] [--seed N] [--data-dir DIR] [--scene NAME] [--fps N] [--script FILE]\n"
           "                      [--size WxH] [--simulate match [--player ALIAS] [--opponent ALIAS] [--venue N] [--skill S]]";
}

std::optional<CommandLine> CommandLine::parse(const std::vector<std::string>& args, std::string& error) {
    CommandLine c;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) { error = a + " needs a value"; return false; }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") c.headless = true;
        else if (a == "--help" || a == "-h") c.help = true;
        else if (a == "--seed") { if (!value(v) || !number(v, c.seed)) { if (error.empty()) error = "--seed needs a whole number"; return std::nullopt; } }
        else if (a == "--data-dir") { if (!value(c.dataDir)) return std::nullopt; }
        else if (a == "--scene") { if (!value(c.scene)) return std::nullopt; }
        else if (a == "--script") { if (!value(c.script)) return std::nullopt; }
        else if (a == "--fps") {
            if (!value(v) || !number(v, c.fps) || c.fps < 1 || c.fps > 1000) { if (error.empty()) error = "--fps needs a number from 1 to 1000"; return std::nullopt; }
        } else if (a == "--size") {
            if (!value(v)) return std::nullopt;
            auto x = v.find('x');
            if (x == std::string::npos || !number(v.substr(0, x), c.width) || !number(v.substr(x + 1), c.height) || c.width < 16 || c.height < 16) {
                error = "--size needs WIDTHxHEIGHT";
                return std::nullopt;
            }
        } else if (a == "--simulate") {
            if (!value(c.simulate)) return std::nullopt;
            if (c.simulate != "match") { error = "--simulate knows only \"match\""; return std::nullopt; }
        } else if (a == "--player") { if (!value(c.player)) return std::nullopt; }
        else if (a == "--opponent") { if (!value(c.opponent)) return std::nullopt; }
        else if (a == "--venue") {
            if (!value(v) || !number(v, c.venue) || c.venue < 1 || c.venue > 5) { if (error.empty()) error = "--venue needs a number from 1 to 5"; return std::nullopt; }
        } else if (a == "--skill") {
            if (!value(v) || !floatNumber(v, c.skill) || !(c.skill >= 0 && c.skill <= 1)) { if (error.empty()) error = "--skill needs a number from 0 to 1"; return std::nullopt; }
        } else {
            error = "unknown argument \"" + a + "\"";
            return std::nullopt;
        }
    }
    return c;
}

} // namespace app
