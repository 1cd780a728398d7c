/*
 * Asks the resource loader for the files of a screen before that screen opens. Fixed tables list
 * what a screen needs whatever the choices made; prefetch adds the skins, photos and court that
 * depend on the current Global state. The install function asks for the first scene at once, then
 * adds a pump to the runtime that compares the open scene and the choices with what it last saw.
 * On a change it looks up where the player can go next and calls prefetch for both of those
 * screens.
 */
#include "game/scenes/ScenePreload.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "game/career/Tournament.h"
#include "game/match/Global.h"
#include "game/match/Participant.h"
#include "game/scenes/GameScenes.h"

#include <memory>
#include <string>

namespace game {

namespace {

// Says which resource type a path is asked for as; a table can hold this value, while prefetch
// needs the type as a template argument.
enum class Kind { Sprite, Texture, Clip };
struct File {
    Kind kind;
    const char* path;
};

// The two pictures loaderOverlay puts on screen; the paths here and there must stay the same.
constexpr File kLoader[] = {{Kind::Sprite, "GUI/loader_backdrop"}, {Kind::Sprite, "GUI/loader"}};

// Some paths here stand in other tables too, such as the net and the panel. A screen's request is
// complete by itself and does not count on another screen having asked first.
constexpr File kMenu[] = {
    {Kind::Clip, "Music/theme"},           {Kind::Sprite, "GUI/logo"},
    {Kind::Sprite, "GUI/vignette"},        {Kind::Texture, "nivel1"},
    {Kind::Texture, "Textures/net"},       {Kind::Texture, "PlayerSkin/textura_dedalez"},
    {Kind::Texture, "Textures/ball"},      {Kind::Sprite, "GUI/button_green"},
    {Kind::Sprite, "GUI/button_blue"},     {Kind::Sprite, "GUI/button"},
    {Kind::Sprite, "GUI/boton_sonido_on"}, {Kind::Sprite, "GUI/icon_credits"},
    {Kind::Sprite, "GUI/icon_achievements"}, {Kind::Sprite, "GUI/icon_ranking"},
    {Kind::Sprite, "GUI/panel"},           {Kind::Sprite, "GUI/icon_close"},
};

// Both selection screens: the carousel's stage and controls.
constexpr File kCarousel[] = {
    {Kind::Sprite, "GUI/select_background"}, {Kind::Texture, "Textures/stage_floor"}, {Kind::Sprite, "GUI/title_ribbon"},
    {Kind::Sprite, "GUI/arrow_previous"},    {Kind::Sprite, "GUI/arrow_next"},        {Kind::Sprite, "GUI/name_plate"},
    {Kind::Sprite, "GUI/button_select"},     {Kind::Sprite, "GUI/button_back"},
};

// Every venue's court: the carousel slides through them.
constexpr File kSelectLocation[] = {
    {Kind::Sprite, "GUI/window_frame_venue"}, {Kind::Sprite, "GUI/star_off"}, {Kind::Sprite, "GUI/star_on"},
    {Kind::Texture, "Textures/net"},          {Kind::Texture, "nivel1"},      {Kind::Texture, "nivel2"},
    {Kind::Texture, "nivel3"},                {Kind::Texture, "nivel4"},      {Kind::Texture, "nivel5"},
};

// Only what this screen adds to kCarousel; the characters' skins and flags of the roster are asked
// for in prefetch.
constexpr File kSelectPlayer[] = {{Kind::Sprite, "GUI/window_frame_player"}};

// The photos are not listed, as they depend on who is in the draw; prefetch goes through the
// participants for them.
constexpr File kTournament[] = {
    {Kind::Texture, "Textures/tournament_backdrop"}, {Kind::Sprite, "GUI/vs_badge"},       {Kind::Sprite, "GUI/panel"},
    {Kind::Sprite, "GUI/medal_ring"},                {Kind::Sprite, "GUI/photo_card"},     {Kind::Sprite, "GUI/button"},
    {Kind::Sprite, "GUI/winner_glow"},               {Kind::Sprite, "GUI/winner_banner"},  {Kind::Sprite, "GUI/share_facebook"},
    {Kind::Sprite, "GUI/share_twitter"},
};

// The court is missing from the list because its name depends on the level, and the skins and
// photos because they depend on the two players.
constexpr File kMatch[] = {
    {Kind::Texture, "Textures/ball"},         {Kind::Texture, "Textures/particle"},   {Kind::Texture, "Textures/crowd_finger"},
    {Kind::Texture, "Textures/net"},          {Kind::Texture, "Textures/stands"},     {Kind::Texture, "Textures/wood"},
    {Kind::Sprite, "GUI/panel"},              {Kind::Sprite, "GUI/led_off"},          {Kind::Sprite, "GUI/button"},
    {Kind::Clip, "Audio/bounce"},             {Kind::Clip, "Audio/hit1"},             {Kind::Clip, "Audio/hit2"},
    {Kind::Clip, "Audio/hit3"},               {Kind::Clip, "Audio/hit4"},             {Kind::Clip, "Audio/applause1"},
    {Kind::Clip, "Audio/applause2"},          {Kind::Clip, "Audio/applause3"},        {Kind::Clip, "Voices/shout_male1"},
    {Kind::Clip, "Voices/shout_male2"},       {Kind::Clip, "Voices/shout_male3"},     {Kind::Clip, "Voices/shout_female1"},
    {Kind::Clip, "Voices/shout_female2"},     {Kind::Clip, "Voices/shout_female3"},   {Kind::Clip, "Voices/In"},
    {Kind::Clip, "Voices/Out"},               {Kind::Clip, "Voices/Fault"},           {Kind::Clip, "Voices/Let"},
    {Kind::Clip, "Voices/score/0-0"},         {Kind::Clip, "Voices/score/0-15"},      {Kind::Clip, "Voices/score/0-30"},
    {Kind::Clip, "Voices/score/0-40"},        {Kind::Clip, "Voices/score/15-0"},      {Kind::Clip, "Voices/score/15-15"},
    {Kind::Clip, "Voices/score/15-30"},       {Kind::Clip, "Voices/score/15-40"},     {Kind::Clip, "Voices/score/30-0"},
    {Kind::Clip, "Voices/score/30-15"},       {Kind::Clip, "Voices/score/30-30"},     {Kind::Clip, "Voices/score/30-40"},
    {Kind::Clip, "Voices/score/40-0"},        {Kind::Clip, "Voices/score/40-15"},     {Kind::Clip, "Voices/score/40-30"},
    {Kind::Clip, "Voices/score/deuce"},       {Kind::Clip, "Voices/score/advantage"}, {Kind::Clip, "Voices/score/match"},
    {Kind::Clip, "Voices/you_win"},           {Kind::Clip, "Voices/you_lose"},
};

// Turns the kind into the matching prefetch type. A new Kind needs a case here, or its files are
// passed over in silence.
void ask(engine::Resources& r, Kind kind, std::string_view path) {
    switch (kind) {
    case Kind::Sprite: r.prefetch<engine::Sprite>(path); break;
    case Kind::Texture: r.prefetch<engine::Texture>(path); break;
    case Kind::Clip: r.prefetch<engine::AudioClip>(path); break;
    }
}

// Takes the array by reference so that its length comes from the type, and a table can grow
// without a count to keep in step.
template <std::size_t N>
void ask(engine::Resources& r, const File (&files)[N]) {
    for (const File& f : files) ask(r, f.kind, f.path);
}

// A player not chosen yet is null and asks for nothing. Otherwise two pictures are asked for, one
// named by the alias and one by the country.
void askPhoto(engine::Resources& r, const Participant* p) {
    if (!p) return;
    r.prefetch<engine::Sprite>("GUI/players/" + p->alias);
    r.prefetch<engine::Sprite>("GUI/players/" + p->country);
}

void askSkin(engine::Resources& r, const Participant* p) {
    if (p) r.prefetch<engine::Texture>(p->skinName());
}

// Where a tap can lead from each screen.
struct Way {
    const char* from;
    const char* to[2];
};
// The names must match those that prefetch tests and the scenes' own names, as both are compared
// as text. A screen without a row here leads to no requests. Each row has exactly two targets, so
// a third would need a longer `to`.
constexpr Way kWays[] = {
    {"menu_main", {"menu_selectlocation", "menu_tournament"}},
    {"menu_selectlocation", {"menu_selectplayer", "menu_main"}},
    {"menu_selectplayer", {"menu_tournament", "menu_selectlocation"}},
    {"menu_tournament", {"game", "menu_main"}},
    {"game", {"menu_tournament", "menu_main"}},
};

// What the next screens show depends on the venue, the characters and the draw: asked for
// again when one of them changes.
struct Watch {
    // Empty at first, so the first named scene to open counts as a change even if nothing has been
    // chosen.
    std::string scene;
    const Participant* player1 = nullptr;
    const Participant* player2 = nullptr;
    int level = 0;
    // Like the players, held as a bare pointer for comparison and not followed through this
    // struct. A change inside the same tournament object therefore goes unnoticed, while a
    // replaced draw at another address is seen.
    const Tournament* tournament = nullptr;

