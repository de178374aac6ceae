/*
 * Turns a synthesised signal into 16-bit samples and packs those into a WAV image or an MP3
 * stream, both returned as byte vectors. The MP3 path encodes, flushes, then overwrites the first
 * frame with the finished tag; a loop's tag is edited once more so that its extra context is
 * trimmed too. Failures in the MP3 path are thrown as runtime_error.
 */
#include "Encode.h"

#include <lame/lame.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>

namespace snd {

std::vector<std::int16_t> toPcm16(const Signal& s) {
    std::vector<std::int16_t> pcm(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        // Scaling by 32767 keeps +1.0 inside the type, so -32768 is never produced. An input of
        // 0.5 gives 16383.5, which lround takes to 16384.
        const double v = std::clamp(s[i], -1.0, 1.0) * 32767.0;
        pcm[i] = static_cast<std::int16_t>(std::lround(v));
    }
    return pcm;
}

namespace {

// Low byte first, as RIFF wants on any host. The LAME tag stores its numbers high byte first, so
// it is not written with these helpers.
void put16(Bytes& b, unsigned v) {
    b.push_back(static_cast<unsigned char>(v & 0xff));
    b.push_back(static_cast<unsigned char>((v >> 8) & 0xff));
}
void put32(Bytes& b, std::uint32_t v) {
    put16(b, v & 0xffff);
    put16(b, v >> 16);
}
void putTag(Bytes& b, const char* tag) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<unsigned char>(tag[i]));
}

// The LAME tag's own checksum: CRC-16 with the reflected 0x8005 polynomial, starting from zero.
std::uint16_t crc16(const unsigned char* data, std::size_t n) {
    std::uint16_t crc = 0;
    for (std::size_t i = 0; i < n; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) ? static_cast<std::uint16_t>((crc >> 1) ^ 0xA001) : crc >> 1;
    }
    return crc;
}

// Adds `extra` samples to the encoder delay and to the padding recorded in the first frame's tag.
void widenGaplessTrim(Bytes& mp3, std::size_t tagFrameSize, unsigned extra) {
    auto find = [&](const char* key) -> std::size_t {
        for (std::size_t i = 0; i + 4 <= tagFrameSize; ++i)
            if (std::memcmp(&mp3[i], key, 4) == 0) return i;
        return std::string::npos;
    };
    std::size_t info = find("Info");
    if (info == std::string::npos) info = find("Xing");
    if (info == std::string::npos) throw std::runtime_error("no Info tag in the first frame");
    // The low byte of a big-endian flag word says which optional fields follow: frame count, byte
    // count, seek table, quality. With all four present the LAME part starts at info + 120.
    const unsigned flags = mp3[info + 7];
    std::size_t lame = info + 8;
    if (flags & 1) lame += 4;
    if (flags & 2) lame += 4;
    if (flags & 4) lame += 100;
    if (flags & 8) lame += 4;
    if (lame + 36 > tagFrameSize || std::memcmp(&mp3[lame], "LAME", 4) != 0)
        throw std::runtime_error("no LAME extension in the Info tag");
    const std::size_t crcAt = lame + 34;
    const auto stored = static_cast<std::uint16_t>(mp3[crcAt] << 8 | mp3[crcAt + 1]);
    // Checked before anything is edited: a match confirms that the offsets worked out above really
    // lead to the checksum.
    if (crc16(mp3.data(), crcAt) != stored) throw std::runtime_error("LAME tag checksum does not match");

    unsigned char* dp = &mp3[lame + 21];
    // Two 12-bit numbers share three bytes. Delay 576 and padding 1000 are stored as 24 03 E8;
    // adding 1152 to both gives 1728 and 2152, stored as 6C 08 68.
    unsigned delay = (dp[0] << 4) | (dp[1] >> 4);
    unsigned padding = ((dp[1] & 0x0f) << 8) | dp[2];
    delay += extra;
    padding += extra;
    if (delay > 0xfff || padding > 0xfff) throw std::runtime_error("loop trim does not fit the LAME tag");
    dp[0] = static_cast<unsigned char>(delay >> 4);
    dp[1] = static_cast<unsigned char>(((delay & 0x0f) << 4) | (padding >> 8));
    dp[2] = static_cast<unsigned char>(padding & 0xff);

    // The edited bytes lie inside the checksummed range, so the old value no longer holds.
    const std::uint16_t crc = crc16(mp3.data(), crcAt);
    mp3[crcAt] = static_cast<unsigned char>(crc >> 8);
    mp3[crcAt + 1] = static_cast<unsigned char>(crc & 0xff);
}

