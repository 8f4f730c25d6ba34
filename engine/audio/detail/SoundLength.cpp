/*
 * Computes playing times from header bytes alone, without decoding any samples. The WAV path walks
 * the chunk list and divides the data size by the byte rate; the MP3 path skips a leading ID3 tag,
 * scans for the first plausible layer III header and works from that one frame. Both return -1.0
 * when they find nothing usable, so callers must test the sign before using the result.
 */
#include "engine/audio/detail/SoundLength.h"

#include <cstring>

namespace engine::detail {

namespace {

uint32_t le32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t le16(const uint8_t* p) {
    return uint16_t(p[0] | p[1] << 8);
}
uint32_t be32(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

}  // namespace

double wavDuration(const std::vector<uint8_t>& bytes) {
    const size_t n = bytes.size();
    const uint8_t* b = bytes.data();
    if (n < 12 || std::memcmp(b, "RIFF", 4) != 0 || std::memcmp(b + 8, "WAVE", 4) != 0) return -1.0;
    uint32_t byteRate = 0;
    size_t pos = 12;
    // Needs a full 8-byte chunk header (id and size) in the buffer; unknown chunks are stepped
    // over.
    while (pos + 8 <= n) {
        const uint8_t* chunk = b + pos;
        uint64_t size = le32(chunk + 4);
        size_t body = pos + 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            // These 16 bytes cover the channel count at offset 2 and the byte rate at offset 8
            // read below.
            if (size < 16 || body + 16 > n) return -1.0;
            byteRate = le32(b + body + 8);
            if (le16(b + body + 2) == 0) return -1.0;  // no channels
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // The format chunk must come before the data; this also prevents a division by zero.
            if (byteRate == 0) return -1.0;
            uint64_t available = n - body;
            if (size > available) size = available;  // a truncated file plays what it has
            return static_cast<double>(size) / byteRate;
        }
        // A 5-byte chunk advances by 6, keeping the next header aligned.
        pos = body + size + (size & 1);  // chunks are padded to even sizes
        if (pos < body) return -1.0;     // overflow
    }
    return -1.0;
}

double mp3Duration(const std::vector<uint8_t>& bytes) {
    const size_t n = bytes.size();
    const uint8_t* b = bytes.data();
    size_t pos = 0;
    if (n >= 10 && std::memcmp(b, "ID3", 3) == 0) {
        // Tag sizes carry 7 bits per byte: 0, 0, 2, 1 gives 2 * 128 + 1 = 257. The size leaves out
        // the 10-byte header and the optional 10-byte footer.
        size_t tag = (size_t(b[6] & 0x7f) << 21) | (size_t(b[7] & 0x7f) << 14) |
                     (size_t(b[8] & 0x7f) << 7) | size_t(b[9] & 0x7f);
        pos = 10 + tag + ((b[5] & 0x10) ? 10 : 0);
    }
    static const int kBitrateV1[16] = {0,   32,  40,  48,  56,  64,  80,  96,
                                       112, 128, 160, 192, 224, 256, 320, 0};
    static const int kBitrateV2[16] = {0,  8,  16, 24,  32,  40,  48,  56,
                                       64, 80, 96, 112, 128, 144, 160, 0};
    static const int kSampleRates[3][3] = {
        {44100, 48000, 32000}, {22050, 24000, 16000}, {11025, 12000, 8000}};
    for (; pos + 4 <= n; ++pos) {
        // A frame header starts with eleven set bits.
        if (b[pos] != 0xff || (b[pos + 1] & 0xe0) != 0xe0) continue;
        int version = (b[pos + 1] >> 3) & 3;  // 3 = MPEG-1, 2 = MPEG-2, 0 = MPEG-2.5
        int layer = (b[pos + 1] >> 1) & 3;    // 1 = layer III
        int bitrateIndex = b[pos + 2] >> 4;
        int rateIndex = (b[pos + 2] >> 2) & 3;
        // Rejecting these values filters out chance sync matches and keeps the table lookups below
        // in range and non-zero.
        if (version == 1 || layer != 1 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3)
            continue;
        bool v1 = version == 3;
        int sampleRate = kSampleRates[v1 ? 0 : (version == 2 ? 1 : 2)][rateIndex];
        int kbps = v1 ? kBitrateV1[bitrateIndex] : kBitrateV2[bitrateIndex];
        int samplesPerFrame = v1 ? 1152 : 576;
        bool mono = ((b[pos + 3] >> 6) & 3) == 3;
        // The Xing/Info tag follows the side information, whose length depends on version and
        // channel mode: 36 bytes into an MPEG-1 stereo frame.
        size_t side = v1 ? (mono ? 17 : 32) : (mono ? 9 : 17);
        size_t xing = pos + 4 + side;
        if (xing + 12 <= n &&
            (std::memcmp(b + xing, "Xing", 4) == 0 || std::memcmp(b + xing, "Info", 4) == 0)) {
            uint32_t flags = be32(b + xing + 4);
            // Bit 0 says that a frame count follows the flags.
            if (flags & 1) {
                uint32_t frames = be32(b + xing + 8);
                return static_cast<double>(frames) * samplesPerFrame / sampleRate;
            }
        }
        // Assumes a constant bit rate: 160000 bytes at 128 kbps give 10 seconds.
        return static_cast<double>(n - pos) * 8.0 / (kbps * 1000.0);
    }
    return -1.0;
}

}  // namespace engine::detail
