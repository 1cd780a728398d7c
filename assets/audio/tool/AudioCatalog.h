#pragma once
// Everything the game's audio is made of: the sound effects, the umpire's and players'
// voices and the theme, with the settings each is made with. This is the one list of
// what the build produces; the voice lines come from game::VoiceKeys.

#include <filesystem>
#include <string>
#include <vector>

#include "assets/audio/tool/AudioAsset.h"
#include "assets/audio/tool/SoundBuffer.h"

namespace audiogen {

class AudioCatalog {
public:
    struct Options {
        int sampleRate = 22050;
        std::string espeak = "espeak-ng";
        std::filesystem::path scratch = std::filesystem::temp_directory_path();
        bool ogg = true;          // the music as Ogg Vorbis when the encoder is available
        float oggQuality = 0.3f;
    };

    static std::vector<AudioAsset> assets(const Options& options);

    static AudioAsset::Encoded wav(const SoundBuffer& sound);
};

} // namespace audiogen