using Encoder = std::unique_ptr<lame_global_flags, int (*)(lame_global_flags*)>;

Encoder openEncoder(int kbps) {
    Encoder gfp(lame_init(), lame_close);
    if (!gfp) throw std::runtime_error("lame_init failed");
    lame_set_num_channels(gfp.get(), 1);
    lame_set_in_samplerate(gfp.get(), kSampleRate);
    // Equal input and output rates keep LAME from resampling, so trim counts stay in input
    // samples.
    lame_set_out_samplerate(gfp.get(), kSampleRate);
    lame_set_mode(gfp.get(), MONO);
    lame_set_VBR(gfp.get(), vbr_off);
    lame_set_brate(gfp.get(), kbps);
    lame_set_quality(gfp.get(), 2);
    lame_set_bWriteVbrTag(gfp.get(), 1);  // the Info tag carries the gapless trim
    lame_set_write_id3tag_automatic(gfp.get(), 0);
    if (lame_init_params(gfp.get()) < 0) throw std::runtime_error("lame_init_params failed");
    return gfp;
}

}  // namespace

void warmUpEncoder() { (void)openEncoder(96); }

Bytes wavBytes(const std::vector<std::int16_t>& pcm) {
    const auto dataSize = static_cast<std::uint32_t>(pcm.size() * 2);
    Bytes b;
    b.reserve(44 + dataSize);
    putTag(b, "RIFF");
    // The RIFF size leaves out its own first 8 bytes: 44100 samples make 88200 data bytes, 88236
    // here and 88244 in all.
    put32(b, 36 + dataSize);
    putTag(b, "WAVE");
    putTag(b, "fmt ");
    put32(b, 16);
    put16(b, 1);  // PCM
    put16(b, 1);  // mono
    put32(b, kSampleRate);
    put32(b, kSampleRate * 2);
    put16(b, 2);   // block align
    put16(b, 16);  // bits per sample
    putTag(b, "data");
    put32(b, dataSize);
    for (std::int16_t s : pcm) put16(b, static_cast<std::uint16_t>(s));
    return b;
}

Bytes mp3Bytes(const std::vector<std::int16_t>& pcm, int kbps, bool loop) {
    std::vector<std::int16_t> input;
    if (loop) {
        if (pcm.size() <= kLoopContext) throw std::runtime_error("loop shorter than its encoder context");
        input.insert(input.end(), pcm.end() - kLoopContext, pcm.end());
        input.insert(input.end(), pcm.begin(), pcm.end());
        input.insert(input.end(), pcm.begin(), pcm.begin() + kLoopContext);
    } else {
        input = pcm;
    }

    const Encoder gfp = openEncoder(kbps);

    const int n = static_cast<int>(input.size());
    // LAME's worst-case bound for one call, plus two frames, because the flush writes into the
    // same buffer.
    Bytes out(static_cast<std::size_t>(1.25 * n + 7200 + 2 * 1152));
    int used = lame_encode_buffer(gfp.get(), input.data(), input.data(), n, out.data(), static_cast<int>(out.size()));
    if (used < 0) throw std::runtime_error("lame_encode_buffer failed");
    const int flushed = lame_encode_flush(gfp.get(), out.data() + used, static_cast<int>(out.size()) - used);
    if (flushed < 0) throw std::runtime_error("lame_encode_flush failed");
    out.resize(static_cast<std::size_t>(used + flushed));

    // LAME left an empty first frame; the finished tag goes in its place.
    unsigned char tag[2880];
    // Must follow the flush, since the frame count and final padding are not known earlier.
    const std::size_t tagSize = lame_get_lametag_frame(gfp.get(), tag, sizeof tag);
    if (tagSize == 0 || tagSize > sizeof tag || tagSize > out.size()) throw std::runtime_error("no LAME tag frame");
    std::memcpy(out.data(), tag, tagSize);
    if (loop) widenGaplessTrim(out, tagSize, static_cast<unsigned>(kLoopContext));
    return out;
}

}  // namespace snd
