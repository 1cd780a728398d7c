/*
 * Runs the game in a browser page: it creates a WebGL 2 context on a canvas and feeds touches, the
 * mouse, the back keys, size and visibility to the attached runtime. The free callbacks get the
 * page as their user pointer and sort raw events into its methods. A finger and the mouse share
 * one pointer, held by whichever went down first. Moves wait in _pendingMove until flushInput
 * sends the latest, before each frame and before a release. The browser side holds the page's raw
 * address, so the destructor stops the frames and removes the callbacks.
 */
#include "engine/platform/web/BrowserPage.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Application.h"
#include "engine/platform/Input.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <string_view>

// Resumes every suspended sound context; true once all of them run.
EM_JS(int, qt_resume_audio, (), {
    if (typeof AL === 'undefined' || !AL.contexts) return 1;
    var running = 1;
    for (var id in AL.contexts) {
        var ctx = AL.contexts[id];
        if (!ctx || !ctx.audioCtx) continue;
        if (ctx.audioCtx.state !== 'running') {
            // resume() finishes later, so a context just asked to resume still counts as not
            // running; the next gesture checks again.
            running = 0;
            // A refusal is swallowed here, or it would surface as an unhandled promise rejection.
            ctx.audioCtx.resume().catch(function() {});
        }
    }
    return running;
});

// Full screen, then a landscape lock (which browsers grant only in full screen).
EM_JS(void, qt_request_fullscreen, (), {
    var root = document.documentElement;
    if (!root.requestFullscreen || document.fullscreenElement) return;
    root.requestFullscreen({navigationUI: 'hide'}).then(function() {
        // The lock's promise is returned into the chain so that the catch below takes its refusal
        // as well.
        if (screen.orientation && screen.orientation.lock) return screen.orientation.lock('landscape');
    }).catch(function() {});
});

namespace engine {

namespace {
BrowserPage* g_page = nullptr;

EM_BOOL touchCallback(int type, const EmscriptenTouchEvent* e, void* user) {
    auto* page = static_cast<BrowserPage*>(user);
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        // The event also lists fingers that are resting; only those it is about are passed on.
        if (!t.isChanged) continue;
        const int id = static_cast<int>(t.identifier);
        // A cancelled touch takes the last branch with an ended one, so its finger is let go and
        // the next touch can start.
        if (type == EMSCRIPTEN_EVENT_TOUCHSTART) page->onTouchStart(id, t.targetX, t.targetY);
        else if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) page->onTouchMove(id, t.targetX, t.targetY);
        else page->onTouchEnd(id, t.targetX, t.targetY);
    }
    // Browsers allow sound and full screen only from a user's gesture. A finished touch is one; a
    // cancelled touch is not treated as one.
    if (type == EMSCRIPTEN_EVENT_TOUCHEND) page->onUserGesture(true);
    return EM_TRUE; // no scrolling, zooming or emulated mouse events
}

EM_BOOL mouseCallback(int type, const EmscriptenMouseEvent* e, void* user) {
    auto* page = static_cast<BrowserPage*>(user);
    // A move event's button field does not tell which button is held, so only presses and releases
    // are limited to the left button.
    if (e->button != 0 && type != EMSCRIPTEN_EVENT_MOUSEMOVE) return EM_FALSE;
    // The codes onMouse takes: 0 is a press, 1 a move, 2 a release.
    const int kind = type == EMSCRIPTEN_EVENT_MOUSEDOWN ? 0 : type == EMSCRIPTEN_EVENT_MOUSEMOVE ? 1 : 2;
    page->onMouse(kind, e->targetX, e->targetY);
    if (kind == 2) page->onUserGesture(false);
    return EM_TRUE;
}

EM_BOOL keyCallback(int, const EmscriptenKeyboardEvent* e, void* user) {
    auto* page = static_cast<BrowserPage*>(user);
    page->onUserGesture(false);
    const std::string_view key(e->key);
    // Any key released counts as a gesture, but only these two are consumed; the others keep their
    // usual effect in the page.
    if (key != "Escape" && key != "Backspace") return EM_FALSE;
    page->onBackKey();
    return EM_TRUE;
}

EM_BOOL visibilityCallback(int, const EmscriptenVisibilityChangeEvent* e, void* user) {
    static_cast<BrowserPage*>(user)->onVisibility(e->hidden != 0);
    return EM_FALSE;
}

