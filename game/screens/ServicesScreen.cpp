/*
 * Builds the leaderboard or achievement screen as objects in the open scene and takes it down
 * again. present closes a services screen that is already up, then creates a canvas with a
 * backing, a title, a back button and a content block, which leaderboard or achievements fills
 * from the services' data. From then on update refits that block to the canvas and watches for
 * Escape; Escape and the button both end in onBack. onBack notes the runtime and frame in a record
 * shared across the file, which takesBackKey reads.
 */
#include "game/screens/ServicesScreen.h"

#include "engine/core/Binding.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/platform/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/career/OrvoScores.h"
#include "game/scenes/SceneKit.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace game {

namespace {
using engine::GameObject;
using engine::Scene;
using engine::TextAlignment;
using glm::vec2;
using glm::vec4;
using Screen = engine::LocalGameServices::Screen;

const vec4 kWhite(1, 1, 1, 1);
const vec4 kYellow(1.0f, 0.86f, 0.2f, 1);
const vec4 kSoft(0.72f, 0.79f, 0.9f, 1);
const vec4 kDim(0.5f, 0.55f, 0.64f, 1);
const vec4 kGreen(0.45f, 0.92f, 0.45f, 1);
const vec4 kPanel(0.08f, 0.12f, 0.22f, 0.9f);
const vec4 kRow(1, 1, 1, 0.06f);

// Which scene builds the screen: the one that is open (the runtime's first), whose end
// takes the screen with it.
Scene* openScene(engine::Runtime& rt) { return rt.scenes().empty() ? nullptr : rt.scenes().front().get(); }

// A null sprite name leaves the image without a sprite, for areas that need only a colour: the
// backing, the title band and the history rows.
engine::Image& image(GameObject& o, const char* sprite, vec4 color = kWhite) {
    auto& img = o.addComponent<engine::Image>();
    if (sprite) img.sprite = kit::sprite(sprite);
    img.color = color;
    return img;
}

// The panel art is sliced with a border of 22 on each side, so its corners keep their shape at
// whatever size a card asks for.
engine::Image& panel(Scene& s, GameObject& parent, const char* name, vec2 anchor, vec2 pos, vec2 size, vec4 color = kPanel) {
    auto& o = kit::element(s, parent, name, anchor, pos, size);
    auto& img = o.addComponent<engine::Image>();
    img.sprite = kit::slicedSprite("GUI/panel", {22, 22, 22, 22});
    img.color = color;
    img.type = engine::Image::Type::Sliced;
    return img;
}

engine::Text& text(Scene& s, GameObject& parent, const char* name, vec2 anchor, vec2 pos, vec2 size, const std::string& value,
                   float fontSize, vec4 color, TextAlignment align = TextAlignment::MiddleCenter, bool bold = true) {
    return kit::label(kit::element(s, parent, name, anchor, pos, size), value, fontSize, color, align, bold);
}

// An id without a title of its own is shown as it is, so a new board still gets a heading.
std::string boardTitle(const std::string& id) {
    if (id == OrvoScores::RANKING_PARTIDOS) return "MATCHES WON";
    if (id == OrvoScores::RANKING_TORNEOS) return "TOURNAMENTS WON";
    return id;
}

// x is the card's offset from the middle of the content block. present uses -270 and 270, so two
// cards 500 wide stand 40 units apart.
void leaderboard(Scene& s, GameObject& root, const engine::LocalGameServices& services, const std::string& id, float x) {
    auto& card = panel(s, root, ("Board_" + id).c_str(), {0.5f, 0.5f}, {x, -36}, {500, 470}).gameObject();
    text(s, card, "Title", {0.5f, 1}, {0, -38}, {460, 44}, boardTitle(id), 32, kWhite);
    const auto history = services.history(id);
    panel(s, card, "BestPanel", {0.5f, 1}, {0, -118}, {440, 92}, {0.02f, 0.05f, 0.12f, 0.75f});
    text(s, card, "BestLabel", {0.5f, 1}, {-110, -118}, {200, 40}, "BEST", 26, kSoft);
    // A board without history shows a dash, since a score of 0 would look like a real result.
    text(s, card, "Best", {0.5f, 1}, {100, -118}, {220, 84}, history.empty() ? "-" : std::to_string(services.bestScore(id)), 64,
         kYellow);
    text(s, card, "HistoryLabel", {0.5f, 1}, {0, -190}, {440, 32}, "HISTORY", 22, kSoft);
    if (history.empty()) {
        text(s, card, "Empty", {0.5f, 1}, {0, -290}, {440, 80}, std::string("No scores yet.\nWin a ") + (id == OrvoScores::RANKING_TORNEOS ? "tournament" : "match") +
                 " to get on the board!", 22, kDim,
             TextAlignment::MiddleCenter, false);
        return;
    }
    // Newest first.
    const int rows = std::min<int>(ServicesScreen::kHistoryRows, static_cast<int>(history.size()));
    for (int i = 0; i < rows; ++i) {
        // The history is read from its back, where the newest entry sits. With 8 entries and 6
        // rows, row 0 reads index 7 and row 5 reads index 2; the two oldest are not shown.
        const auto& entry = history[history.size() - 1 - static_cast<std::size_t>(i)];
        // Rows are 34 tall and 38 apart, which leaves 4 units between them. The sixth lands at
        // -230 - 190 = -420, inside the card's height of 470.
        const float y = -230 - 38.0f * static_cast<float>(i);
        auto& row = kit::element(s, card, ("Row" + std::to_string(i)).c_str(), {0.5f, 1}, {0, y}, {440, 34});
        // Even rows get the faint tint and odd rows a fully transparent colour, which stripes the
        // list.
        image(row, nullptr, i % 2 == 0 ? kRow : vec4(0)).raycastTarget = false;
        text(s, row, "Date", {0, 0.5f}, {150, 0}, {280, 34}, ServicesScreen::readableDate(entry.date), 20, kWhite,
             TextAlignment::MiddleLeft, false);
        text(s, row, "Score", {1, 0.5f}, {-70, 0}, {120, 34}, std::to_string(entry.score), 22, kYellow, TextAlignment::MiddleRight);
    }
}

// Lays the list out in two columns and counts the unlocked entries on the way. The subtitle is
// passed in because its text depends on that count, known only after the loop.
void achievements(Scene& s, GameObject& root, const engine::LocalGameServices& services, engine::Text& subtitle) {
    const auto& list = services.achievementList();
    int unlocked = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        // Progress is a percentage: an entry at 99 still counts and looks as locked.
        const bool done = services.progress(list[i].id) >= 100.0;
        unlocked += done ? 1 : 0;
        const float x = i % 2 == 0 ? -272.0f : 272.0f;
        const float y = 150 - 84.0f * static_cast<float>(i / 2);
        auto& card = panel(s, root, ("Achievement_" + list[i].id).c_str(), {0.5f, 0.5f}, {x, y - 40}, {524, 76},
                           done ? vec4(0.1f, 0.22f, 0.16f, 0.92f) : kPanel)
                         .gameObject();
        auto& icon = kit::element(s, card, "Icon", {0, 0.5f}, {40, 0}, {60, 60});
        image(icon, done ? "GUI/achievement_on" : "GUI/achievement_off").preserveAspect = true;
        text(s, card, "Title", {0, 0.5f}, {242, 13}, {340, 30}, list[i].title, 22, done ? kWhite : kSoft, TextAlignment::MiddleLeft);
        text(s, card, "Description", {0, 0.5f}, {242, -15}, {340, 26}, list[i].description, 15, done ? kSoft : kDim,
             TextAlignment::MiddleLeft, false);
        text(s, card, "State", {1, 0.5f}, {-56, 0}, {96, 30}, done ? "UNLOCKED" : "LOCKED", 15, done ? kGreen : kDim);
    }
    subtitle.text = std::to_string(unlocked) + " of " + std::to_string(list.size()) + " unlocked";
}

