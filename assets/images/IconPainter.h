#pragma once
// The small interface sprites: the set lights of the score boards ("GUI/led_on",
// "GUI/led_off"), the venue stars ("GUI/star_on", "GUI/star_off"), the sound toggle
// ("GUI/boton_sonido_on", "GUI/boton_sonido_off"), the 9-slice panel and button
// backgrounds, the ball icon and the soft particle. Each draws itself centred in
// whatever canvas it is given and scales with it.

#include "Canvas.h"

namespace imagegen {

class IconPainter {
public:
    static void led(Canvas& canvas, bool on);
    static void star(Canvas& canvas, bool on);
    static void soundButton(Canvas& canvas, bool on);
    // Rounded, with borders of constant width, so that it stretches cleanly in 9 slices.
    static void panel(Canvas& canvas);
    static void button(Canvas& canvas);
    static void ball(Canvas& canvas);
    static void particle(Canvas& canvas);
};

} // namespace imagegen
