/*
 * Opens a GLFW window with an OpenGL ES context and turns its callbacks into calls on the attached
 * runtime. The static callbacks find their window through the GLFW user pointer. Clicks, keys and
 * new sizes go to the runtime at once, while cursor moves and focus changes are only recorded and
 * are passed on by pollEvents once GLFW has delivered its events. Two file-level flags outlast the
 * window object: g_open keeps a second window from opening, and g_initialised stays set until
 * shutDown.
 */
#include "engine/platform/glfw/GlfwWindow.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Application.h"
#include "engine/platform/Input.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>
#include <GLES3/gl3.h>

#include <string>

namespace engine {

namespace {
std::string g_lastError;
bool g_open = false;
bool g_initialised = false;

// GLFW's text is good only until the callback returns or the next error comes, so it is copied for
// open to read later.
void recordError(int, const char* description) { g_lastError = description ? description : "unknown GLFW error"; }

// Returns false for a key the game does not use and leaves key unset, so test the result before
// reading it.
bool mapKey(int glfwKey, Key& key) {
    switch (glfwKey) {
    case GLFW_KEY_ESCAPE: key = Key::Escape; return true;
    case GLFW_KEY_SPACE: key = Key::Space; return true;
    case GLFW_KEY_ENTER: key = Key::Enter; return true;
    case GLFW_KEY_F11: key = Key::F11; return true;
    case GLFW_KEY_P: key = Key::P; return true;
    default: return false;
    }
}
} // namespace

std::unique_ptr<GlfwWindow> GlfwWindow::open(const Options& o, std::string& error) {
    if (g_open) {
        error = "a window is already open";
        return nullptr;
    }
    // Cleared so that an error from an earlier attempt is not given as the reason for this one.
    g_lastError.clear();
    // GLFW allows this before glfwInit, so the reason for a failed start is recorded too.
    glfwSetErrorCallback(recordError);
    // GLFW stays initialised once it has been: terminating it unloads the GL driver, which
    // gains nothing at exit and would make the driver's own allocations look leaked.
    if (!g_initialised && !glfwInit()) {
        error = g_lastError.empty() ? "no display" : g_lastError;
        return nullptr;
    }
    g_initialised = true;
    // Hints persist from one window to the next, so they go back to the defaults first.
    glfwDefaultWindowHints();
    glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
    glfwWindowHint(GLFW_RESIZABLE, GLFW_TRUE);
    glfwWindowHint(GLFW_VISIBLE, o.visible ? GLFW_TRUE : GLFW_FALSE);
    glfwWindowHint(GLFW_SCALE_TO_MONITOR, GLFW_TRUE);
    // The renderer draws into its own buffers; the window's needs no depth or samples.
    glfwWindowHint(GLFW_DEPTH_BITS, 0);
    glfwWindowHint(GLFW_STENCIL_BITS, 0);
    GLFWwindow* w = glfwCreateWindow(o.width, o.height, o.title.c_str(), nullptr, nullptr);
    if (!w) {
        error = g_lastError.empty() ? "no OpenGL ES 3.0 context" : g_lastError;
        return nullptr;
    }
    glfwMakeContextCurrent(w);
    // The swap interval applies to the current context, so this has to follow
    // glfwMakeContextCurrent.
    glfwSwapInterval(o.vsync ? 1 : 0);
    g_open = true;
    std::unique_ptr<GlfwWindow> window(new GlfwWindow(w));
    Log::debug("window: " + window->glVersion() + " on " + window->glRenderer());
    return window;
}

GlfwWindow::GlfwWindow(GLFWwindow* window) : _window(window) {
    // from() reads this pointer in every callback, so it is set before they are registered.
    glfwSetWindowUserPointer(_window, this);
    glfwSetFramebufferSizeCallback(_window, onFramebufferSize);
    glfwSetMouseButtonCallback(_window, onMouseButton);
    glfwSetCursorPosCallback(_window, onCursor);
    glfwSetKeyCallback(_window, onKey);
    glfwSetWindowFocusCallback(_window, onFocusChanged);
    glfwSetWindowIconifyCallback(_window, onIconified);
    glfwSetWindowSizeLimits(_window, 320, 180, GLFW_DONT_CARE, GLFW_DONT_CARE);
}

GlfwWindow::~GlfwWindow() {
    glfwDestroyWindow(_window);
    g_open = false;
}

GlfwWindow* GlfwWindow::from(GLFWwindow* w) { return static_cast<GlfwWindow*>(glfwGetWindowUserPointer(w)); }

void GlfwWindow::attach(Runtime* runtime) {
    _runtime = runtime;
    if (!_runtime) return;
    _runtime->input().setTouchDevice(false);
    // The size callback comes only with a change, so a newly attached runtime is given the current
    // size here.
    const glm::ivec2 size = framebufferSize();
    if (size.x > 0 && size.y > 0) _runtime->setScreenSize(size.x, size.y);
}

void GlfwWindow::pollEvents() {
    glfwPollEvents();
    flushMove();
    // Judged once per poll: X11 bounces the focus (out, then in) when a window is mapped
    // or switched to full screen, which must not send the game to the background.
    updateBackground();
}

void GlfwWindow::waitEvents(double seconds) {
    // The wait already runs the callbacks; the poll after it passes on the move and the focus
    // state they recorded.
    glfwWaitEventsTimeout(seconds);
    pollEvents();
}

void GlfwWindow::swapBuffers() { glfwSwapBuffers(_window); }

void GlfwWindow::present() {
    swapBuffers();
    pollEvents();
}

void GlfwWindow::setVsync(bool on) { glfwSwapInterval(on ? 1 : 0); }

bool GlfwWindow::shouldClose() const { return glfwWindowShouldClose(_window); }
void GlfwWindow::requestClose() { glfwSetWindowShouldClose(_window, GLFW_TRUE); }

glm::ivec2 GlfwWindow::framebufferSize() const {
    int w = 0, h = 0;
    glfwGetFramebufferSize(_window, &w, &h);
    return {w, h};
}

glm::ivec2 GlfwWindow::windowSize() const {
    int w = 0, h = 0;
    glfwGetWindowSize(_window, &w, &h);
    return {w, h};
}

void GlfwWindow::setSize(int width, int height) {
    // In full screen a size request would pick another video mode, so the window is restored first
    // and then resized.
    if (_fullscreen) setFullscreen(false);
    glfwSetWindowSize(_window, width, height);
}

void GlfwWindow::setFullscreen(bool on) {
    if (on == _fullscreen) return;
    if (on) {
        GLFWmonitor* monitor = glfwGetPrimaryMonitor();
        const GLFWvidmode* mode = monitor ? glfwGetVideoMode(monitor) : nullptr;
        // With no monitor or video mode the window stays as it is and _fullscreen stays false.
        if (!mode) return;
        // Saved before the switch, as afterwards GLFW reports the full-screen place and size; the
        // way back needs these four values.
        glfwGetWindowPos(_window, &_windowedX, &_windowedY);
        glfwGetWindowSize(_window, &_windowedWidth, &_windowedHeight);
        glfwSetWindowMonitor(_window, monitor, 0, 0, mode->width, mode->height, mode->refreshRate);
    } else {
        glfwSetWindowMonitor(_window, nullptr, _windowedX, _windowedY, _windowedWidth, _windowedHeight, 0);
    }
    _fullscreen = on;
}

double GlfwWindow::time() { return glfwGetTime(); }

std::string GlfwWindow::glRenderer() const {
    const auto* s = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return s ? s : "";
}

std::string GlfwWindow::glVersion() const {
    const auto* s = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    return s ? s : "";
}

void GlfwWindow::shutDown() {
    // glfwTerminate destroys any window still open, which would leave its GlfwWindow with a dead
    // handle, so this does nothing until the window is gone.
    if (g_open || !g_initialised) return;
    glfwTerminate();
    g_initialised = false;
}

glm::vec2 GlfwWindow::toScreen(double x, double y) const {
    // Cursor positions come in window coordinates from the top left; the runtime wants
    // framebuffer pixels from the bottom left.
    const glm::ivec2 fb = framebufferSize(), win = windowSize();
    const double sx = win.x > 0 ? static_cast<double>(fb.x) / win.x : 1.0;
    const double sy = win.y > 0 ? static_cast<double>(fb.y) / win.y : 1.0;
    // With a 1000 x 500 window and a 2000 x 1000 framebuffer both scales are 2, so a cursor at
    // (100, 50) becomes (200, 1000 - 100) = (200, 900).
    return {static_cast<float>(x * sx), static_cast<float>(fb.y - y * sy)};
}

void GlfwWindow::flushMove() {
    if (!_movePending) return;
    _movePending = false;
    if (_runtime) _runtime->input().pointerMove(_pendingMove);
}

void GlfwWindow::updateBackground() {
    // Either one is enough: a window restored from its icon but still without focus stays in the
    // background.
    const bool background = !_focused || _iconified;
    if (background == _background) return;
    _background = background;
    if (_runtime) _runtime->notifyApplicationPause(background);
    Application::setPaused(background);
}

void GlfwWindow::onFocus(bool focused) { _focused = focused; }

void GlfwWindow::onIconify(bool iconified) { _iconified = iconified; }

void GlfwWindow::onFramebufferSize(GLFWwindow* w, int width, int height) {
    GlfwWindow* self = from(w);
    // An iconified window reports zero: the last real size stands.
    if (self && self->_runtime && width > 0 && height > 0) self->_runtime->setScreenSize(width, height);
}

void GlfwWindow::onMouseButton(GLFWwindow* w, int button, int action, int) {
    GlfwWindow* self = from(w);
    if (!self || button != GLFW_MOUSE_BUTTON_LEFT) return;
    double x = 0, y = 0;
    glfwGetCursorPos(w, &x, &y);
    const glm::vec2 p = self->toScreen(x, y);
    self->flushMove(); // a drag's last position comes before its release
    // _pointerDown pairs the two actions: a second press, or a release whose press was not seen,
    // is dropped. It changes even with no runtime attached.
    if (action == GLFW_PRESS && !self->_pointerDown) {
        self->_pointerDown = true;
        if (self->_runtime) self->_runtime->input().pointerDown(p);
    } else if (action == GLFW_RELEASE && self->_pointerDown) {
        self->_pointerDown = false;
        if (self->_runtime) self->_runtime->input().pointerUp(p);
    }
}

void GlfwWindow::onCursor(GLFWwindow* w, double x, double y) {
    GlfwWindow* self = from(w);
    // Moves with the button up are dropped, since a finger off the screen has no position.
    if (!self || !self->_pointerDown) return;
    self->_pendingMove = self->toScreen(x, y);
    self->_movePending = true;
}

void GlfwWindow::onKey(GLFWwindow* w, int glfwKey, int, int action, int) {
    GlfwWindow* self = from(w);
    Key key;
    // mapKey is tested last, so once past this line key has been set.
    if (!self || action == GLFW_REPEAT || !mapKey(glfwKey, key)) return;
    // Full screen is switched here, with or without a runtime; the key then goes on to the runtime
    // like the others.
    if (key == Key::F11 && action == GLFW_PRESS) self->setFullscreen(!self->_fullscreen);
    if (!self->_runtime) return;
    self->_runtime->input().queue({action == GLFW_PRESS ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp, 0, {}, key});
}

void GlfwWindow::onFocusChanged(GLFWwindow* w, int focused) {
    if (GlfwWindow* self = from(w)) self->onFocus(focused == GLFW_TRUE);
}

void GlfwWindow::onIconified(GLFWwindow* w, int iconified) {
    if (GlfwWindow* self = from(w)) self->onIconify(iconified == GLFW_TRUE);
}

} // namespace engine
