#pragma once
// Application services the game asks of the platform: quitting, opening a web page in
// the system's browser, and telling whoever listens that the application went to the
// background or came back (the runtime turns this into the components' pause callback).
//
// openURL takes only http:// and https:// addresses (scheme in any case, at least one
// character after "//", printable ASCII only: no spaces, no control characters; other
// characters must be percent-encoded). Anything else is refused with one log line. On
// the desktop the opener (xdg-open unless configured) gets the address as its only
// argument through fork and exec, never through a shell. It is started from a middle
// child that exits at once (a double fork), so the opener is adopted by init and never
// lingers as our zombie, whatever the process does with SIGCHLD; openURL does not wait
// for the opener, only until it has been exec'd, so that a missing opener is reported.
//
// Main thread only, except quit(), which is safe from a signal handler.

#include <functional>
#include <string>
#include <string_view>

namespace engine {

class Application {
public:
    using PauseListener = std::function<void(bool paused)>;

    static void quit();
    static bool quitRequested();
    static void clearQuitRequest();

    static bool openURL(std::string_view url);
    static bool isWebAddress(std::string_view url);
    // The program started by openURL, found on PATH unless it contains a '/'.
    // An empty name restores "xdg-open".
    static void setURLOpenerProgram(std::string program);
    // Replaces starting a program: the opener receives every address that passed the
    // checks and says whether it was opened. An empty function restores the program.
    static void setURLOpenerForTests(std::function<bool(std::string_view)> opener);

    // Listeners hear only changes of state, each once, in subscription order.
    static void setPaused(bool paused);
    static bool paused();
    static int subscribePause(PauseListener listener);
    static void unsubscribePause(int id);
};

} // namespace engine