EM_BOOL resizeCallback(int, const EmscriptenUiEvent*, void* user) {
    static_cast<BrowserPage*>(user)->resize();
    return EM_FALSE;
}

} // namespace

std::unique_ptr<BrowserPage> BrowserPage::open(const Options& o, std::string& error) {
    if (g_page) {
        error = "the page is already open";
        return nullptr;
    }
    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    attrs.majorVersion = 2;
    attrs.minorVersion = 0;
    attrs.alpha = EM_FALSE;
    // The renderer draws into its own targets and copies the result to the canvas.
    attrs.depth = EM_FALSE;
    attrs.stencil = EM_FALSE;
    // WebGL takes antialiasing as a yes or no, so a sample count of 2 or 8 asks for the same
    // thing.
    attrs.antialias = o.msaaSamples > 0 ? EM_TRUE : EM_FALSE;
    attrs.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(o.canvas, &attrs);
    if (context <= 0) {
        error = "no WebGL 2 context";
        return nullptr;
    }
    emscripten_webgl_make_context_current(context);
    std::unique_ptr<BrowserPage> page(new BrowserPage(o, context));
    g_page = page.get();
    return page;
}

BrowserPage::BrowserPage(const Options& o, int context) : _options(o), _context(context) {
    const char* c = _options.canvas;
    emscripten_set_touchstart_callback(c, this, EM_TRUE, touchCallback);
    emscripten_set_touchmove_callback(c, this, EM_TRUE, touchCallback);
    emscripten_set_touchend_callback(c, this, EM_TRUE, touchCallback);
    emscripten_set_touchcancel_callback(c, this, EM_TRUE, touchCallback);
    emscripten_set_mousedown_callback(c, this, EM_TRUE, mouseCallback);
    // Moves and the release are followed outside the canvas, as a drag off its edge is.
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, EM_TRUE, mouseCallback);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, EM_TRUE, mouseCallback);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, keyCallback);
    emscripten_set_visibilitychange_callback(this, EM_FALSE, visibilityCallback);
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, resizeCallback);
    EmscriptenVisibilityChangeEvent visibility;
    // The callback reports changes only, so a page opened in a background tab has to ask for its
    // state once.
    if (emscripten_get_visibility_status(&visibility) == EMSCRIPTEN_RESULT_SUCCESS) _hidden = visibility.hidden != 0;
    // No runtime is attached yet: this stores the first size, and attach passes it on.
    resize();
}

BrowserPage::~BrowserPage() {
    stopFrames();
    const char* c = _options.canvas;
    // Registering a null function removes the earlier one; each target here has to match the
    // constructor's.
    emscripten_set_touchstart_callback(c, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchmove_callback(c, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchend_callback(c, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchcancel_callback(c, nullptr, EM_TRUE, nullptr);
    emscripten_set_mousedown_callback(c, nullptr, EM_TRUE, nullptr);
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_TRUE, nullptr);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_TRUE, nullptr);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, nullptr);
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, nullptr);
    emscripten_webgl_destroy_context(_context);
    g_page = nullptr;
}

void BrowserPage::attach(Runtime* runtime) {
    _runtime = runtime;
    if (!_runtime) return;
    _runtime->input().setTouchDevice(false);
    if (_framebuffer.x > 0 && _framebuffer.y > 0) _runtime->setScreenSize(_framebuffer.x, _framebuffer.y);
    // No event will come until visibility changes, so a runtime attached to a hidden page is
    // paused now.
    if (_hidden) onVisibility(true);
}

void BrowserPage::startFrames(FrameFunction frame, void* context) {
    _frame = frame;
    _frameContext = context;
    // 0: the page's animation callback, at the display's rate; no simulated infinite loop,
    // so this returns and main() may end while the runtime lives on.
    emscripten_set_main_loop_arg(onAnimationFrame, this, 0, EM_FALSE);
}

void BrowserPage::stopFrames() {
    // A set _frame means that a loop is running, so a second call, or one without startFrames,
    // cancels nothing.
    if (_frame) emscripten_cancel_main_loop();
    _frame = nullptr;
}

double BrowserPage::time() { return emscripten_get_now() / 1000.0; }

