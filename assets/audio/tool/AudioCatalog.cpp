#include "assets/audio/tool/AudioCatalog.h"

#include <algorithm>
#include <string_view>

#include "assets/audio/VoiceKeys.h"
#include "assets/audio/tool/BallSounds.h"
#include "assets/audio/tool/CrowdSounds.h"
#include "assets/audio/tool/EspeakRunner.h"
#include "assets/audio/tool/OggEncoder.h"
#include "assets/audio/tool/ThemeComposer.h"
#include "assets/audio/tool/ThemeRenderer.h"
#include "assets/audio/tool/UiSounds.h"
#include "assets/audio/tool/VoiceShaper.h"
#include "assets/audio/tool/WavFile.h"

namespace audiogen {

namespace {

using game::VoiceKeys;

// The umpire: a calm, low British voice at a measured pace. Slower than this the vowels drag
// and a listener (and a recogniser) loses the words; above amplitude 100 the synthesiser
// clips before the clip is levelled. The m1 timbre carries the words best of the male
// variants (quobble-voicecheck measures it); it sits lower than the plain voice, so pitch 52
// keeps the umpire near 80 to 95 Hz.
const EspeakRunner::Style umpire{"en-gb-x-rp+m1", 160, 52, 100};
const EspeakRunner::Style winner{"en-gb-x-rp", 140, 58, 140};
const EspeakRunner::Style loser{"en-gb-x-rp", 125, 32, 120};

// Effort shouts: short, high-energy syllables, each with its own voice colour.
const EspeakRunner::Style maleShoutStyles[] = {
    {"en+m3", 210, 35, 180},
    {"en+m7", 230, 45, 180},
    {"en+m2", 200, 25, 180},
};
const EspeakRunner::Style femaleShoutStyles[] = {
    {"en+f2", 210, 70, 180},
    {"en+f4", 230, 80, 180},
    {"en+f3", 200, 60, 180},
};

const VoiceShaper::Shape speech{0.89f, 0.0, 0.0f};
const VoiceShaper::Shape shout{0.89f, 0.45, 2.0f};

std::string scratchName(std::string_view path) {
    std::string name(path);
    std::replace(name.begin(), name.end(), '/', '_');
    return name + ".espeak.wav";
}

} // namespace

AudioAsset::Encoded AudioCatalog::wav(const SoundBuffer& sound) {
    return {WavFile::encode(sound), ".wav", sound.seconds(), sound.sampleRate};
}

std::vector<AudioAsset> AudioCatalog::assets(const Options& o) {
    const int rate = o.sampleRate;
    std::vector<AudioAsset> list;

    // The theme takes longest; listed first, it starts first when the recipes run in parallel.
    const bool ogg = o.ogg && OggEncoder::available();
    const float quality = o.oggQuality;
    list.push_back({"Music/theme", [=] {
                        const SoundBuffer theme = ThemeRenderer::render(ThemeComposer::compose(), rate);
                        if (!ogg) return wav(theme);
                        return AudioAsset::Encoded{OggEncoder::encode(theme, quality), ".ogg", theme.seconds(), rate};
                    }});

    for (int v = 1; v <= BallSounds::hitVariants; ++v)
        list.push_back({"Audio/hit" + std::to_string(v), [=] { return wav(BallSounds::hit(v, rate)); }});
    list.push_back({"Audio/bounce", [=] { return wav(BallSounds::bounce(rate)); }});
    for (int v = 1; v <= CrowdSounds::applauseVariants; ++v)
        list.push_back({"Audio/applause" + std::to_string(v), [=] { return wav(CrowdSounds::applause(v, rate)); }});
    list.push_back({"Audio/crowd_ambience", [=] { return wav(CrowdSounds::ambience(rate)); }});
    list.push_back({"Audio/click", [=] { return wav(UiSounds::click(rate)); }});
    list.push_back({"Audio/whoosh", [=] { return wav(UiSounds::whoosh(rate)); }});

    const auto voice = [&](std::string path, std::string_view text, const EspeakRunner::Style& style,
                           const VoiceShaper::Shape& shape) {
        const EspeakRunner espeak(o.espeak);
        const std::filesystem::path scratch = o.scratch / scratchName(path);
        list.push_back({std::move(path), [=] {
                            return wav(VoiceShaper::shape(espeak.speak(style, text, scratch), rate, shape));
                        }});
    };
    for (const VoiceKeys::Line& line : VoiceKeys::calls) voice(VoiceKeys::callPath(line.key), line.text, umpire, speech);
    for (std::size_t i = 0; i < VoiceKeys::scores.size(); ++i) {
        const VoiceKeys::ScoreLine& line = VoiceKeys::scores[i];
        const auto earlier = VoiceKeys::scores.begin() + std::ptrdiff_t(i);
        if (std::find_if(VoiceKeys::scores.begin(), earlier, [&](const auto& l) { return l.file == line.file; }) != earlier)
            continue; // keys sharing a clip get it once
        voice(VoiceKeys::scorePath(line.key), line.text, umpire, speech);
    }
    voice(std::string(VoiceKeys::youWin.key), VoiceKeys::youWin.text, winner, speech);
    voice(std::string(VoiceKeys::youLose.key), VoiceKeys::youLose.text, loser, speech);
    for (std::size_t i = 0; i < VoiceKeys::maleShouts.size(); ++i)
        voice(std::string(VoiceKeys::maleShouts[i].key), VoiceKeys::maleShouts[i].text, maleShoutStyles[i], shout);
    for (std::size_t i = 0; i < VoiceKeys::femaleShouts.size(); ++i)
        voice(std::string(VoiceKeys::femaleShouts[i].key), VoiceKeys::femaleShouts[i].text, femaleShoutStyles[i], shout);

    return list;
}

} // namespace audiogen
