// Writing sounds to bytes: 16-bit PCM WAV, and MP3 through LAME.
#pragma once

#include <cstdint>
#include <vector>

#include "Dsp.h"

namespace snd {

using Bytes = std::vector<unsigned char>;

std::vector<std::int16_t> toPcm16(const Signal& s);

Bytes wavBytes(const std::vector<std::int16_t>& pcm);

// Constant-bitrate mono MP3 with a LAME "Info" tag, whose encoder delay and padding fields let a
// gapless decoder return exactly the samples that went in. For a loop the encoder is fed the end of
// the loop before it and the start after it, and the tag is told to trim those extra samples too:
// the codec then sees the signal run on across the seam, and the decoded period joins itself.
Bytes mp3Bytes(const std::vector<std::int16_t>& pcm, int kbps, bool loop);

// Playback is seamless with a decoder that honours the tag (libmpg123, which SDL2_mixer uses, does
// by default); one that ignores it plays about 50 ms of extra audio and silence around each pass.
//
// LAME fills some shared tables the first time an encoder is set up: call this once before
// encoding on several threads.
void warmUpEncoder();

// Samples of neighbouring period fed on each side of a loop (and trimmed again through the tag).
inline constexpr std::size_t kLoopContext = 1152;

}  // namespace snd
