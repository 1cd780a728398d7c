#include "engine/platform/Application.h"

#include "engine/platform/ChildProcess.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

namespace engine {

namespace {

constexpr const char* kDefaultOpener = "xdg-open";

std::atomic<bool> g_quit{false};
static_assert(std::atomic<bool>::is_always_lock_free, "quit() must be usable from a signal handler");

bool g_paused = false;
int g_nextListenerId = 1;
struct Listener {
    int id;
    Application::PauseListener fn;
};
std::vector<Listener>& listeners() {
    static std::vector<Listener> list;
    return list;
}

std::string& openerProgram() {
    static std::string program = kDefaultOpener;
    return program;
}
std::function<bool(std::string_view)>& openerHook() {
    static std::function<bool(std::string_view)> hook;
    return hook;
}

bool startsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = s[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

// A refused address goes into the log; keep that line printable and short.
std::string printable(std::string_view s) {
    std::string out;
    for (char c : s.substr(0, 200)) {
        const auto u = static_cast<unsigned char>(c);
        out += (u < 0x20 || u >= 0x7F) ? '?' : c;
    }
    if (s.size() > 200) out += "...";
    return out;
}

#if !defined(__EMSCRIPTEN__)
// Runs in the grandchild between fork and exec: async-signal-safe calls only.
[[noreturn]] void execOpener(char* const argv[], int errorFd) {
    ::setsid(); // out of our process group: a Ctrl-C meant for the game spares the browser
    child::resetSignals();
    const int devNull = ::open("/dev/null", O_RDONLY);
    if (devNull > 0) {
        ::dup2(devNull, 0);
        ::close(devNull);
    }
    child::closeInheritedDescriptors(); // our sockets and files are not the browser's
    ::execvp(argv[0], argv);
    child::reportErrnoAndExit(errorFd, 127);
}

// Returns 0 once the opener has been exec'd, else the errno that prevented it.
int spawnDetached(const std::string& program, const std::string& url) {
    // Built before forking: the children must not allocate.
    char* const argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>(url.c_str()), nullptr};
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) return errno;

    const pid_t middle = ::fork();
    if (middle < 0) {
        const int err = errno;
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        return err;
    }
    if (middle == 0) {
        ::close(pipeFds[0]);
        const pid_t opener = ::fork();
        if (opener < 0) child::reportErrnoAndExit(pipeFds[1], 1);
        if (opener == 0) execOpener(argv, pipeFds[1]);
        ::_exit(0);
    }

    ::close(pipeFds[1]);
    int status = 0;
    while (::waitpid(middle, &status, 0) < 0 && errno == EINTR) {}
    // End of file: the opener's exec closed the last write end.
    int childErr = 0;
    ssize_t n;
    do n = ::read(pipeFds[0], &childErr, sizeof childErr);
    while (n < 0 && errno == EINTR);
    ::close(pipeFds[0]);
    if (n == static_cast<ssize_t>(sizeof childErr)) return childErr != 0 ? childErr : ECHILD;
    return 0;
}
#endif

bool systemOpen(const std::string& url) {
#if defined(__EMSCRIPTEN__)
    // The address is handed over as data, never spliced into script text.
    EM_ASM({ window.open(UTF8ToString($0), '_blank', 'noopener'); }, url.c_str());
    return true;
#else
    const std::string& program = openerProgram();
    if (const int err = spawnDetached(program, url); err != 0) {
        Log::error("openURL: cannot start " + program + ": " + std::strerror(err));
        return false;
    }
    return true;
#endif
}

} // namespace

void Application::quit() { g_quit.store(true); }
bool Application::quitRequested() { return g_quit.load(); }
void Application::clearQuitRequest() { g_quit.store(false); }

bool Application::isWebAddress(std::string_view url) {
    std::size_t schemeLength = 0;
    if (startsWithNoCase(url, "https://")) schemeLength = 8;
    else if (startsWithNoCase(url, "http://")) schemeLength = 7;
    else return false;
    if (url.size() == schemeLength || url[schemeLength] == '/') return false; // no host
    return std::all_of(url.begin(), url.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u > 0x20 && u < 0x7F;
    });
}

bool Application::openURL(std::string_view url) {
    if (!isWebAddress(url)) {
        Log::error("openURL: refused \"" + printable(url) +
                   "\": only http:// and https:// addresses without spaces or control characters");
        return false;
    }
    if (auto& hook = openerHook()) return hook(url);
    return systemOpen(std::string(url));
}

void Application::setURLOpenerProgram(std::string program) {
    openerProgram() = program.empty() ? std::string(kDefaultOpener) : std::move(program);
}

void Application::setURLOpenerForTests(std::function<bool(std::string_view)> opener) {
    openerHook() = std::move(opener);
}

void Application::setPaused(bool paused) {
    if (g_paused == paused) return;
    g_paused = paused;
    // A listener may subscribe, unsubscribe or change the state again while being told.
    const std::vector<Listener> snapshot = listeners();
    for (const auto& entry : snapshot) {
        if (g_paused != paused) return; // a newer change has already been told to everyone
        const auto& live = listeners();
        const bool subscribed =
            std::any_of(live.begin(), live.end(), [&](const Listener& l) { return l.id == entry.id; });
        if (subscribed && entry.fn) entry.fn(paused);
    }
}

bool Application::paused() { return g_paused; }

int Application::subscribePause(PauseListener listener) {
    const int id = g_nextListenerId++;
    listeners().push_back({id, std::move(listener)});
    return id;
}

void Application::unsubscribePause(int id) {
    auto& list = listeners();
    list.erase(std::remove_if(list.begin(), list.end(), [id](const Listener& l) { return l.id == id; }), list.end());
}

} // namespace engine
