// assetgen: draws every picture, sprite sheet, particle definition and bitmap
// font of the game from the tables in assets_*.cpp.
//
//   assetgen OUTDIR                    write all files and OUTDIR/manifest.txt
//   assetgen --contact-sheet OUTDIR    labelled overview pages and scene previews
//   assetgen --list                    print the generated paths
#include "assets.h"
#include "output.h"
#include "preview.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

// Debian's fonts-comic-neue installs the font here.
const char* kFontPath = "/usr/share/fonts/opentype/comic-neue/ComicNeue-Bold.otf";

// All three modes build their registry here, so a new register function added to this list reaches
// each of them.
gen::Registry buildRegistry() {
    gen::Registry r;
    gen::registerFrontEnd(r);
    gen::registerPatients(r);
    gen::registerCleaning(r);
    gen::registerCare(r);
    gen::registerBath(r);
    gen::registerDressup(r);
    gen::registerMiniGames(r);
    return r;
}

unsigned workerCount() {
    unsigned n = std::thread::hardware_concurrency();
    // hardware_concurrency may return 0 when the count is unknown; the lower bound turns that into
    // 1, since with no workers parallelFor would skip all its work. A result of 64 becomes 16.
    return std::clamp(n, 1u, 16u);
}

// Blocks until body has run once for each index below count. Calls overlap and come in no fixed
// order, so body must lock whatever it shares, and an exception escaping it ends the program.
template <typename F>
void parallelFor(size_t count, F&& body) {
    std::atomic<size_t> next{0};
    std::vector<std::thread> pool;
    unsigned n = workerCount();
    for (unsigned t = 0; t < n; ++t)
        pool.emplace_back([&] {
            // The atomic increment gives each index to one thread. With count 3 and four workers,
            // the one that draws 3 stops at once.
            for (size_t i = next++; i < count; i = next++) body(i);
        });
    // The threads hold references to next and body, so they must finish before this frame goes
    // away.
    for (auto& th : pool) th.join();
}

int generate(const std::string& outDir, const std::string& only) {
    gen::Registry reg = buildRegistry();
    const auto& all = reg.all();
    // These pointers refer to the registry's own assets, so it must stay unchanged until the
    // workers are done.
    std::vector<const gen::Asset*> todo;
    for (const auto& a : all)
        if (only.empty() || a.path.find(only) != std::string::npos) todo.push_back(&a);
    std::mutex m;
    std::vector<gen::ManifestEntry> manifest;
    parallelFor(todo.size(), [&](size_t i) {
        // Emitting happens outside the lock, so only the append to manifest is serialised.
        auto written = gen::emit(*todo[i], outDir);
        std::lock_guard<std::mutex> lock(m);
        manifest.insert(manifest.end(), written.begin(), written.end());
    });
    if (!only.empty()) return 0;  // a partial run leaves the manifest alone
    // Workers finish in varying order; sorting keeps the text stable between runs and puts equal
    // paths side by side for the check below.
    std::sort(manifest.begin(), manifest.end(), [](const auto& a, const auto& b) { return a.path < b.path; });
    for (size_t i = 1; i < manifest.size(); ++i)
        if (manifest[i].path == manifest[i - 1].path) {
            std::fprintf(stderr, "assetgen: %s is generated twice\n", manifest[i].path.c_str());
            return 1;
        }
    std::ostringstream os;
    for (const auto& e : manifest) os << e.path << '\t' << e.w << '\t' << e.h << '\n';
    std::string text = os.str();
    std::filesystem::path mf = std::filesystem::path(outDir) / "manifest.txt";
    std::ifstream in(mf, std::ios::binary);
    std::ostringstream old;
    if (in) old << in.rdbuf();
    // An unchanged manifest is not rewritten, which keeps its modification time. A missing one
    // reads as empty text.
    if (old.str() != text) {
        std::ofstream out(mf, std::ios::binary | std::ios::trunc);
        out << text;
    }
    std::printf("assetgen: %zu files in %s\n", manifest.size(), outDir.c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (!std::filesystem::exists(kFontPath)) {
        std::fprintf(stderr,
                     "assetgen: the label font %s is missing; install the Debian package fonts-comic-neue\n",
                     kFontPath);
        return 2;
    }
    gen::setFontFile(kFontPath);
    if (argc >= 2 && std::strcmp(argv[1], "--list") == 0) {
        gen::Registry reg = buildRegistry();
        for (const auto& a : reg.all()) std::printf("%s\n", a.path.c_str());
        return 0;
    }
    if (argc >= 3 && std::strcmp(argv[1], "--contact-sheet") == 0) {
        gen::Registry reg = buildRegistry();
        return gen::writeContactSheets(reg, argv[2], argc >= 4 ? argv[3] : "");
    }
    // An unknown option starting with a dash falls through to the usage text instead of becoming a
    // directory name.
    if (argc >= 2 && argv[1][0] != '-') {
        std::string only = (argc >= 4 && std::strcmp(argv[2], "--only") == 0) ? argv[3] : "";
        return generate(argv[1], only);
    }
    std::fprintf(stderr, "usage: assetgen OUTDIR [--only TEXT] | --contact-sheet OUTDIR [FILTER] | --list\n");
    return 2;
}
