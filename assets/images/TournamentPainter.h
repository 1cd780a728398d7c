#pragma once
// The tournament screen's pictures: the arena behind the stage ("Textures/tournament_backdrop"),
// the champion's banner and the glow behind it, the gold ring of a portrait medallion, the
// card of a photo in the ladder of opponents, the "VS" badge between the two fingers and the
// two round share controls. Each scales with the canvas it is given.

#include "Canvas.h"

namespace imagegen {

class TournamentPainter {
public:
    static void backdrop(Canvas& canvas);
    static void banner(Canvas& canvas);
    static void glow(Canvas& canvas);
    static void medalRing(Canvas& canvas);
    static void photoCard(Canvas& canvas);
    static void versusBadge(Canvas& canvas);
    // The first share control shows a lower-case "f" style glyph; the second a bird.
    static void shareButton(Canvas& canvas, bool bird);
};

} // namespace imagegen
