/*
 * Converts between a SoundBuffer and the bytes of a WAV file. Encoding fills a fixed 44-byte
 * header and then two bytes per sample. Decoding walks the chunks up to the first data chunk,
 * checks the format it gathered, and only then averages the channels into one. The small byte
 * helpers do no bounds checks, so their callers must prove the range first.
 */
#include "assets/audio/tool/WavFile.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace audiogen {

namespace {

// Little-endian writes at a fixed position (the file is sized up front).
void put16(std::uint8_t* at, std::uint32_t v) {
    at[0] = std::uint8_t(v & 0xff);
    at[1] = std::uint8_t((v >> 8) & 0xff);
}

void put32(std::uint8_t* at, std::uint32_t v) {
    put16(at, v & 0xffff);
    put16(at + 2, v >> 16);
}

void putTag(std::uint8_t* at, const char* tag) { std::copy_n(tag, 4, at); }

std::uint32_t get16(std::span<const std::uint8_t> b, std::size_t at) { return b[at] | (std::uint32_t(b[at + 1]) << 8); }
std::uint32_t get32(std::span<const std::uint8_t> b, std::size_t at) { return get16(b, at) | (get16(b, at + 2) << 16); }

bool tagIs(std::span<const std::uint8_t> b, std::size_t at, const char* tag) {
    return std::equal(tag, tag + 4, b.begin() + std::ptrdiff_t(at));
}

} // namespace

std::vector<std::uint8_t> WavFile::encode(const SoundBuffer& sound) {
    const std::uint32_t dataBytes = std::uint32_t(sound.samples.size() * 2);
    const std::uint32_t rate = std::uint32_t(sound.sampleRate);
    std::vector<std::uint8_t> out(44 + std::size_t(dataBytes));
    std::uint8_t* p = out.data();
    putTag(p, "RIFF");
    // The RIFF size leaves out its own tag and size field: 44 - 8 = 36, plus the samples. Two
    // bytes per sample keep the data even, so no pad byte is needed.
    put32(p + 4, 36 + dataBytes);
    putTag(p + 8, "WAVE");
    putTag(p + 12, "fmt ");
    put32(p + 16, 16);
    put16(p + 20, 1);        // PCM
    put16(p + 22, 1);        // mono
    put32(p + 24, rate);
    put32(p + 28, rate * 2); // bytes per second
    put16(p + 32, 2);        // bytes per frame
    put16(p + 34, 16);       // bits per sample
    putTag(p + 36, "data");
    put32(p + 40, dataBytes);
    p += 44;
    for (float s : sound.samples) {
        // 1.0 becomes 32767 and -1.0 becomes -32767; -32768 is reached only by samples below -1.
        const long v = std::clamp(std::lround(double(s) * 32767.0), -32768L, 32767L);
        put16(p, std::uint32_t(std::uint16_t(std::int16_t(v))));
        p += 2;
    }
    return out;
}

SoundBuffer WavFile::decode(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < 12 || !tagIs(bytes, 0, "RIFF") || !tagIs(bytes, 8, "WAVE"))
        throw std::runtime_error("not a RIFF/WAVE file");

    int channels = 0, bits = 0, format = 0;
    std::uint32_t rate = 0;
    std::span<const std::uint8_t> data;
    bool haveFmt = false, haveData = false;
    std::size_t at = 12;
    // Needs a whole 8-byte chunk header, which also keeps the subtraction for available from
    // wrapping.
    while (at + 8 <= bytes.size() && !haveData) {
        const std::uint32_t declared = get32(bytes, at + 4);
        const std::size_t body = at + 8;
        const std::size_t available = bytes.size() - body;
        if (tagIs(bytes, at, "fmt ")) {
            // The fields read below end at byte 16 of the body, so a shorter chunk would be read
            // past its end.
            if (declared < 16 || declared > available) throw std::runtime_error("truncated fmt chunk");
            format = int(get16(bytes, body));
            channels = int(get16(bytes, body + 2));
            rate = get32(bytes, body + 4);
            bits = int(get16(bytes, body + 14));
            // The extensible form keeps the real format code in the first two bytes of its
            // sub-format field, at offset 24.
            if (format == 0xFFFE && declared >= 40) format = int(get16(bytes, body + 24)); // extensible
            haveFmt = true;
        } else if (tagIs(bytes, at, "data")) {
            if (!haveFmt) throw std::runtime_error("data chunk before fmt chunk");
            // A declared size of 0xFFFFFFFF with 8000 bytes left gives 8000 bytes of data.
            data = bytes.subspan(body, std::min<std::size_t>(declared, available));
            haveData = true;
        }
        if (declared > available) break;
        at = body + declared + (declared & 1u); // chunks are padded to even sizes
    }
    if (!haveFmt) throw std::runtime_error("no fmt chunk");
    if (!haveData) throw std::runtime_error("no data chunk");
    // Checked before the divisions below: these two tests keep both the sample size and the
    // channel count above zero.
    if (format != 1 || (bits != 8 && bits != 16))
        throw std::runtime_error("unsupported encoding (format " + std::to_string(format) + ", " +
                                 std::to_string(bits) + " bits); only 8/16-bit PCM is read");
    if (channels < 1 || rate < 1000 || rate > 384000)
        throw std::runtime_error("implausible channel count or sample rate");

    const std::size_t bytesPerSample = std::size_t(bits / 8);
    const std::size_t frameBytes = bytesPerSample * std::size_t(channels);
    // Rounds down, dropping an incomplete last frame: 7 bytes of 16-bit stereo make one frame.
    const std::size_t frames = data.size() / frameBytes;
    SoundBuffer sound(int(rate), frames);
    for (std::size_t f = 0; f < frames; ++f) {
        float sum = 0.0f;
        for (int c = 0; c < channels; ++c) {
            const std::size_t p = f * frameBytes + std::size_t(c) * bytesPerSample;
            // 8-bit samples are unsigned around 128, so 0 gives -1 and 255 about 0.992; 16-bit
            // ones are signed.
            sum += bits == 8 ? (float(data[p]) - 128.0f) / 128.0f
                             : float(std::int16_t(std::uint16_t(get16(data, p)))) / 32768.0f;
        }
        sound.samples[f] = sum / float(channels);
    }
    return sound;
}

} // namespace audiogen
