/*
 * Tests WavFile in both directions: encode is checked byte by byte against the WAVE layout, and
 * decode is fed files assembled by hand. A small spec is turned into bytes by a builder, so a test
 * can change one property, such as channel count, chunk order or declared size, and leave the rest
 * valid. The builder does not use encode, so a mistake there cannot hide a matching one in decode.
 */
#include "assets/audio/tool/WavFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace audiogen {
namespace {

using Bytes = std::vector<std::uint8_t>;

// WAVE numbers are little-endian, low byte first. Bits above the lowest 16 are dropped.
void put16(Bytes& b, std::uint32_t v) { b.push_back(std::uint8_t(v)); b.push_back(std::uint8_t(v >> 8)); }
void put32(Bytes& b, std::uint32_t v) { put16(b, v & 0xffff); put16(b, v >> 16); }
// Copies exactly four characters without the terminator, so the text must have at least four, as
// "fmt " does with its space.
void tag(Bytes& b, const char* t) { b.insert(b.end(), t, t + 4); }
// A byte is promoted to int before shifting; the top one is made unsigned first so that values
// from 128 up do not shift into the sign bit.
std::uint32_t get32(const Bytes& b, std::size_t at) { return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | std::uint32_t(b[at + 3]) << 24; }
// Holds only where samples start at byte 44, directly after the plain header. The cast restores
// the sign: bytes 0x01 0x80 make 32769, which becomes -32767.
std::int16_t sampleAt(const Bytes& b, std::size_t i) { return std::int16_t(b[44 + 2 * i] | b[45 + 2 * i] << 8); }

// A hand-built WAVE file: fmt fields, optional chunks before the data, and a data chunk
// whose declared size may differ from what follows.
struct WavSpec {
    int format = 1, channels = 1, rate = 22050, bits = 16;
    Bytes extra;                 // whole chunks placed between fmt and data
    bool dataFirst = false;
    // The marker has to differ from 0xFFFFFFFF, which a test below declares as a real placeholder
    // size.
    std::uint32_t declaredData = 0xFFFFFFFE; // 0xFFFFFFFE: the true size
    Bytes data;
};

Bytes build(const WavSpec& s) {
    Bytes fmt;
    tag(fmt, "fmt ");
    // The size counts only the fields that follow: 2 + 2 + 4 + 4 + 2 + 2 = 16 bytes.
    put32(fmt, 16);
    put16(fmt, std::uint32_t(s.format));
    put16(fmt, std::uint32_t(s.channels));
    put32(fmt, std::uint32_t(s.rate));
    put32(fmt, std::uint32_t(s.rate * s.channels * s.bits / 8));
    put16(fmt, std::uint32_t(s.channels * s.bits / 8));
    put16(fmt, std::uint32_t(s.bits));
    Bytes data;
    tag(data, "data");
    put32(data, s.declaredData == 0xFFFFFFFE ? std::uint32_t(s.data.size()) : s.declaredData);
    data.insert(data.end(), s.data.begin(), s.data.end());

    Bytes out;
    tag(out, "RIFF");
    // The overall size stays zero, so the successful decodes below also show that the decoder does
    // not rely on it.
    put32(out, 0);
    tag(out, "WAVE");
    if (s.dataFirst) out.insert(out.end(), data.begin(), data.end());
    out.insert(out.end(), fmt.begin(), fmt.end());
    out.insert(out.end(), s.extra.begin(), s.extra.end());
    if (!s.dataFirst) out.insert(out.end(), data.begin(), data.end());
    return out;
}

Bytes pcm16(std::initializer_list<int> values) {
    Bytes b;
    // Goes through 16 bits to keep the two's complement pattern: -16384 becomes 49152, stored as
    // 0x00 0xC0.
    for (int v : values) put16(b, std::uint32_t(std::uint16_t(std::int16_t(v))));
    return b;
}

TEST(WavFile, WritesMono16BitPcmAndClipsInsteadOfWrapping) {
    SoundBuffer sound(22050, 0);
    sound.samples = {0.0f, 1.0f, -1.0f, 2.0f, -2.0f, 0.5f};
    const Bytes wav = WavFile::encode(sound);

    ASSERT_EQ(wav.size(), 44u + 12u);
    EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF");
    // The RIFF size leaves out its own tag and size field, 8 bytes: 56 - 8 = 48.
    EXPECT_EQ(get32(wav, 4), wav.size() - 8);
    EXPECT_EQ(std::string(wav.begin() + 8, wav.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(wav[20], 1);                 // PCM
    EXPECT_EQ(wav[22], 1);                 // mono
    EXPECT_EQ(get32(wav, 24), 22050u);
    EXPECT_EQ(get32(wav, 28), 44100u);     // bytes per second
    EXPECT_EQ(wav[34], 16);                // bits
    EXPECT_EQ(get32(wav, 40), 12u);        // data bytes

    // Full scale is 32767 either way, so -1 gives -32767 and only values beyond it reach -32768.
    // 0.5 gives 16383.5, rounded to 16384.
    const std::vector<int> expected{0, 32767, -32767, 32767, -32768, 16384};
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(sampleAt(wav, i), expected[i]) << "sample " << i;
}

TEST(WavFile, ReadsBackWhatItWrites) {
    SoundBuffer sound(16000, 0);
    sound.samples = {0.25f, -0.5f, 0.125f};
    const SoundBuffer back = WavFile::decode(WavFile::encode(sound));
    EXPECT_EQ(back.sampleRate, 16000);
    ASSERT_EQ(back.size(), 3u);
    // Encoding multiplies by 32767 while decoding divides by 32768, so a sample may come back up
    // to one step off.
    for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(back.samples[i], sound.samples[i], 1.0 / 32768);
}

TEST(WavFile, ReadsWhatSynthesisersWrite) {
    WavSpec stereo;
    stereo.channels = 2;
    // Channels are averaged per frame: 16384 and 0 are 0.5 and 0, which mix to 0.25.
    stereo.data = pcm16({16384, 0, -16384, -16384});
    const SoundBuffer mixed = WavFile::decode(build(stereo));
    ASSERT_EQ(mixed.size(), 2u);
    EXPECT_FLOAT_EQ(mixed.samples[0], 0.25f);
    EXPECT_FLOAT_EQ(mixed.samples[1], -0.5f);

    WavSpec eightBit;
    eightBit.bits = 8;
    // 8-bit WAVE samples are unsigned with silence at 128, so 0 decodes to (0 - 128) / 128 = -1.
    eightBit.data = {128, 255, 0};
    const SoundBuffer bytes = WavFile::decode(build(eightBit));
    ASSERT_EQ(bytes.size(), 3u);
    EXPECT_FLOAT_EQ(bytes.samples[0], 0.0f);
    EXPECT_FLOAT_EQ(bytes.samples[2], -1.0f);

    // An odd-sized chunk before the data is padded to an even size.
    WavSpec withList;
    tag(withList.extra, "LIST");
    put32(withList.extra, 3);
    // The declared size of 3 leaves out the padding byte. Skipping only 3 bytes would read the
    // next chunk's tag one byte too early.
    withList.extra.insert(withList.extra.end(), {'a', 'b', 'c', 0});
    withList.data = pcm16({100, 200});
    EXPECT_EQ(WavFile::decode(build(withList)).size(), 2u);

    // A streaming writer cannot know the size and leaves a placeholder.
    WavSpec streamed;
    streamed.declaredData = 0xFFFFFFFF;
    // With the declared size far beyond the file, the decoder has to take the bytes that are
    // there: 6 bytes, 3 samples.
    streamed.data = pcm16({1, 2, 3});
    EXPECT_EQ(WavFile::decode(build(streamed)).size(), 3u);

    // A trailing half frame is dropped, not read past the end.
    WavSpec ragged;
    ragged.data = pcm16({1, 2});
    ragged.data.push_back(7);
    EXPECT_EQ(WavFile::decode(build(ragged)).size(), 2u);
}

TEST(WavFile, RejectsWhatItCannotRead) {
    struct Case {
        const char* name;
        Bytes bytes;
    };
    WavSpec floats;
    floats.format = 3;
    floats.bits = 32;
    WavSpec deep;
    deep.bits = 24;
    WavSpec early;
    early.dataFirst = true;
    WavSpec noChannels;
    noChannels.channels = 0;
    Bytes noData = build(WavSpec{});
    // 12 bytes of RIFF header, 8 of chunk header and 16 of fields make 36. Cutting at 24 below
    // ends the file four bytes into the fmt fields.
    noData.resize(36); // RIFF header and fmt only
    Bytes truncatedFmt = build(WavSpec{});
    truncatedFmt.resize(24);
    Bytes notRiff = build(WavSpec{});
    notRiff[0] = 'X';

    const std::vector<Case> cases{
        {"empty", {}},
        {"not RIFF", notRiff},
        {"float samples", build(floats)},
        {"24-bit samples", build(deep)},
        {"data before fmt", build(early)},
        {"no channels", build(noChannels)},
        {"no data chunk", noData},
        {"truncated fmt", truncatedFmt},
    };
    // Each rejection is a runtime_error, so a caller can handle unreadable input with one handler.
    for (const Case& c : cases) EXPECT_THROW(WavFile::decode(c.bytes), std::runtime_error) << c.name;
}

} // namespace
} // namespace audiogen