// The last close: which runtime it happened in and on which frame. It outlives the screen, which
// is being destroyed by then. The null runtime it starts with equals no real one, so nothing
// counts as closed before the first onBack.
struct LastBack {
    const engine::Runtime* runtime = nullptr;
    long frame = -1;
};
LastBack g_lastBack;
} // namespace

// The name must stay the same as the string present gives to the back button's binding.
const engine::OperationTable& ServicesScreen::operations() const {
    static const engine::OperationTable table{engine::operation<&ServicesScreen::onBack>("onBack")};
    return table;
}

void ServicesScreen::present(Screen which, const engine::LocalGameServices& services) {
    engine::Runtime* rt = engine::Runtime::current();
    Scene* scene = rt ? openScene(*rt) : nullptr;
    // With no runtime or no open scene there is nowhere to build, and the request is dropped.
    if (!scene) return;
    std::vector<ServicesScreen*> open;
    rt->findObjectsOfType(open);
    // A screen already on its way out ignores this call, because onBack works once per screen.
    for (ServicesScreen* o : open) o->onBack();

    GameObject& root = scene->createObject("ServicesScreen");
    auto& canvas = root.addComponent<engine::Canvas>();
    canvas.sortingOrder = kSortingOrder;
    // Expanding, so that the cards keep their room below the title band on wide screens.
    canvas.screenMatchMode = engine::ScreenMatchMode::Expand;
    root.addComponent<engine::GraphicRaycaster>();
    auto& screen = root.addComponent<ServicesScreen>();
    screen.which = which;

    // A full-screen backing that also keeps presses off the screen below.
    image(kit::stretched(*scene, root, "Shade"), nullptr, {0.02f, 0.05f, 0.12f, 0.94f});
    auto& band = kit::element(*scene, root, "TitleBand", {0.5f, 1}, {0, -50}, {2400, 100});
    image(band, nullptr, {0.06f, 0.12f, 0.26f, 1}).raycastTarget = false;
    const bool boards = which == Screen::Leaderboards;
    text(*scene, root, "Title", {0.5f, 1}, {0, -42}, {700, 60}, boards ? "LEADERBOARDS" : "ACHIEVEMENTS", 46, kYellow);
    // The achievements' subtitle starts empty; achievements writes the count into it.
    auto& subtitle = text(*scene, root, "Subtitle", {0.5f, 1}, {0, -82}, {700, 28},
                          boards ? "Your best and your latest results" : "", 20, kSoft, TextAlignment::MiddleCenter, false);

    auto& back = kit::element(*scene, root, "ServicesBack", {0, 1}, {96, -50}, {150, 64});
    auto& backImage = back.addComponent<engine::Image>();
    backImage.sprite = kit::slicedSprite("GUI/button", {30, 30, 30, 30});
    backImage.type = engine::Image::Type::Sliced;
    back.addComponent<engine::Button>().onClick = engine::Binding::to(screen, "onBack");
    kit::label(kit::stretched(*scene, back, "Text"), "BACK", 28, kWhite);

    // The cards sit in one block, shrunk to the canvas's width on narrower screens (4:3).
    auto& content = kit::element(*scene, root, "Content", {0.5f, 0.5f}, {0, 0}, {kContentWidth, 640});
    // Both pointers have to be set before the fitContent call at the end, which does nothing while
    // either is null.
    screen._content = &content;
    screen._canvas = &canvas;
    if (boards) {
        const auto& ids = services.leaderboardList();
        // There are two card positions, so ids after the second are not shown.
        for (std::size_t i = 0; i < ids.size() && i < 2; ++i)
            leaderboard(*scene, content, services, ids[i], i == 0 ? -270.0f : 270.0f);
    } else {
        achievements(*scene, content, services, subtitle);
    }
    screen.fitContent();
}

