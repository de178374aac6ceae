// The generated sounds as a player meets them: every file of the sound table is there, decodes
// (MP3 through a gapless decoder) to exactly its length, is neither silent nor clipped, one-shots
// start and end in silence, and loops run into their own start without a jump or a gap.
#include <gtest/gtest.h>
#include <mpg123.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "SoundTable.h"

namespace fs = std::filesystem;

namespace {

const fs::path kAssets = SOUND_ASSET_DIR;

// Decoded sound in one form for both file types. With more than one channel the samples are
// interleaved.
struct Pcm {
    long rate = 0;
    int channels = 0;
    std::vector<double> samples;  // -1..1
};

// A file that cannot be opened gives an empty vector, which readWav then refuses as too short.
std::vector<unsigned char> readFile(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// Bytes 44 AC 00 00 give 0xAC44, or 44100. The top byte is made unsigned before the shift, since a
// value of 0x80 or more would not fit a signed int.
std::uint32_t le32(const unsigned char* p) { return p[0] | p[1] << 8 | p[2] << 16 | std::uint32_t(p[3]) << 24; }
std::uint16_t le16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

// Walks the RIFF chunks; accepts only 16-bit PCM, as the engine's loader does.
std::optional<Pcm> readWav(const fs::path& p) {
    const auto b = readFile(p);
    if (b.size() < 12 || std::string(b.begin(), b.begin() + 4) != "RIFF" ||
        std::string(b.begin() + 8, b.begin() + 12) != "WAVE")
        return std::nullopt;
    Pcm pcm;
    int bits = 0;
    // Each chunk has an 8-byte header, a 4-letter name and a size, so the loop stops when fewer
    // bytes than that remain.
    for (std::size_t at = 12; at + 8 <= b.size();) {
        const std::string id(b.begin() + at, b.begin() + at + 4);
        const std::size_t size = le32(&b[at + 4]), body = at + 8;
        // A chunk that claims more bytes than the file has is refused before its body is read.
        if (body + size > b.size()) return std::nullopt;
        if (id == "fmt " && size >= 16) {
            // Format tag 1 means plain PCM.
            if (le16(&b[body]) != 1) return std::nullopt;
            pcm.channels = le16(&b[body + 2]);
            pcm.rate = le32(&b[body + 4]);
            bits = le16(&b[body + 14]);
        } else if (id == "data") {
            // bits is still 0 if no format chunk came first, so a data chunk ahead of it is
            // refused too.
            if (bits != 16 || pcm.channels == 0) return std::nullopt;
            for (std::size_t i = 0; i + 1 < size; i += 2)
                pcm.samples.push_back(static_cast<std::int16_t>(le16(&b[body + i])) / 32768.0);
            return pcm;
        }
        // Chunks start at even offsets: a body at 20 with size 5 ends at 25, and the next header
        // is at 26.
        at = body + size + (size & 1);
    }
    return std::nullopt;
}

// Each setup step runs only if the one before it succeeded, and the handle is released on success
// and failure alike.
std::optional<Pcm> decodeMp3(const fs::path& p) {
    int err = MPG123_OK;
    mpg123_handle* mh = mpg123_new(nullptr, &err);
    if (!mh) return std::nullopt;
    Pcm pcm;
    // Clearing the format list and then allowing a single entry makes the library deliver 16-bit
    // samples at the table's rate, which the loop below relies on.
    bool ok = mpg123_param(mh, MPG123_ADD_FLAGS, MPG123_GAPLESS | MPG123_QUIET, 0) == MPG123_OK &&
              mpg123_format_none(mh) == MPG123_OK &&
              mpg123_format(mh, snd::kSampleRate, MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16) == MPG123_OK &&
              mpg123_open(mh, p.c_str()) == MPG123_OK;
    int encoding = 0;
    ok = ok && mpg123_getformat(mh, &pcm.rate, &pcm.channels, &encoding) == MPG123_OK;
    std::vector<unsigned char> buf(16384);
    while (ok) {
        std::size_t got = 0;
        err = mpg123_read(mh, buf.data(), buf.size(), &got);
        // The bytes are taken before the status is looked at, because a read may return data
        // together with a status other than OK.
        for (std::size_t i = 0; i + 1 < got; i += 2)
            pcm.samples.push_back(static_cast<std::int16_t>(le16(&buf[i])) / 32768.0);
        if (err == MPG123_DONE) break;
        // A new format is a notice, not an error, and decoding goes on.
        if (err != MPG123_OK && err != MPG123_NEW_FORMAT) ok = false;
    }
    mpg123_close(mh);
    mpg123_delete(mh);
    if (!ok) return std::nullopt;
    return pcm;
}

std::optional<Pcm> decode(const snd::SoundEntry& e) {
    const fs::path p = kAssets / fs::path(std::string(e.path));
    return snd::isWav(e.path) ? readWav(p) : decodeMp3(p);
}

// Root mean square over from up to, but not including, to. Samples 0.6 and -0.6 give 0.6, and an
// empty range gives 0 rather than a division by zero.
double rms(const std::vector<double>& s, std::size_t from, std::size_t to) {
    double sum = 0.0;
    for (std::size_t i = from; i < to; ++i) sum += s[i] * s[i];
    return to > from ? std::sqrt(sum / static_cast<double>(to - from)) : 0.0;
}

std::string describe(const snd::SoundEntry& e) { return std::string(e.path); }

class SoundAssets : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
#if MPG123_API_VERSION < 46
        // Older library versions need this global setup before the first handle is made.
        mpg123_init();
#endif
    }
};