    bool changed(const std::string& open) const {
        return open != scene || player1 != Global::player1 || player2 != Global::player2 || level != Global::level ||
               tournament != Global::tournament.get();
    }
};

} // namespace

// Reads Global at the time of the call, so a later choice needs another call. A name it does not
// know returns before the loader's pictures are asked for; the known screens all end with them.
void ScenePreload::prefetch(engine::Runtime& runtime, std::string_view scene) {
    engine::Resources& r = runtime.resources();
    if (scene == "menu_main") {
        ask(r, kMenu);
    } else if (scene == "menu_selectlocation") {
        ask(r, kCarousel);
        ask(r, kSelectLocation);
    } else if (scene == "menu_selectplayer") {
        ask(r, kCarousel);
        ask(r, kSelectPlayer);
        // The carousel opens on the first character; its neighbours are a tap away.
        const auto& roster = Global::participants();
        // Index 0 is the one in view, 1 its next and the last its previous: 0, 1 and 7 for a
        // roster of 8. With a single character the index 0 comes up twice.
        for (std::size_t i : {std::size_t{0}, std::size_t{1}, roster.size() - 1}) {
            // Covers short rosters: 1 is out of range for a single character, and for an empty
            // roster size() - 1 wraps round to a huge value, which is skipped as well.
            if (i >= roster.size()) continue;
            askSkin(r, roster[i]);
            r.prefetch<engine::Sprite>("GUI/players/" + roster[i]->country);
        }
    } else if (scene == "menu_tournament") {
        ask(r, kTournament);
        askSkin(r, Global::player1);
        askSkin(r, Global::player2);
        askPhoto(r, Global::player1);
        askPhoto(r, Global::player2);
        // There may be no draw yet when this screen is asked for ahead of time, for example from
        // the main menu.
        if (Global::tournament)
            for (const Participant* p : Global::tournament->participants) askPhoto(r, p);
    } else if (scene == "game") {
        ask(r, kMatch);
        // Level 3 gives "nivel3", one of the courts listed in kSelectLocation.
        r.prefetch<engine::Texture>("nivel" + std::to_string(Global::level));
        askSkin(r, Global::player1);
        askSkin(r, Global::player2);
        askPhoto(r, Global::player1);
        askPhoto(r, Global::player2);
    } else {
        return;
    }
    ask(r, kLoader);
}

// The pump keeps a reference to the runtime, so the runtime must outlive it. Without background
// loading nothing is asked for and no pump is added.
void ScenePreload::install(engine::Runtime& runtime) {
    if constexpr (!engine::Resources::kBackgroundLoading) return;
    prefetch(runtime, firstScene());
    // Shared ownership lets the state live on inside the pump after this function returns, and
    // lets the lambda change it without being mutable.
    auto watch = std::make_shared<Watch>();
    runtime.addPlatformPump([&runtime, watch] {
        // The pump can run before a scene exists, so this comes ahead of the call to activeScene.
        if (runtime.scenes().empty()) return;
        const std::string& open = runtime.activeScene().name();
        if (!watch->changed(open)) return;
        // Recorded before asking, so the next pump finds no change; otherwise the same files would
        // be asked for on each run.
        watch->scene = open;
        watch->player1 = Global::player1;
        watch->player2 = Global::player2;
        watch->level = Global::level;
        watch->tournament = Global::tournament.get();
        // Picking another level on menu_selectlocation, for example, asks again for
        // menu_selectplayer and menu_main. The open scene's own files are not asked for here, only
        // those of the screens after it.
        for (const Way& way : kWays)
            if (watch->scene == way.from)
                for (const char* next : way.to) prefetch(runtime, next);
    });
}

} // namespace game
