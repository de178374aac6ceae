// assetgen_sound [-v] OUTDIR: synthesises every sound of the sound table into OUTDIR and writes
// OUTDIR/manifest-sound.txt. The output is the same, byte for byte, on every run and whatever the
// number of worker threads: each sound depends only on its own table row.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <string>
#include <thread>
#include <vector>

#include "Encode.h"
#include "Recipes.h"

namespace fs = std::filesystem;
using namespace snd;

namespace {

using Clock = std::chrono::steady_clock;

double since(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

// Each sound gets its own seed from its path, so adding or reordering rows changes nothing else.
std::uint64_t seedFor(std::string_view path) {
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (unsigned char c : path) h = (h ^ c) * 0x100000001b3ull;
    return h;
}

// Loudness as the ear weighs it (roughly the broadcast K-curve): less bass, a little more presence.
Signal weighted(const Signal& s) {
    Biquad hp, shelf;
    hp.highpass(60.0, 0.5);
    shelf.highShelf(1500.0, 4.0);
    Signal w(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) w[i] = shelf.process(hp.process(s[i]));
    return w;
}

double rms(const Signal& s, std::size_t from, std::size_t to) {
    double sum = 0.0;
    for (std::size_t i = from; i < to; ++i) sum += s[i] * s[i];
    return to > from ? std::sqrt(sum / static_cast<double>(to - from)) : 0.0;
}

constexpr double kPeakCeiling = 0.70;  // about -3 dBFS: headroom for the MP3 decoder's overshoot

// One-shots are matched on their loudest 50 ms, loops and music on their average; a loop plays for
// a long time under the action, so it sits a little lower.
void finish(Signal& s, Kind kind) {
    if (!isLoop(kind)) {
        const std::size_t in = samplesFor(0.0015), out = samplesFor(0.008);
        for (std::size_t i = 0; i < in && i < s.size(); ++i) s[i] *= smoothStep(static_cast<double>(i) / in);
        for (std::size_t i = 0; i < out && i < s.size(); ++i)
            s[s.size() - 1 - i] *= smoothStep(static_cast<double>(i) / out);
    }
    const Signal w = weighted(s);
    double loudness = 0.0, target = 0.0;
    if (isLoop(kind)) {
        loudness = rms(w, 0, w.size());
        target = kind == Kind::Music ? 0.13 : 0.10;
    } else {
        const std::size_t win = samplesFor(0.05), hop = samplesFor(0.01);
        for (std::size_t at = 0; at < w.size(); at += hop)
            loudness = std::max(loudness, rms(w, at, std::min(w.size(), at + win)));
        target = 0.20;
    }
    double peak = 0.0;
    for (double x : s) peak = std::max(peak, std::abs(x));
    if (peak <= 0.0 || loudness <= 0.0) return;
    const double gain = std::min(target / loudness, kPeakCeiling / peak);
    for (double& x : s) x *= gain;
}

int bitrateFor(Kind kind) { return kind == Kind::Music ? 128 : 96; }

struct Job {
    std::size_t bytes = 0;
    double seconds = 0.0;
    std::string error;
};

void make(const SoundEntry& e, const fs::path& outDir, Job& job) {
    const auto started = Clock::now();
    Rng rng(seedFor(e.path));
    Signal s = render(e, rng);
    if (s.size() != sampleCount(e)) throw std::runtime_error("the recipe made the wrong number of samples");
    finish(s, e.kind);
    const auto pcm = toPcm16(s);
    const Bytes bytes = isWav(e.path) ? wavBytes(pcm) : mp3Bytes(pcm, bitrateFor(e.kind), isLoop(e.kind));
    const fs::path file = outDir / fs::path(std::string(e.path));
    std::ofstream f(file, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!f) throw std::runtime_error("cannot write " + file.string());
    job.bytes = bytes.size();
    job.seconds = since(started);
}

}  // namespace

int main(int argc, char** argv) {
    const bool verbose = argc == 3 && std::string(argv[1]) == "-v";
    if (argc != 2 && !verbose) {
        std::fprintf(stderr, "usage: %s [-v] OUTDIR\n", argv[0]);
        return 2;
    }
    const auto started = Clock::now();
    const fs::path outDir = argv[argc - 1];
    try {
        // Folders first, so the workers only ever write files.
        for (const SoundEntry& e : kSounds) fs::create_directories((outDir / fs::path(std::string(e.path))).parent_path());
        warmUpEncoder();
    } catch (const std::exception& ex) {
        std::fprintf(stderr, "assetgen_sound: %s\n", ex.what());
        return 1;
    }

    // Longest sounds first, so the background tune does not end up alone at the end.
    std::vector<std::size_t> order(kSounds.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [](std::size_t a, std::size_t b) { return kSounds[a].seconds > kSounds[b].seconds; });
    std::vector<Job> jobs(kSounds.size());
    std::atomic<std::size_t> next{0};
    auto worker = [&] {
        for (std::size_t k; (k = next.fetch_add(1)) < order.size();) {
            const std::size_t i = order[k];
            try {
                make(kSounds[i], outDir, jobs[i]);
            } catch (const std::exception& ex) {
                jobs[i].error = ex.what();
            }
        }
    };
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    std::vector<std::thread> pool;
    for (unsigned t = 1; t < threads; ++t) pool.emplace_back(worker);
    worker();
    for (auto& t : pool) t.join();

    std::size_t totalBytes = 0;
    bool failed = false;
    std::string manifest;
    for (std::size_t i = 0; i < kSounds.size(); ++i) {
        const SoundEntry& e = kSounds[i];
        if (!jobs[i].error.empty()) {
            std::fprintf(stderr, "assetgen_sound: %s: %s\n", std::string(e.path).c_str(), jobs[i].error.c_str());
            failed = true;
        }
        if (verbose) std::printf("%8zu bytes %6.3f s  %s\n", jobs[i].bytes, jobs[i].seconds, std::string(e.path).c_str());
        totalBytes += jobs[i].bytes;
        manifest += std::string(e.path) + "\t0\t0\n";
    }
    if (failed) return 1;
    std::ofstream m(outDir / "manifest-sound.txt", std::ios::binary | std::ios::trunc);
    m << manifest;
    if (!m) {
        std::fprintf(stderr, "assetgen_sound: cannot write the sound manifest\n");
        return 1;
    }
    std::printf("assetgen_sound: %zu sounds, %zu bytes, %u threads, %.2f s\n", kSounds.size(), totalBytes, threads,
                since(started));
    return 0;
}