TEST_F(SoundAssets, ManifestListsEveryTableRowOnce) {
    std::ifstream m(kAssets / "manifest-sound.txt");
    ASSERT_TRUE(m) << "run the assets_sound target first";
    std::vector<std::string> lines;
    for (std::string line; std::getline(m, line);) lines.push_back(line);
    std::vector<std::string> expected;
    std::set<std::string_view> paths;
    for (const auto& e : snd::kSounds) {
        expected.push_back(std::string(e.path) + "\t0\t0");
        EXPECT_TRUE(paths.insert(e.path).second) << "listed twice: " << e.path;
    }
    // Comparing whole lists also catches extra lines, missing lines and a changed order.
    EXPECT_EQ(lines, expected);
}

TEST_F(SoundAssets, EveryFileDecodesToItsExactLengthWithSaneLevels) {
    for (const auto& e : snd::kSounds) {
        SCOPED_TRACE(describe(e));
        const fs::path p = kAssets / fs::path(std::string(e.path));
        ASSERT_TRUE(fs::exists(p));
        if (!snd::isWav(e.path)) {
            const auto bytes = readFile(p);
            ASSERT_GT(bytes.size(), 1000u);
            EXPECT_EQ(bytes[0], 0xff);  // no ID3 block in front: the first frame starts the file
            // An MPEG frame starts with eleven set bits: all of the first byte and the top three
            // of the second. 0xfb passes, as 0xfb & 0xe0 is 0xe0.
            EXPECT_EQ(bytes[1] & 0xe0, 0xe0);
        }
        const auto pcm = decode(e);
        ASSERT_TRUE(pcm.has_value());
        EXPECT_EQ(pcm->rate, snd::kSampleRate);
        EXPECT_EQ(pcm->channels, 1);
        // Gapless decoding must give back exactly what was synthesised: no encoder delay, no padding.
        EXPECT_EQ(pcm->samples.size(), snd::sampleCount(e));
        double peak = 0.0;
        for (double x : pcm->samples) peak = std::max(peak, std::abs(x));
        EXPECT_GT(peak, 0.1) << "too quiet";
        EXPECT_LT(peak, 0.9) << "too close to clipping";
        if (e.kind == snd::Kind::Music) {
            // For a mono file this is thirty seconds of samples.
            EXPECT_GE(pcm->samples.size(), 30u * snd::kSampleRate);
        }
    }
}

