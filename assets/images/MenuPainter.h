#pragma once
// The main menu's pictures and those of the game services' screens: the title plate behind
// the game's name ("GUI/logo"), the shading that keeps the menu readable over the 3-D court
// ("GUI/vignette"), the coloured pill buttons ("GUI/button_green", "GUI/button_blue"), the
// round controls ("GUI/icon_credits", "GUI/icon_ranking", "GUI/icon_achievements",
// "GUI/icon_close") and the achievement badges ("GUI/achievement_on", a gold medal;
// "GUI/achievement_off", a padlock). Each draws itself centred and scales with its canvas.

#include "Canvas.h"

namespace imagegen {

class MenuPainter {
public:
    static void logo(Canvas& canvas);
    static void vignette(Canvas& canvas);
    static void greenButton(Canvas& canvas);
    static void blueButton(Canvas& canvas);
    static void creditsIcon(Canvas& canvas);
    static void rankingIcon(Canvas& canvas);
    static void achievementsIcon(Canvas& canvas);
    static void closeIcon(Canvas& canvas);
    static void achievementBadge(Canvas& canvas, bool unlocked);
};

} // namespace imagegen
