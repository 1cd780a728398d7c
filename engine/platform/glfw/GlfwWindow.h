#pragma once
// The desktop window: a resizable GLFW window (landscape 1136 x 640 by default) with an
// OpenGL ES 3.0 context, feeding the runtime the way a phone would. The runtime's screen
// size is the framebuffer's size in pixels (so HiDPI screens get every pixel); the left
// mouse button is the one finger (press, drag, release, y flipped so the origin is at the
// bottom left; moves between two polls are merged into one); Escape is the back key; F11
// switches full screen; losing focus or being iconified sends the application to the
// background (the runtime's pause callbacks and Application::setPaused), and getting both
// back brings it to the foreground.
//
// One window at a time; main thread only.

#include <glm/vec2.hpp>

#include <memory>
#include <string>

struct GLFWwindow;

namespace engine {

class Runtime;

class GlfwWindow {
public:
    struct Options {
        int width = 1136;
        int height = 640;
        std::string title = "Quobble Tennis";
        bool vsync = true;
        bool visible = true;
    };

    // Null, with the reason in `error`, when there is no display or no ES 3 context.
    static std::unique_ptr<GlfwWindow> open(const Options& options, std::string& error);
    ~GlfwWindow();
    GlfwWindow(const GlfwWindow&) = delete;
    GlfwWindow& operator=(const GlfwWindow&) = delete;

    // Sends this window's input, size and focus to `runtime` from now on (null: nowhere),
    // starting with its current framebuffer size.
    void attach(Runtime* runtime);

    void pollEvents();
    // Like pollEvents, but first waits up to `seconds` for an event to arrive.
    void waitEvents(double seconds);
    void swapBuffers();
    // Shows the frame just drawn and takes the events that arrived meanwhile.
    void present();

    // Waiting for the display's refresh on each swap (on by default).
    void setVsync(bool on);

    bool shouldClose() const;
    void requestClose();

    glm::ivec2 framebufferSize() const;
    glm::ivec2 windowSize() const;
    // In screen coordinates; the framebuffer follows (events arrive with the next poll).
    void setSize(int width, int height);
    bool fullscreen() const { return _fullscreen; }
    void setFullscreen(bool on);
    // In the background: unfocused or iconified.
    bool inBackground() const { return _background; }
    bool iconified() const { return _iconified; }

    // Seconds on a monotonic clock.
    static double time();

    // The GL driver behind the context: GL_RENDERER and GL_VERSION.
    std::string glRenderer() const;
    std::string glVersion() const;

    // Ends GLFW once the window is gone, unloading the GL driver: for a process about to exit
    // whose driver's work must reach its disk cache, which the driver completes as it unloads.
    static void shutDown();

    // What the focus and iconify callbacks record; the next poll tells the runtime if the
    // window went to the background or came back (tests drive these).
    void onFocus(bool focused);
    void onIconify(bool iconified);

private:
    explicit GlfwWindow(GLFWwindow* window);
    static GlfwWindow* from(GLFWwindow* w);
    glm::vec2 toScreen(double x, double y) const;
    void flushMove();
    void updateBackground();

    static void onFramebufferSize(GLFWwindow* w, int width, int height);
    static void onMouseButton(GLFWwindow* w, int button, int action, int mods);
    static void onCursor(GLFWwindow* w, double x, double y);
    static void onKey(GLFWwindow* w, int key, int scancode, int action, int mods);
    static void onFocusChanged(GLFWwindow* w, int focused);
    static void onIconified(GLFWwindow* w, int iconified);

    GLFWwindow* _window;
    Runtime* _runtime = nullptr;
    bool _pointerDown = false;
    bool _movePending = false;
    glm::vec2 _pendingMove{0};
    bool _focused = true, _iconified = false, _background = false;
    bool _fullscreen = false;
    int _windowedX = 0, _windowedY = 0, _windowedWidth = 0, _windowedHeight = 0;
};

} // namespace engine