// Shrinks the block but never enlarges it: a canvas 880 wide gives 880 / 1100 = 0.8, one 1400 wide
// gives 1.
void ServicesScreen::fitContent() {
    if (!_content || !_canvas) return;
    const float scale = std::min(1.0f, _canvas->size().x / kContentWidth);
    // The stored scale starts at 0, so the first real fit is written; after that the call made on
    // each update only compares until the width changes.
    if (scale == _contentScale) return;
    _contentScale = scale;
    _content->transform().setLocalScale({scale, scale, 1});
}

// The flag makes a second call harmless, for instance when the button and Escape both arrive
// before the object is gone.
void ServicesScreen::onBack() {
    if (_closing) return;
    _closing = true;
    g_lastBack = {&runtime(), runtime().time().frameCount};
    runtime().destroy(gameObject());
}

void ServicesScreen::update() {
    // The window can be resized while the screen is up.
    fitContent();
    if (runtime().input().getKeyUp(engine::Key::Escape)) onBack();
}

// The answer does not depend on which screen updates first. Before the close the open screen is
// found in the list; after it, on the same frame, the record answers.
bool ServicesScreen::takesBackKey(engine::Runtime& runtime) {
    if (g_lastBack.runtime == &runtime && g_lastBack.frame == runtime.time().frameCount) return true;
    std::vector<ServicesScreen*> open;
    runtime.findObjectsOfType(open);
    // A closing screen no longer counts here, so from the next frame the key belongs to the screen
    // below again.
    return std::any_of(open.begin(), open.end(), [](const ServicesScreen* s) { return !s->_closing; });
}

std::string ServicesScreen::readableDate(const std::string& iso) {
    static constexpr std::array<const char*, 12> months{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    int y = 0, mo = 0, d = 0, h = 0, mi = 0;
    char tail = 0;
    // Five fields are enough: the sixth, the character after the minutes, may be missing. Text
    // with fewer fields, or with a month such as 13, is returned unchanged.
    if (std::sscanf(iso.c_str(), "%4d-%2d-%2dT%2d:%2d%c", &y, &mo, &d, &h, &mi, &tail) < 5 || mo < 1 || mo > 12 || d < 1 || d > 31 ||
        h > 23 || mi > 59)
        return iso;
    char out[40];
    // Months count from 1 and the table from 0, so month 12 reads index 11, "Dec". The hour is
    // printed as stored, with no change of time zone, and padded: 9:05 becomes 09:05.
    std::snprintf(out, sizeof out, "%d %s %d, %02d:%02d", d, months[static_cast<std::size_t>(mo - 1)], y, h, mi);
    return out;
}

} // namespace game
