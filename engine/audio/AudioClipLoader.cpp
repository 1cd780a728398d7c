/*
 * Turns a sound file into a clip held in memory. The whole file is read first, the extension picks
 * the Ogg or the WAV parser, and input a parser cannot use comes back as null. WAV data and
 * shorter Ogg files become 16-bit samples, while a long Ogg file hands its encoded bytes to the
 * clip and only has its length measured here. The clip is marked as read from a file last,
 * whichever parser made it.
 */
#include "engine/audio/AudioClip.h"

#include "engine/core/Log.h"

#include <cstring>
#include <fstream>
#include <iterator>

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

namespace engine {

namespace {
// The top byte is widened before its shift: as a plain int, a byte of 128 or more shifted by 24
// would overflow.
std::uint32_t le32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24); }
std::uint16_t le16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

std::shared_ptr<AudioClip> parseWav(const std::vector<unsigned char>& d, const std::string& name) {
    if (d.size() < 12 || std::memcmp(d.data(), "RIFF", 4) != 0 || std::memcmp(d.data() + 8, "WAVE", 4) != 0) return nullptr;
    int channels = 0, rate = 0, bits = 0, format = 0;
    std::size_t pos = 12;
    while (pos + 8 <= d.size()) {
        const std::uint32_t size = le32(&d[pos + 4]);
        const std::size_t body = pos + 8;
        // The loop condition keeps body within the data, so this subtraction cannot wrap round,
        // whatever size the file claims.
        if (size > d.size() - body) return nullptr; // truncated chunk
        if (std::memcmp(&d[pos], "fmt ", 4) == 0 && size >= 16) {
            format = le16(&d[body]);
            channels = le16(&d[body + 2]);
            rate = static_cast<int>(le32(&d[body + 4]));
            bits = le16(&d[body + 14]);
        } else if (std::memcmp(&d[pos], "data", 4) == 0) {
            // All four fields stay 0 until a format chunk has been read, so data that comes before
            // its format is refused here too.
            if (format != 1 || (channels != 1 && channels != 2) || rate <= 0 || (bits != 8 && bits != 16)) return nullptr;
            auto clip = std::make_shared<AudioClip>();
            clip->name = name;
            clip->sampleRate = rate;
            clip->channels = channels;
            if (bits == 16) {
                clip->samples.resize(size / 2);
                for (std::size_t i = 0; i < clip->samples.size(); ++i)
                    clip->samples[i] = static_cast<std::int16_t>(le16(&d[body + 2 * i]));
            } else {
                // 8-bit samples are unsigned with silence at 128: 128 becomes 0, 0 becomes -32768
                // and 255 becomes 32512.
                clip->samples.resize(size);
                for (std::size_t i = 0; i < size; ++i)
                    clip->samples[i] = static_cast<std::int16_t>((static_cast<int>(d[body + i]) - 128) << 8);
            }
            return clip;
        }
        // Chunks start on even offsets: a 5-byte body is followed by one padding byte, so the walk
        // moves on by 6.
        pos = body + size + (size & 1);
    }
    return nullptr;
}

// A long clip keeps its Ogg bytes, to be decoded as it plays; null for a short one.
std::shared_ptr<AudioClip> streamedOgg(std::vector<unsigned char>& d, const std::string& name) {
    int error = 0;
    stb_vorbis* v = stb_vorbis_open_memory(d.data(), static_cast<int>(d.size()), &error, nullptr);
    if (!v) return nullptr;
    const stb_vorbis_info info = stb_vorbis_get_info(v);
    const unsigned frames = stb_vorbis_stream_length_in_samples(v);
    stb_vorbis_close(v);
    if (info.sample_rate == 0 || frames == 0 || static_cast<float>(frames) / static_cast<float>(info.sample_rate) <= AudioClip::kStreamLongerThan)
        return nullptr;
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    clip->sampleRate = static_cast<int>(info.sample_rate);
    clip->channels = info.channels;
    clip->declaredLength = static_cast<float>(frames) / static_cast<float>(info.sample_rate);
    // Takes the caller's bytes, so it comes after the decoder reading them is closed and only on
    // success. On null they are untouched, and parseOgg decodes them whole.
    clip->encoded = std::make_shared<const std::vector<unsigned char>>(std::move(d));
    return clip;
}

std::shared_ptr<AudioClip> parseOgg(std::vector<unsigned char>& d, const std::string& name) {
    if (auto streamed = streamedOgg(d, name)) return streamed;
    int channels = 0, rate = 0;
    short* out = nullptr;
    const int frames = stb_vorbis_decode_memory(d.data(), static_cast<int>(d.size()), &channels, &rate, &out);
    if (frames <= 0 || !out) {
        std::free(out);
        return nullptr;
    }
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    clip->sampleRate = rate;
    clip->channels = channels;
    // The decoder counts frames per channel: 1000 stereo frames are 2000 interleaved samples.
    clip->samples.assign(out, out + static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels));
    std::free(out);
    return clip;
}
} // namespace

std::shared_ptr<AudioClip> loadAudioClip(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return nullptr;
    std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string name = file.stem().string();
    auto clip = file.extension() == ".ogg" ? parseOgg(data, name) : parseWav(data, name);
    if (clip) clip->fromFile = true;
    return clip;
}

} // namespace engine