TEST_F(SoundAssets, OneShotsAreShortAndStartAndEndInSilence) {
    for (const auto& e : snd::kSounds) {
        if (snd::isLoop(e.kind)) continue;
        SCOPED_TRACE(describe(e));
        EXPECT_LE(e.seconds, 2.5);
        const auto pcm = decode(e);
        ASSERT_TRUE(pcm.has_value());
        ASSERT_FALSE(pcm->samples.empty());
        // 0.01 is about 327 of 32768 steps; a larger first or last sample could be heard as a
        // click.
        EXPECT_LT(std::abs(pcm->samples.front()), 0.01);
        EXPECT_LT(std::abs(pcm->samples.back()), 0.01);
    }
}

TEST_F(SoundAssets, LoopsRunIntoTheirOwnStartWithoutAJumpOrAGap) {
    for (const auto& e : snd::kSounds) {
        if (!snd::isLoop(e.kind)) continue;
        SCOPED_TRACE(describe(e));
        const auto pcm = decode(e);
        ASSERT_TRUE(pcm.has_value());
        const auto& s = pcm->samples;
        ASSERT_GT(s.size(), 4096u);
        // The step across the seam should look like any other step of the sound.
        std::vector<double> steps;
        for (std::size_t i = 1; i < s.size(); ++i) steps.push_back(std::abs(s[i] - s[i - 1]));
        // Puts the 99th percentile in its place without a full sort: for 1000 steps, the value at
        // index 990. Using it instead of the maximum keeps a few sharp attacks from loosening the
        // limit.
        std::nth_element(steps.begin(), steps.begin() + steps.size() * 99 / 100, steps.end());
        const double typical = steps[steps.size() * 99 / 100];
        // With a typical step of 0.01 the seam may jump by 0.022. The fixed 0.002 leaves some room
        // for very quiet sounds.
        EXPECT_LE(std::abs(s.front() - s.back()), 2.0 * typical + 0.002);
        // Neither end may fall silent or fade: either would be a gap or a dip every time round.
        const std::size_t edge = snd::kSampleRate / 20;
        // The level of the whole loop is the yardstick, so quiet and loud loops are judged alike.
        const double whole = rms(s, 0, s.size());
        EXPECT_GT(rms(s, 0, edge), 0.1 * whole);
        EXPECT_GT(rms(s, s.size() - edge, s.size()), 0.1 * whole);
        const std::size_t rim = snd::kSampleRate / 500, near = snd::kSampleRate / 100;  // 2 ms, 10 ms
        // A very short fade can pass the 50 ms check above, so the outermost 2 ms are also
        // compared with the 10 ms next to them.
        EXPECT_GT(rms(s, 0, rim), 0.3 * rms(s, rim, rim + near));
        EXPECT_GT(rms(s, s.size() - rim, s.size()), 0.3 * rms(s, s.size() - rim - near, s.size() - rim));
    }
}

TEST_F(SoundAssets, GeneratorWritesTheSameBytesEveryRun) {
    // mkdtemp writes the chosen name over the X's, so this must be a writable array.
    char tmpl[] = "/tmp/snugglo-sound-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const fs::path dir = tmpl;
    // The quotes keep paths with spaces in one piece for the shell.
    const std::string cmd = std::string("\"") + ASSETGEN_SOUND_EXE + "\" \"" + dir.string() + "\" > /dev/null";
    const int rc = std::system(cmd.c_str());
    EXPECT_EQ(rc, 0);
    for (const auto& e : snd::kSounds) {
        SCOPED_TRACE(describe(e));
        const fs::path rel = fs::path(std::string(e.path));
        // Compared inside EXPECT_TRUE so that a mismatch does not print the contents of both
        // files.
        EXPECT_TRUE(readFile(dir / rel) == readFile(kAssets / rel));
    }
    EXPECT_TRUE(readFile(dir / "manifest-sound.txt") == readFile(kAssets / "manifest-sound.txt"));
    fs::remove_all(dir);
}

}  // namespace