void BrowserPage::resize() {
    double cssW = 0, cssH = 0;
    // A canvas that is not laid out has no size; the last good one stands.
    if (emscripten_get_element_css_size(_options.canvas, &cssW, &cssH) != EMSCRIPTEN_RESULT_SUCCESS || cssW <= 0 || cssH <= 0)
        return;
    double ratio = std::min(emscripten_get_device_pixel_ratio(), static_cast<double>(_options.maxPixelRatio));
    // The long side's cap comes after the ratio's. A 1000 x 500 canvas on a display of ratio 3,
    // with limits of 2 and 1600, gets min(2, 1.6) = 1.6 and so 1600 x 800 pixels.
    ratio = std::min(ratio, _options.maxLongSide / std::max(cssW, cssH));
    const int w = std::max(1, static_cast<int>(std::lround(cssW * ratio)));
    const int h = std::max(1, static_cast<int>(std::lround(cssH * ratio)));
    // Stored even when the pixel size stays the same, as toScreen divides by it: under a cap of
    // 1600, canvases of 2000 x 1000 and 2400 x 1200 can both give 1600 x 800.
    _cssSize = {static_cast<float>(cssW), static_cast<float>(cssH)};
    // Setting a canvas's size clears it even when the numbers are the same, so an unchanged size
    // stops here.
    if (w == _framebuffer.x && h == _framebuffer.y) return;
    emscripten_set_canvas_element_size(_options.canvas, w, h);
    _framebuffer = {w, h};
    if (_runtime) _runtime->setScreenSize(w, h);
}

glm::vec2 BrowserPage::toScreen(double x, double y) const {
    const double sx = _cssSize.x > 0 ? _framebuffer.x / static_cast<double>(_cssSize.x) : 1.0;
    const double sy = _cssSize.y > 0 ? _framebuffer.y / static_cast<double>(_cssSize.y) : 1.0;
    return {static_cast<float>(x * sx), static_cast<float>(_framebuffer.y - y * sy)};
}

void BrowserPage::flushInput() {
    if (!_movePending) return;
    _movePending = false;
    if (_runtime) _runtime->input().pointerMove(_pendingMove);
}

void BrowserPage::onTouchStart(int id, double x, double y) {
    if (_finger >= 0 || _mouseDown) return; // a second finger changes nothing
    // Kept even with no runtime, so that this finger's moves and its end are told from another's
    // by id.
    _finger = id;
    if (!_runtime) return;
    _runtime->input().setTouchDevice(true);
    _runtime->input().pointerDown(toScreen(x, y));
}

void BrowserPage::onTouchMove(int id, double x, double y) {
    if (id != _finger) return;
    _pendingMove = toScreen(x, y);
    _movePending = true;
}

void BrowserPage::onTouchEnd(int id, double x, double y) {
    if (id != _finger) return;
    _finger = -1;
    flushInput(); // a swipe's last position comes before its release
    if (_runtime) _runtime->input().pointerUp(toScreen(x, y));
}

void BrowserPage::onMouse(int type, double x, double y) {
    // The mouse is ignored while a finger is down, as a touch is while the button is held.
    if (_finger >= 0) return;
    if (type == 0 && !_mouseDown) {
        _mouseDown = true;
        if (_runtime) {
            _runtime->input().setTouchDevice(false);
            _runtime->input().pointerDown(toScreen(x, y));
        }
    } else if (type == 1 && _mouseDown) {
        _pendingMove = toScreen(x, y);
        _movePending = true;
    } else if (type == 2 && _mouseDown) {
        _mouseDown = false;
        flushInput();
        if (_runtime) _runtime->input().pointerUp(toScreen(x, y));
    }
}

void BrowserPage::onBackKey() {
    // Called from the browser's keyup event, so the runtime gets a release with no press before
    // it.
    if (_runtime) _runtime->input().keyUp(Key::Escape);
}

void BrowserPage::onVisibility(bool hidden) {
    _hidden = hidden;
    if (_runtime) _runtime->notifyApplicationPause(hidden);
    Application::setPaused(hidden);
}

void BrowserPage::onUserGesture(bool touch) {
    // Each gesture tries again until every sound context is found running; after that the check is
    // skipped.
    if (!_audioRunning) _audioRunning = qt_resume_audio() != 0;
    // Asked once per page, granted or not, so a player who leaves full screen is not sent back by
    // the next touch.
    if (touch && !_askedFullscreen) {
        _askedFullscreen = true;
        qt_request_fullscreen();
    }
}

void BrowserPage::onAnimationFrame(void* user) {
    auto* page = static_cast<BrowserPage*>(user);
    // Sent before the frame function runs, so the frame sees the pointer's latest position;
    // several moves since the last frame arrive as one.
    page->flushInput();
    if (page->_frame) page->_frame(page->_frameContext, time());
}

} // namespace engine
