#pragma once
// The game in a browser page: a WebGL 2 context on the page's canvas, feeding the runtime
// the way a phone does. Built with Emscripten only.
//
// - Frames: the page's animation callback calls the frame function once per display
//   frame; nothing here blocks, so the runtime outlives main().
// - Touch comes from the page's touch events (the GLFW port turns touches into mouse
//   presses without positions): the first finger down is the pointer until it lifts, any
//   other finger is ignored; positions are scaled to the canvas's pixels with the origin at
//   the bottom left. Every touch is consumed, so the page neither scrolls nor zooms. A
//   mouse on a desktop browser drives the same pointer with its left button.
// - Size: the canvas fills the page at the device's pixel ratio, capped (a phone's 3x
//   would triple the fill cost for pixels nobody sees at arm's length).
// - Escape (or Backspace) is the back key.
// - A hidden page (another tab, the phone's home screen) sends the application to the
//   background: the runtime's pause callbacks and Application::setPaused.
// - The first touch asks for full screen and a landscape lock (both need a user gesture
//   and may be refused; nothing depends on them).
// - Sound: browsers keep audio suspended until a user gesture; every touch end, click
//   and key release resumes the sound contexts until they run. On a phone only touchend
//   counts as a gesture for this, touchstart does not.
//
// One page, one instance; main thread only.

#include <glm/vec2.hpp>

#include <memory>
#include <string>

namespace engine {

class Runtime;

class BrowserPage {
public:
    struct Options {
        const char* canvas = "#canvas";
        float maxPixelRatio = 2.0f;
        int maxLongSide = 2048; // framebuffer pixels
        int msaaSamples = 0;    // the renderer does its own
    };

    // Null, with the reason in `error`, when the browser offers no WebGL 2.
    static std::unique_ptr<BrowserPage> open(const Options& options, std::string& error);
    ~BrowserPage();
    BrowserPage(const BrowserPage&) = delete;
    BrowserPage& operator=(const BrowserPage&) = delete;

    // Sends the page's input, size and visibility to `runtime` from now on (null: nowhere),
    // starting with its current size.
    void attach(Runtime* runtime);

    // Called once per display frame with the page's clock in seconds.
    using FrameFunction = void (*)(void* context, double nowSeconds);
    // Starts the animation callback and returns at once.
    void startFrames(FrameFunction frame, void* context);
    void stopFrames();

    // Moves merged since the last frame reach the runtime; the frame function calls it first.
    void flushInput();

    glm::ivec2 framebufferSize() const { return _framebuffer; }
    bool hidden() const { return _hidden; }
    bool audioRunning() const { return _audioRunning; }

    // Seconds on the page's monotonic clock.
    static double time();

    // What the event callbacks do, callable with plain numbers. Positions are CSS pixels
    // from the canvas's top left.
    void onTouchStart(int id, double x, double y);
    void onTouchMove(int id, double x, double y);
    void onTouchEnd(int id, double x, double y);
    void onMouse(int type, double x, double y); // 0 down, 1 move, 2 up
    void onBackKey(); // Escape, or Backspace (a phone keyboard's back)
    void onVisibility(bool hidden);
    void onUserGesture(bool touch);
    void resize();

private:
    explicit BrowserPage(const Options& options, int context);
    glm::vec2 toScreen(double x, double y) const;
    static void onAnimationFrame(void* page);

    Options _options;
    int _context;
    Runtime* _runtime = nullptr;
    glm::ivec2 _framebuffer{0};
    glm::vec2 _cssSize{0};
    int _finger = -1; // the touch acting as the pointer
    bool _mouseDown = false;
    bool _movePending = false;
    glm::vec2 _pendingMove{0};
    bool _hidden = false;
    bool _audioRunning = false;
    bool _askedFullscreen = false;
    FrameFunction _frame = nullptr;
    void* _frameContext = nullptr;
};

} // namespace engine
