/*
 * Turns a mono buffer into a complete Ogg Vorbis stream in memory, or, in a build without the
 * library, reports that it can't and throws. Encoding goes one way: the samples enter the analyser
 * in chunks, analysed blocks become packets, and packets are gathered into pages whose bytes are
 * appended to the result. The header packets must go in before the first audio packet, and the end
 * must be signalled for the last blocks to come out.
 */
#include "assets/audio/tool/OggEncoder.h"

#include <algorithm>
#include <stdexcept>

#if QT_HAVE_VORBIS
#include <vorbis/vorbisenc.h>
#endif

namespace audiogen {

#if QT_HAVE_VORBIS

namespace {

constexpr int streamSerial = 0x51544d55;
constexpr int chunkFrames = 1024;

// The page only points into memory owned by the Ogg stream, which later calls may reuse, so both
// parts are copied at once.
void appendPage(std::vector<std::uint8_t>& out, const ogg_page& page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

// Owns the encoder's C state so that every exit path releases it.
struct VorbisSession {
    vorbis_info info;
    vorbis_comment comment;
    vorbis_dsp_state dsp;
    vorbis_block block;
    ogg_stream_state stream;
    // These flags record how far the setup got, so the destructor clears only what was
    // initialised.
    bool analysing = false;
    bool streaming = false;

    VorbisSession() {
        vorbis_info_init(&info);
        vorbis_comment_init(&comment);
    }
    // Teardown runs in reverse order of setup: the block belongs to the analyser, and the analyser
    // refers to the info, which therefore goes last.
    ~VorbisSession() {
        if (streaming) ogg_stream_clear(&stream);
        if (analysing) {
            vorbis_block_clear(&block);
            vorbis_dsp_clear(&dsp);
        }
        vorbis_comment_clear(&comment);
        vorbis_info_clear(&info);
    }
    // A copy would release the same library memory twice, and its analyser would still point at
    // the first object's info.
    VorbisSession(const VorbisSession&) = delete;
    VorbisSession& operator=(const VorbisSession&) = delete;
};

} // namespace

bool OggEncoder::available() { return true; }

std::vector<std::uint8_t> OggEncoder::encode(const SoundBuffer& sound, float quality) {
    VorbisSession s;
    // If this throws, both flags are still false and only the info and comment are released.
    if (vorbis_encode_init_vbr(&s.info, 1, sound.sampleRate, std::clamp(quality, -0.1f, 1.0f)) != 0)
        throw std::runtime_error("the Vorbis encoder refused " + std::to_string(sound.sampleRate) + " Hz mono");
    vorbis_analysis_init(&s.dsp, &s.info);
    vorbis_block_init(&s.dsp, &s.block);
    s.analysing = true;
    ogg_stream_init(&s.stream, streamSerial);
    s.streaming = true;

    std::vector<std::uint8_t> out;
    ogg_packet identification, comments, codebooks;
    vorbis_analysis_headerout(&s.dsp, &s.comment, &identification, &comments, &codebooks);
    ogg_stream_packetin(&s.stream, &identification);
    ogg_stream_packetin(&s.stream, &comments);
    ogg_stream_packetin(&s.stream, &codebooks);
    ogg_page page;
    // The headers get pages of their own, as decoders expect the audio to start on a fresh page.
    while (ogg_stream_flush(&s.stream, &page) != 0) appendPage(out, page);

    std::size_t at = 0;
    bool ended = false;
    while (!ended) {
        // A sound of 2500 frames goes in as 1024, 1024 and 452, followed by a count of 0.
        const std::size_t count = std::min<std::size_t>(chunkFrames, sound.size() - at);
        if (count == 0) {
            // Writing zero frames tells the analyser that the input is over, so that it releases
            // its remaining blocks and marks the last packet. An empty sound comes straight here.
            vorbis_analysis_wrote(&s.dsp, 0);
        } else {
            // The library hands out one array per channel, and buffer[0] is the only one in a mono
            // stream.
            float** buffer = vorbis_analysis_buffer(&s.dsp, int(count));
            std::copy_n(sound.samples.begin() + std::ptrdiff_t(at), count, buffer[0]);
            vorbis_analysis_wrote(&s.dsp, int(count));
            at += count;
        }
        // One chunk may complete no block or several, so each stage is drained before more samples
        // go in.
        while (vorbis_analysis_blockout(&s.dsp, &s.block) == 1) {
            vorbis_analysis(&s.block, nullptr);
            vorbis_bitrate_addblock(&s.block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&s.dsp, &packet) == 1) {
                ogg_stream_packetin(&s.stream, &packet);
                // A page comes out only once enough data has gathered, so packets may wait in the
                // stream across chunks.
                while (ogg_stream_pageout(&s.stream, &page) != 0) {
                    appendPage(out, page);
                    if (ogg_page_eos(&page)) ended = true;
                }
            }
        }
        // If no last page came out by itself, what remains is flushed here, and the loop ends even
        // without an end-of-stream page.
        if (count == 0 && !ended) {
            while (ogg_stream_flush(&s.stream, &page) != 0) appendPage(out, page);
            ended = true;
        }
    }
    return out;
}

#else

bool OggEncoder::available() { return false; }

std::vector<std::uint8_t> OggEncoder::encode(const SoundBuffer&, float) {
    throw std::runtime_error("built without libvorbisenc (install the Debian package libvorbis-dev)");
}

#endif

} // namespace audiogen
