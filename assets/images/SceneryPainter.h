#pragma once
// Textures of the venue's scenery: the net's mesh, the ball's felt, the sky, the empty
// stands and the wood of the umpire's chair and the benches. Surfaces that repeat tile
// seamlessly; the sky wraps round horizontally.

#include "Canvas.h"

namespace imagegen {

class SceneryPainter {
public:
    // Square mesh with transparent holes; tiles both ways.
    static void net(Canvas& canvas);
    // Equirectangular (longitude across, latitude down): the felt and the curved seam.
    static void tennisBall(Canvas& canvas);
    // Zenith at the top, horizon at the bottom.
    static void sky(Canvas& canvas);
    static void stands(Canvas& canvas);
    static void wood(Canvas& canvas);
};

} // namespace imagegen
