#pragma once
// Interface sounds: the button click and the swipe whoosh.

#include "assets/audio/tool/SoundBuffer.h"

namespace audiogen {

class UiSounds {
public:
    static SoundBuffer click(int sampleRate);
    static SoundBuffer whoosh(int sampleRate);
};

} // namespace audiogen
