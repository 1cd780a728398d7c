#pragma once
// Ogg Vorbis encoding of the music, through Debian's libvorbisenc when the build found
// it (QT_HAVE_VORBIS). The stream's serial number is fixed, so the file is the same on
// every build of the same machine.

#include <cstdint>
#include <vector>

#include "assets/audio/tool/SoundBuffer.h"

namespace audiogen {

class OggEncoder {
public:
    static bool available();

    // `quality` is libvorbis' VBR quality, -0.1 .. 1. Throws std::runtime_error when the
    // encoder is not available or refuses the settings.
    static std::vector<std::uint8_t> encode(const SoundBuffer& sound, float quality);
};

} // namespace audiogen
