// The table of every generated file: each entry names its path, its size and
// the function that draws it. The tables live in the assets_*.cpp files.
#pragma once

#include "gfx.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace gen {

using Drawer = std::function<void(Pic&)>;

enum class Kind { Png, Jpg, Sheet, Particle, Font };

struct Frame {
    std::string name;
    int w = 0, h = 0;
    Drawer draw;
};

// One value of a particle definition: key, plist type ("real", "integer", "string") and text.
struct PlistValue {
    std::string key, type, value;
};

struct FontStyle {
    double size = 48;
    Rgba top, bottom, outline;
    double outlineWidth = 4;
    std::string chars;
};

struct Asset {
    std::string path;
    Kind kind = Kind::Png;
    int w = 0, h = 0;            // picture size; for particles the texture size
    Drawer draw;                 // pictures and particle textures
    std::vector<Frame> frames;   // sprite sheets
    std::vector<PlistValue> values;  // particle definitions
    std::string texture;         // particle texture file name (next to the plist), when own
    FontStyle font;
};

class Registry {
public:
    void png(const std::string& path, int w, int h, Drawer d);
    void jpg(const std::string& path, int w, int h, Drawer d);
    void sheet(const std::string& path, std::vector<Frame> frames);
    // A particle definition; when texW > 0 a texture PNG named after the plist is written too.
    void particle(const std::string& path, std::vector<PlistValue> values, int texW, int texH, Drawer tex);
    void font(const std::string& path, FontStyle style);

    const std::vector<Asset>& all() const { return assets_; }

private:
    std::vector<Asset> assets_;
};

// Filled by the asset tables.
void registerFrontEnd(Registry& r);
void registerPatients(Registry& r);
void registerCleaning(Registry& r);
void registerCare(Registry& r);
void registerBath(Registry& r);
void registerDressup(Registry& r);
void registerMiniGames(Registry& r);

// Particle textures and a ready-made burst, shared by the tables.
void starTexture(Pic& p);
void dotTexture(Pic& p);
std::vector<PlistValue> burstParticle(double lifespan, double speed, double size, double endSize, int count);

// Helpers for particle values.
PlistValue real(const std::string& key, double v);
PlistValue integer(const std::string& key, int v);
PlistValue str(const std::string& key, const std::string& v);

}  // namespace gen
