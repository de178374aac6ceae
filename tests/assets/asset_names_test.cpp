// The generated asset folder must hold every picture, sheet frame, particle
// definition and font that the game asks for, at the sizes its manifest states.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/resources/SpriteFrameCache.h"

namespace fs = std::filesystem;

namespace {

// Cross-checks generated assets against two hand-kept lists and the game's own source text. The
// three folders come from build definitions, and the manifest, read once and shared, is the
// reference for which paths exist and how large each picture is. The tests work outwards from it:
// first the files on disk, then the frames inside sheets, then the files that fonts and plists
// name, and last the string literals in the sources. The helpers above the tests parse headers,
// sheets and name patterns without decoding a picture.
const fs::path kLists = SNUGGLO_ASSET_LISTS;
const fs::path kGame = SNUGGLO_GAME_DIR;
const fs::path kAssets = SNUGGLO_ASSETS_OUT;

// Pixel size from the manifest. Zero by zero marks an entry whose picture size is not checked,
// only its presence on disk.
struct Entry {
    int w = 0, h = 0;
};

// Drops blank lines, lines starting with '#', and one trailing carriage return, so lists saved
// with Windows line ends give the same names. A file that cannot be opened gives an empty vector,
// so callers check for emptiness themselves.
std::vector<std::string> lines(const fs::path& file) {
    std::vector<std::string> out;
    std::ifstream in(file);
    std::string l;
    while (std::getline(in, l)) {
        if (!l.empty() && l.back() == '\r') l.pop_back();
        if (l.empty() || l[0] == '#') continue;
        out.push_back(l);
    }
    return out;
}

// Binary mode keeps the bytes unchanged, which the header offsets in pictureSize depend on. A
// missing file reads as an empty string.
std::string slurp(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::map<std::string, Entry> readManifest() {
    std::map<std::string, Entry> m;
    for (const auto& l : lines(kAssets / "manifest.txt")) {
        std::istringstream is(l);
        std::string path, w, h;
        std::getline(is, path, '\t');
        std::getline(is, w, '\t');
        std::getline(is, h, '\t');
        // Fields are path, width and height, split by tabs. std::stoi throws on a missing or
        // non-numeric size, and a repeated path keeps its last entry.
        m[path] = Entry{std::stoi(w), std::stoi(h)};
    }
    return m;
}

const std::map<std::string, Entry>& manifest() {
    static const std::map<std::string, Entry> m = readManifest();
    return m;
}

// Big-endian read: bytes 00 00 01 40 give 320. The inner cast to uint8_t stops a signed char of
// 0x80 or more from spreading its sign over the higher bits. The caller must ensure that at + 3 is
// inside the string.
uint32_t be32(const std::string& b, size_t at) {
    return (uint32_t(uint8_t(b[at])) << 24) | (uint32_t(uint8_t(b[at + 1])) << 16) | (uint32_t(uint8_t(b[at + 2])) << 8) |
           uint32_t(uint8_t(b[at + 3]));
}

// Reads a picture's size from its PNG or JPEG header; false when unreadable.
bool pictureSize(const fs::path& file, int& w, int& h) {
    std::string b = slurp(file);
    if (b.size() > 24 && b.compare(1, 3, "PNG") == 0) {
        // The 8-byte signature, 4-byte chunk length and 4-byte chunk type come first, so the width
        // starts at 16 and the height at 20.
        w = int(be32(b, 16));
        h = int(be32(b, 20));
        return true;
    }
    if (b.size() > 4 && uint8_t(b[0]) == 0xFF && uint8_t(b[1]) == 0xD8) {
        size_t i = 2;
        // The bound keeps the furthest byte read below, i + 8, inside the string.
        while (i + 9 < b.size()) {
            if (uint8_t(b[i]) != 0xFF) return false;
            uint8_t marker = uint8_t(b[i + 1]);
            size_t len = (size_t(uint8_t(b[i + 2])) << 8) | uint8_t(b[i + 3]);
            // These frame headers hold a marker (2 bytes), length (2) and precision (1), then the
            // height before the width, hence offsets 5 and 7.
            if (marker >= 0xC0 && marker <= 0xC3) {
                h = (int(uint8_t(b[i + 5])) << 8) | uint8_t(b[i + 6]);
                w = (int(uint8_t(b[i + 7])) << 8) | uint8_t(b[i + 8]);
                return true;
            }
            // The segment length counts its own two bytes but not the marker's two. A segment at 2
            // with length 16 therefore leads to the next one at 20.
            i += 2 + len;
        }
    }
    return false;
}

// Frame rectangles of a sheet: name -> (x, y, w, h), plus the page file name.
struct Sheet {
    std::string texture;
    std::map<std::string, engine::SpriteSheetFrame> frames;
};

// Read with the engine's own sheet reader, so a sheet the game could not load fails here too.
Sheet readSheet(const fs::path& plist) {
    Sheet s;
    std::string error;
    std::optional<engine::SpriteSheetData> data = engine::parseSpriteSheet(slurp(plist), &error);
    EXPECT_TRUE(data.has_value()) << plist << ": " << error;
    if (!data) return s;
    // A sheet that names no texture falls back to its own stem: "ui.plist" gives "ui.png".
    s.texture = data->texture.empty() ? plist.stem().string() + ".png" : data->texture;
    for (auto& f : data->frames) s.frames[f.name] = f;
    return s;
}

// Keeps the trailing slash so a file name can be appended directly: "a/b.png" gives "a/", and a
// bare name gives "".
std::string folderOf(const std::string& path) {
    auto slash = path.rfind('/');
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

// A file-name pattern from the game's sources ("storydialogue/%d/%d.png") as a regex.
std::regex patternRegex(const std::string& literal) {
    std::string r;
    for (size_t i = 0; i < literal.size(); ++i) {
        char c = literal[i];
        if (c == '%' && i + 1 < literal.size()) {
            // Skips width and precision digits, so "%02d" is treated like "%d". Any other
            // conversion falls through and its '%' is matched literally.
            size_t j = i + 1;
            while (j < literal.size() && (std::isdigit(static_cast<unsigned char>(literal[j])) || literal[j] == '.')) ++j;
            if (j < literal.size() && (literal[j] == 'd' || literal[j] == 'i')) { r += "[0-9]+"; i = j; continue; }
            if (j < literal.size() && literal[j] == 's') { r += ".*"; i = j; continue; }
        }
        // Escaping makes the dot in ".png" match only a dot: "%d/%d.png" becomes
        // "[0-9]+/[0-9]+\.png".
        if (std::string("\\^$.|?*+()[]{}").find(c) != std::string::npos) r += '\\';
        r += c;
    }
    return std::regex(r);
}

}  // namespace

TEST(AssetFolder, HoldsEveryListedNameAtItsManifestSize) {
    ASSERT_FALSE(manifest().empty()) << "no manifest at " << (kAssets / "manifest.txt") << ": build the assets target";
    std::vector<std::string> names = lines(kLists / "names.txt");
    // Guards against a missing or cut-off list, which would let the loop below pass with little or
    // nothing checked.
    ASSERT_GT(names.size(), 500u);
    for (const auto& n : names) EXPECT_TRUE(manifest().count(n)) << n << " is listed but not generated";
    for (const auto& [path, e] : manifest()) {
        ASSERT_TRUE(fs::exists(kAssets / path)) << path << " is in the manifest but not on disk";
        if (e.w == 0 && e.h == 0) continue;
        int w = 0, h = 0;
        ASSERT_TRUE(pictureSize(kAssets / path, w, h)) << path << " is not a readable PNG or JPEG";
        EXPECT_EQ(w, e.w) << path;
        EXPECT_EQ(h, e.h) << path;
        // Compares two truths, so it fails both for a .jpg without JPEG's opening bytes and for
        // another extension that has them.
        EXPECT_EQ(path.substr(path.size() - 4) == ".jpg", slurp(kAssets / path).compare(0, 2, "\xFF\xD8") == 0)
            << path << ": the extension and the format disagree";
    }
}

TEST(AssetFolder, SheetsCarryTheNamedFramesInsideTheirPages) {
    std::map<std::string, Sheet> sheets;
    for (const auto& l : lines(kLists / "frames.txt")) {
        auto tab = l.find('\t');
        ASSERT_NE(tab, std::string::npos) << l;
        std::string sheet = l.substr(0, tab), frame = l.substr(tab + 1);
        // Each sheet is parsed once, however many of its frames are listed.
        if (!sheets.count(sheet)) sheets[sheet] = readSheet(kAssets / sheet);
        const Sheet& s = sheets[sheet];
        ASSERT_TRUE(s.frames.count(frame)) << sheet << " lacks the frame " << frame;
        // The texture name is relative to the sheet's folder, while manifest keys start at the
        // asset root.
        std::string page = folderOf(sheet) + s.texture;
        ASSERT_TRUE(manifest().count(page)) << sheet << " names a page that is not generated: " << page;
        const Entry& pe = manifest().at(page);
        EXPECT_EQ(engine::checkSheetFrame(s.frames.at(frame), pe.w, pe.h), "") << sheet << " " << frame;
    }
}

TEST(AssetFolder, FontsAndParticlesNameFilesThatExist) {
    for (const auto& [path, e] : manifest()) {
        std::string text;
        std::smatch m;
        if (path.size() > 4 && path.substr(path.size() - 4) == ".fnt") {
            text = slurp(kAssets / path);
            ASSERT_TRUE(std::regex_search(text, m, std::regex("page id=0 file=\"([^\"]+)\""))) << path;
            EXPECT_TRUE(manifest().count(folderOf(path) + std::string(m[1]))) << path << " page " << m[1];
            // the score labels need every digit
            for (char d = '0'; d <= '9'; ++d)
                EXPECT_NE(text.find("char id=" + std::to_string(int(d)) + " "), std::string::npos) << path << " lacks " << d;
        } else if (path.size() > 6 && path.substr(path.size() - 6) == ".plist") {
            text = slurp(kAssets / path);
            EXPECT_EQ(text.rfind("<?xml", 0), 0u) << path;
            // A plist without this key passes with only its XML opening checked.
            if (std::regex_search(text, m, std::regex("<key>textureFileName</key>\\s*<string>([^<]*)</string>"))) {
                EXPECT_TRUE(manifest().count(folderOf(path) + std::string(m[1]))) << path << " texture " << m[1];
            }
        }
    }
}

TEST(AssetFolder, GameSourcesAskOnlyForGeneratedFiles) {
    if (!fs::exists(kGame)) GTEST_SKIP() << "no game sources yet";
    std::set<std::string> frameNames;
    // Sources may ask for a frame by its bare name, so the sheet column is dropped.
    for (const auto& l : lines(kLists / "frames.txt")) frameNames.insert(l.substr(l.find('\t') + 1));
    // Matches a quoted literal on one line that ends in an asset extension, stepping over escaped
    // characters. Group 1 leaves out the quotes.
    std::regex literal("\"((?:[^\"\\\\\\n]|\\\\.)*\\.(?:png|jpg|plist|fnt))\"");
    int checked = 0;
    for (const auto& f : fs::recursive_directory_iterator(kGame)) {
        if (!f.is_regular_file()) continue;
        std::string ext = f.path().extension().string();
        if (ext != ".cpp" && ext != ".h") continue;
        std::string text = slurp(f.path());
        for (auto it = std::sregex_iterator(text.begin(), text.end(), literal); it != std::sregex_iterator(); ++it) {
            std::string name = (*it)[1];
            if (name.rfind("/sdcard/", 0) == 0) continue;  // the photo the game writes itself
            // A literal starting with '/', '.' or '_' is the tail of a name built by
            // concatenation ("storydialogue/" + n + ".png", "sticker_" + n + "_small.png"): some file must
            // end with it.
            ++checked;
            // Exact names are settled here, before the slower scan over patterns and tails.
            if (manifest().count(name) || frameNames.count(name)) continue;
            bool found = false;
            std::regex re = patternRegex(name);
            for (const auto& [path, e] : manifest())
                if (std::regex_match(path, re) || ((name[0] == '/' || name[0] == '.' || name[0] == '_') && path.size() > name.size() &&
                                                   path.compare(path.size() - name.size(), name.size(), name) == 0)) {
                    found = true;
                    break;
                }
            // Frame names are tried against the whole pattern only; the tail rule applies to
            // manifest paths alone.
            for (const auto& fr : frameNames)
                if (!found && std::regex_match(fr, re)) found = true;
            EXPECT_TRUE(found) << f.path().lexically_relative(kGame).string() << " asks for \"" << name
                               << "\", which the asset generator does not make";
        }
    }
    // Puts the number of literals checked in the test report; it has no effect on the result.
    RecordProperty("literals", checked);
}
