#pragma once
// The pictures of the two selection screens (venue and character): their backgrounds, the
// frame round the 3-D window, the big next / previous arrows, the select and back buttons,
// the title ribbon, the plate under the window and the floor the models stand on. The frames and plates are painted at the
// size their elements have in the layout, so nothing is stretched out of shape.

#include "Canvas.h"

namespace imagegen {

class SelectScreenPainter {
public:
    // A stage in greys, which each screen tints its own colour (blue for the venues, violet
    // for the characters): light from above the window, a sunburst, floodlights and a
    // court's lines in the floor.
    static void background(Canvas& canvas);
    // A rounded frame, clear inside; `border` pixels wide.
    static void windowFrame(Canvas& canvas, float border);
    static void arrow(Canvas& canvas, bool next);
    static void selectButton(Canvas& canvas);
    static void backButton(Canvas& canvas);
    static void ribbon(Canvas& canvas);
    static void namePlate(Canvas& canvas);
    // The floor of the 3-D window, in greys for the screen to tint: a pool of light in the
    // middle, a few rings round it, darkening to the picture's edge.
    static void stageFloor(Canvas& canvas);
};

} // namespace imagegen
