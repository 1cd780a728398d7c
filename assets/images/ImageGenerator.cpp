/*
 * Describes the pictures as named paint jobs and turns a list of such jobs into PNG files. jobs()
 * paints nothing: each entry pairs a name, a size and a matte with a lambda that calls its painter
 * later. run() paints and encodes the entries on several threads, puts each result in the slot of
 * its list index, and then stores the files one by one on the calling thread. Storing starts only
 * when all the painting has ended, and a failed picture stops it at that picture's place in the
 * list.
 */
#include "ImageGenerator.h"

#include "CharacterCatalogue.h"
#include "CountryPalette.h"
#include "CourtPainter.h"
#include "FingerSkinPainter.h"
#include "FlagPainter.h"
#include "IconPainter.h"
#include "LoaderPainter.h"
#include "MenuPainter.h"
#include "PngWriter.h"
#include "PortraitPainter.h"
#include "SceneryPainter.h"
#include "TournamentPainter.h"
#include "SelectScreenPainter.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <set>
#include <stdexcept>
#include <thread>

namespace imagegen {

std::vector<ImageJob> ImageGenerator::jobs()
{
    // The matte is the colour fully transparent pixels carry (see Canvas); for opaque
    // pictures it never shows.
    constexpr Color kClear{1, 1, 1, 0};
    std::vector<ImageJob> list;
    for (const CharacterLook& look : CharacterCatalogue::all()) {
        // The returned palette is dropped; the call is made only for its check.
        CountryPalette::of(look.country);   // an unknown country fails here, before any painting
        const std::string alias(look.alias);
        // The lambda keeps a reference to the catalogue's own entry and reads it when run()
        // paints, long after this loop, so the entry must stay in place until then.
        list.push_back({"PlayerSkin/textura_" + alias, 256, 256, kClear,
                        [&look](Canvas& c) { FingerSkinPainter::paint(c, look); }});
        list.push_back({"GUI/players/" + alias, 256, 256, kClear, [&look](Canvas& c) { PortraitPainter::paint(c, look); }});
    }
    for (const CountryColours& country : CountryPalette::all()) {
        // Called for its check too, so that a country without a flag design stops the list here
        // and not halfway through the painting.
        FlagPainter::designOf(country.key);
        list.push_back({"GUI/players/" + std::string(country.key), 128, 96, kClear,
                        [key = country.key](Canvas& c) { FlagPainter::paintSprite(c, key); }});
    }
    // Venues count from 1 up to and including kVenueCount, in both the name and the painter's
    // argument. The lambda copies the number because the loop variable is gone by the time it
    // runs.
    for (int venue = 1; venue <= CourtPainter::kVenueCount; ++venue)
        list.push_back({"nivel" + std::to_string(venue), 512, 512, kClear,
                        [venue](Canvas& c) { CourtPainter::paint(c, venue); }});

    list.push_back({"GUI/led_on", 64, 64, Color::hex(0x9BFF6A, 0.0f), [](Canvas& c) { IconPainter::led(c, true); }});
    list.push_back({"GUI/led_off", 64, 64, kClear, [](Canvas& c) { IconPainter::led(c, false); }});
    list.push_back({"GUI/star_on", 128, 128, kClear, [](Canvas& c) { IconPainter::star(c, true); }});
    list.push_back({"GUI/star_off", 128, 128, kClear, [](Canvas& c) { IconPainter::star(c, false); }});
    list.push_back({"GUI/boton_sonido_on", 128, 128, kClear, [](Canvas& c) { IconPainter::soundButton(c, true); }});
    list.push_back({"GUI/boton_sonido_off", 128, 128, kClear, [](Canvas& c) { IconPainter::soundButton(c, false); }});
    list.push_back({"GUI/loader", 512, 512, kClear, [](Canvas& c) { LoaderPainter::paint(c); }});
    list.push_back({"GUI/loader_backdrop", 16, 512, kClear, [](Canvas& c) { LoaderPainter::paintBackdrop(c); }});
    list.push_back({"GUI/panel", 64, 64, kClear, [](Canvas& c) { IconPainter::panel(c); }});
    list.push_back({"GUI/button", 128, 64, kClear, [](Canvas& c) { IconPainter::button(c); }});
    list.push_back({"GUI/ball", 64, 64, kClear, [](Canvas& c) { IconPainter::ball(c); }});

    list.push_back({"GUI/logo", 1024, 360, kClear, [](Canvas& c) { MenuPainter::logo(c); }});
    // The matte is the same colour as the one MenuPainter::vignette shades with, so that texture
    // filtering between clear and dark pixels brings in no lighter fringe. Change both together.
    list.push_back({"GUI/vignette", 256, 256, Color::hex(0x040B1E, 0.0f), [](Canvas& c) { MenuPainter::vignette(c); }});
    list.push_back({"GUI/button_green", 128, 64, kClear, [](Canvas& c) { MenuPainter::greenButton(c); }});
    list.push_back({"GUI/button_blue", 128, 64, kClear, [](Canvas& c) { MenuPainter::blueButton(c); }});
    list.push_back({"GUI/icon_credits", 128, 128, kClear, [](Canvas& c) { MenuPainter::creditsIcon(c); }});
    list.push_back({"GUI/icon_ranking", 128, 128, kClear, [](Canvas& c) { MenuPainter::rankingIcon(c); }});
    list.push_back({"GUI/icon_achievements", 128, 128, kClear, [](Canvas& c) { MenuPainter::achievementsIcon(c); }});
    list.push_back({"GUI/icon_close", 128, 128, kClear, [](Canvas& c) { MenuPainter::closeIcon(c); }});
    list.push_back({"GUI/achievement_on", 128, 128, kClear, [](Canvas& c) { MenuPainter::achievementBadge(c, true); }});
    list.push_back({"GUI/achievement_off", 128, 128, kClear, [](Canvas& c) { MenuPainter::achievementBadge(c, false); }});

    list.push_back({"Textures/particle", 64, 64, kClear, [](Canvas& c) { IconPainter::particle(c); }});
    list.push_back({"Textures/net", 128, 128, Color::hex(0x2A2C33, 0.0f), [](Canvas& c) { SceneryPainter::net(c); }});
    list.push_back({"Textures/ball", 128, 64, kClear, [](Canvas& c) { SceneryPainter::tennisBall(c); }});
    list.push_back({"Textures/crowd_finger", 64, 128, kClear, [](Canvas& c) { FingerSkinPainter::paintCrowd(c); }});
    list.push_back({"Textures/sky", 512, 256, kClear, [](Canvas& c) { SceneryPainter::sky(c); }});
    list.push_back({"Textures/stands", 256, 256, kClear, [](Canvas& c) { SceneryPainter::stands(c); }});
    list.push_back({"Textures/wood", 128, 128, kClear, [](Canvas& c) { SceneryPainter::wood(c); }});

    list.push_back({"Textures/tournament_backdrop", 640, 320, kClear, [](Canvas& c) { TournamentPainter::backdrop(c); }});
    list.push_back({"GUI/winner_banner", 512, 192, kClear, [](Canvas& c) { TournamentPainter::banner(c); }});
    list.push_back({"GUI/winner_glow", 256, 128, Color::hex(0xFFE27A, 0.0f), [](Canvas& c) { TournamentPainter::glow(c); }});
    list.push_back({"GUI/medal_ring", 160, 160, kClear, [](Canvas& c) { TournamentPainter::medalRing(c); }});
    list.push_back({"GUI/photo_card", 190, 200, kClear, [](Canvas& c) { TournamentPainter::photoCard(c); }});
    list.push_back({"GUI/vs_badge", 128, 128, kClear, [](Canvas& c) { TournamentPainter::versusBadge(c); }});
    list.push_back({"GUI/share_facebook", 128, 128, kClear, [](Canvas& c) { TournamentPainter::shareButton(c, false); }});
    list.push_back({"GUI/share_twitter", 128, 128, kClear, [](Canvas& c) { TournamentPainter::shareButton(c, true); }});
    list.push_back({"GUI/select_background", 768, 432, kClear, [](Canvas& c) { SelectScreenPainter::background(c); }});
    list.push_back({"GUI/window_frame_venue", 596, 356, kClear, [](Canvas& c) { SelectScreenPainter::windowFrame(c, 18); }});
    list.push_back({"GUI/window_frame_player", 436, 376, kClear, [](Canvas& c) { SelectScreenPainter::windowFrame(c, 18); }});
    list.push_back({"GUI/arrow_next", 192, 192, kClear, [](Canvas& c) { SelectScreenPainter::arrow(c, true); }});
    list.push_back({"GUI/arrow_previous", 192, 192, kClear, [](Canvas& c) { SelectScreenPainter::arrow(c, false); }});
    list.push_back({"GUI/button_select", 384, 128, kClear, [](Canvas& c) { SelectScreenPainter::selectButton(c); }});
    list.push_back({"GUI/button_back", 192, 192, kClear, [](Canvas& c) { SelectScreenPainter::backButton(c); }});
    list.push_back({"GUI/title_ribbon", 768, 160, kClear, [](Canvas& c) { SelectScreenPainter::ribbon(c); }});
    list.push_back({"GUI/name_plate", 512, 128, kClear, [](Canvas& c) { SelectScreenPainter::namePlate(c); }});
    list.push_back({"Textures/stage_floor", 256, 256, kClear, [](Canvas& c) { SelectScreenPainter::stageFloor(c); }});

    // Flags and photos share a folder; a name used twice would silently overwrite a picture.
    std::set<std::string> names;
    // insert() reports false for a name already present. A character with the alias "spain" and a
    // country with the key "spain" would both give "GUI/players/spain" and end here, before a file
    // is touched.
    for (const ImageJob& job : list)
        if (!names.insert(job.name).second)
            throw std::logic_error("two pictures are named \"" + job.name + "\"");
    return list;
}

// On failure `error` names the first failing job in list order, whichever thread failed first in
// time. The pictures before it are already on disk and stay listed in `written`; those after it
// are not stored, even if they were painted.
bool ImageGenerator::run(const std::vector<ImageJob>& jobs, const std::filesystem::path& outputRoot,
                         std::vector<GeneratedImage>& written, std::string& error, unsigned threads)
{
    // hardware_concurrency() may return 0 when the count is unknown, which the clamp lifts to 1;
    // 16 cores give 8. A count passed by the caller is not held to 8.
    if (threads == 0)
        threads = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    // More threads than jobs would find nothing to do: 8 threads for 3 jobs become 3. The inner
    // max keeps one worker for an empty list, so the count never drops to 0.
    threads = std::min<unsigned>(threads, static_cast<unsigned>(std::max<std::size_t>(jobs.size(), 1)));

    // Painting and encoding in parallel, largest pictures first so that the threads finish
    // together; storing afterwards, in list order.
    std::vector<std::size_t> order(jobs.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // Only the indexes are sorted, so results can still be stored in list order. A 1024x360
    // picture (368640 pixels) goes before a 512x512 one (262144); equal areas keep their list
    // order.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return jobs[a].width * jobs[a].height > jobs[b].width * jobs[b].height;
    });
    // Both vectors get their full size before a thread starts and are not resized afterwards. Each
    // job writes only to its own index, so the workers need no lock.
    std::vector<std::vector<std::uint8_t>> encoded(jobs.size());
    std::vector<std::string> failures(jobs.size());
    std::atomic<std::size_t> next{0};
    auto worker = [&] {
        // The atomic increment hands each position to exactly one thread. A worker stops when it
        // draws a number past the end, so the counter finishes above order.size().
        for (std::size_t n = next++; n < order.size(); n = next++) {
            const std::size_t i = order[n];
            // An exception leaving a thread's function would end the whole program. It is kept as
            // text instead, and the worker goes on with the next job.
            try {
                // The canvas lives for one round of the loop, so at most one per thread is in
                // memory at a time; only the encoded bytes are kept until storing.
                Canvas canvas(jobs[i].width, jobs[i].height, jobs[i].matte);
                jobs[i].paint(canvas);
                encoded[i] = PngWriter::encode(canvas);
            } catch (const std::exception& e) {
                failures[i] = e.what();
            }
        }
    };
    std::vector<std::thread> pool;
    // Counting starts at 1 because the calling thread works as well; with one thread the pool
    // stays empty.
    for (unsigned t = 1; t < threads; ++t)
        pool.emplace_back(worker);
    worker();
    // The joins must come before the results are read: they guarantee that every worker has
    // finished and that its writes are visible here.
    for (std::thread& t : pool)
        t.join();

    written.clear();
    for (std::size_t i = 0; i < jobs.size(); ++i) {
        // An empty text means that the job succeeded.
        if (!failures[i].empty()) {
            error = jobs[i].name + ": " + failures[i];
            return false;
        }
        // The slashes in a name become folders below the root: "GUI/ball" is stored as
        // GUI/ball.png.
        const std::filesystem::path path = outputRoot / (jobs[i].name + ".png");
        if (!PngWriter::store(path, encoded[i], error))
            return false;
        // Added only after the store succeeded; the byte count is the size of the encoded PNG.
        written.push_back({jobs[i].name, jobs[i].width, jobs[i].height, encoded[i].size()});
    }
    return true;
}

} // namespace imagegen
