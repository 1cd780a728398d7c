#pragma once
// The venue textures "nivel1".."nivel5": the surface material of each venue's court and
// the props around it. No lines are painted (the court draws its own); each texture tiles
// seamlessly, so it can be repeated across a large surface.

#include "Canvas.h"

namespace imagegen {

class CourtPainter {
public:
    static constexpr int kVenueCount = 5;

    // venue: 1 London grass, 2 Madrid hard court, 3 Paris clay, 4 Melbourne blue hard court,
    // 5 New York blue-green hard court. Throws std::out_of_range for any other number.
    static void paint(Canvas& canvas, int venue);

private:
    static void grass(Canvas& canvas);
    static void hardCourt(Canvas& canvas, Color base, Color tint, Color speck, unsigned seed);
    static void clay(Canvas& canvas);
};

} // namespace imagegen
