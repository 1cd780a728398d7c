#pragma once
// Paints the finger figure's skin textures, laid out as FingerSkinLayout says: the 26
// characters' skins ("PlayerSkin/textura_<alias>") and the plainer skin of the fingers in
// the stands ("Textures/crowd_finger").

#include "Canvas.h"
#include "CharacterLook.h"

namespace imagegen {

class FingerSkinPainter {
public:
    static void paint(Canvas& canvas, const CharacterLook& look);

    // An anonymous spectator: a friendly face and a pale shirt, which a material tint can
    // turn into any colour so that one texture serves the whole crowd.
    static void paintCrowd(Canvas& canvas);

private:
    static void paintBack(Canvas& canvas, const CharacterLook& look);
};

} // namespace imagegen
