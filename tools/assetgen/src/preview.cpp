/*
 * Renders the registry's art for viewing, in two forms. Contact sheets put pictures and sheet
 * frames on a grid of labelled tiles; scenes draw trees of nodes onto a 640 by 960 canvas.
 * writeContactSheets gathers the tiles first and passes them to writePages, then builds a Library
 * over the registry and runs writeScene for the chosen scenes. The Library renders pictures on
 * first use and caches them, so scenes can share them. Scene drawing works with y pointing up,
 * while the tile pages use cairo's own y-down space.
 */
#include "preview.h"

#include "scenes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>

namespace gen {

namespace {

// pic is null for fonts and for entries without a drawing; such a tile shows its label on the
// empty checkerboard.
struct Tile {
    std::string label;
    std::shared_ptr<Pic> pic;
};

// Returns null when there is nothing to draw, as for a particle without a texture.
std::shared_ptr<Pic> render(const Asset& a) {
    if (!a.draw || a.w <= 0) return nullptr;
    auto p = std::make_shared<Pic>(a.w, a.h);
    a.draw(*p);
    cairo_surface_flush(p->surface());
    return p;
}

// Looks pictures up by path (and sheet frames by "sheet.plist#frame").
class Library {
public:
    // Keeps pointers into the registry's entries, so the registry must outlive the Library and
    // stay unchanged meanwhile. Fonts and particles are not indexed.
    explicit Library(const Registry& reg) {
        for (const auto& a : reg.all()) {
            if (a.kind == Kind::Sheet) {
                for (const auto& f : a.frames) frames_[a.path + "#" + f.name] = &f;
            } else if (a.kind == Kind::Png || a.kind == Kind::Jpg) {
                assets_[a.path] = &a;
            }
        }
    }
    std::shared_ptr<Pic> get(const std::string& path) {
        auto c = cache_.find(path);
        if (c != cache_.end()) return c->second;
        std::shared_ptr<Pic> p;
        if (auto it = assets_.find(path); it != assets_.end()) {
            p = render(*it->second);
        } else if (auto fr = frames_.find(path); fr != frames_.end()) {
            p = std::make_shared<Pic>(fr->second->w, fr->second->h);
            fr->second->draw(*p);
            cairo_surface_flush(p->surface());
        } else {
            std::fprintf(stderr, "preview: no picture %s\n", path.c_str());
        }
        // A failed lookup is cached as null too, so the message for a missing path appears once,
        // however many nodes use it.
        cache_[path] = p;
        return p;
    }

private:
    std::map<std::string, const Asset*> assets_;
    std::map<std::string, const Frame*> frames_;
    std::map<std::string, std::shared_ptr<Pic>> cache_;
};

// The last translate and scale turn the y-down surface upright in the y-up space: its row 0 ends
// up at height h. The optional flips come before that and mirror within the picture's own box, so
// its place does not change.
void drawSurfaceYUp(cairo_t* cr, cairo_surface_t* s, int w, int h, bool flipX, bool flipY, double opacity) {
    cairo_save(cr);
    if (flipX) { cairo_translate(cr, w, 0); cairo_scale(cr, -1, 1); }
    if (flipY) { cairo_translate(cr, 0, h); cairo_scale(cr, 1, -1); }
    cairo_translate(cr, 0, h);
    cairo_scale(cr, 1, -1);
    cairo_set_source_surface(cr, s, 0, 0);
    cairo_paint_with_alpha(cr, opacity);
    cairo_restore(cr);
}

// Moves to the node's point, rotates, scales, and only then shifts by the anchor, so turning and
// scaling pivot on the anchor. A picture 100 wide with ax 0.5 starts 50 left of x. Kids are drawn
// after the shift, so their coordinates count from the parent picture's lower left corner. Without
// a picture the size is 0, and the kids still draw.
void drawNode(cairo_t* cr, Library& lib, const Node& n) {
    auto pic = n.pic.empty() ? nullptr : lib.get(n.pic);
    double w = pic ? pic->w() : 0, h = pic ? pic->h() : 0;
    cairo_save(cr);
    cairo_translate(cr, n.x, n.y);
    // In a y-up space a positive cairo angle turns counter-clockwise, hence the minus.
    cairo_rotate(cr, -n.rot * M_PI / 180.0);  // engine rotations turn clockwise
    cairo_scale(cr, n.sx, n.sy);
    cairo_translate(cr, -n.ax * w, -n.ay * h);
    std::vector<const Node*> kids;
    for (const auto& k : n.kids) kids.push_back(&k);
    // A stable sort keeps nodes of equal z in the order they were added, which the scenes rely on.
    std::stable_sort(kids.begin(), kids.end(), [](const Node* a, const Node* b) { return a->z < b->z; });
    for (const Node* k : kids)
        if (k->z < 0) drawNode(cr, lib, *k);
    // Kids below z 0 are already painted and lie behind this picture. visible, the flips and
    // opacity apply to this picture alone; the kids ignore them.
    if (pic && n.visible) drawSurfaceYUp(cr, pic->surface(), pic->w(), pic->h(), n.flipX, n.flipY, n.opacity);
    for (const Node* k : kids)
        if (k->z >= 0) drawNode(cr, lib, *k);
    cairo_restore(cr);
}

void writeScene(Library& lib, const PreviewScene& s, const std::string& file) {
    cairo_surface_t* surf = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 640, 960);
    cairo_t* cr = cairo_create(surf);
    cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
    cairo_paint(cr);
    // Moves the origin to the lower left corner and turns y upwards, so y 960 is the top edge.
    cairo_translate(cr, 0, 960);
    cairo_scale(cr, 1, -1);
    std::vector<const Node*> top;
    for (const auto& n : s.nodes) top.push_back(&n);
    std::stable_sort(top.begin(), top.end(), [](const Node* a, const Node* b) { return a->z < b->z; });
    for (const Node* n : top) drawNode(cr, lib, *n);
    cairo_destroy(cr);
    cairo_surface_write_to_png(surf, file.c_str());
    cairo_surface_destroy(surf);
}

// Fills pages of 42 tiles: 43 tiles make sheet_01.png and a sheet_02.png with a single tile. No
// tiles, no pages.
void writePages(std::vector<Tile>& tiles, const std::string& outDir) {
    const int cols = 6, rows = 7, tw = 200, th = 200, img = 170;
    const int per = cols * rows;
    for (size_t first = 0, page = 1; first < tiles.size(); first += per, ++page) {
        cairo_surface_t* surf = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, cols * tw, rows * th);
        cairo_t* cr = cairo_create(surf);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        for (size_t i = first; i < std::min(tiles.size(), first + per); ++i) {
            int c = static_cast<int>((i - first) % cols), r = static_cast<int>((i - first) / cols);
            double x0 = c * tw, y0 = r * th;
            // checkerboard so transparency shows
            for (int yy = 0; yy < img; yy += 10)
                for (int xx = 0; xx < img + 20; xx += 10) {
                    bool dark = ((xx + yy) / 10) % 2;
                    cairo_set_source_rgb(cr, dark ? 0.82 : 0.93, dark ? 0.82 : 0.93, dark ? 0.86 : 0.96);
                    cairo_rectangle(cr, x0 + 5 + xx, y0 + 3 + yy, 10, 10);
                    cairo_fill(cr);
                }
            const Tile& t = tiles[i];
            if (t.pic) {
                // Shrinks to fit 190 by 170 but does not enlarge. A 640x960 picture gets
                // min(190/640, 170/960), about 0.177.
                double s = std::min(1.0, std::min((tw - 10.0) / t.pic->w(), double(img) / t.pic->h()));
                cairo_save(cr);
                cairo_translate(cr, x0 + 5 + (tw - 10 - t.pic->w() * s) / 2, y0 + 3 + (img - t.pic->h() * s) / 2);
                cairo_scale(cr, s, s);
                cairo_set_source_surface(cr, t.pic->surface(), 0, 0);
                cairo_paint(cr);
                cairo_restore(cr);
            }
            cairo_set_source_rgb(cr, 0, 0, 0);
            cairo_select_font_face(cr, "sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
            cairo_set_font_size(cr, 10);
            std::string l = t.label;
            // Keeps the end of a long path, where the file name is; three dots and 37 characters
            // make 40.
            if (l.size() > 40) l = "..." + l.substr(l.size() - 37);
            cairo_move_to(cr, x0 + 4, y0 + th - 14);
            cairo_show_text(cr, l.c_str());
            if (t.pic) {
                char sz[40];
                std::snprintf(sz, sizeof sz, "%d x %d", t.pic->w(), t.pic->h());
                cairo_move_to(cr, x0 + 4, y0 + th - 3);
                cairo_show_text(cr, sz);
            }
        }
        cairo_destroy(cr);
        char name[64];
        std::snprintf(name, sizeof name, "/sheet_%02zu.png", page);
        cairo_surface_write_to_png(surf, (outDir + name).c_str());
        cairo_surface_destroy(surf);
    }
}

}  // namespace

int writeContactSheets(const Registry& reg, const std::string& outDir, const std::string& filter) {
    std::filesystem::create_directories(outDir);
    std::vector<Tile> tiles;
    for (const auto& a : reg.all()) {
        if (!filter.empty() && a.path.find(filter) == std::string::npos) continue;
        if (a.kind == Kind::Sheet) {
            for (const auto& f : a.frames) {
                auto p = std::make_shared<Pic>(f.w, f.h);
                f.draw(*p);
                cairo_surface_flush(p->surface());
                tiles.push_back({a.path + " # " + f.name, p});
            }
        } else if (a.kind == Kind::Font) {
            tiles.push_back({a.path, nullptr});
        } else {
            tiles.push_back({a.path, render(a)});
        }
    }
    writePages(tiles, outDir);
    // Built over the whole registry rather than the filtered tiles, since a scene needs pictures
    // whose paths may not match the filter.
    Library lib(reg);
    for (const auto& s : previewScenes()) {
        // Scenes are matched by name, not by the pictures in them; the word "scenes" selects them
        // all.
        if (!filter.empty() && s.name.find(filter) == std::string::npos && filter != "scenes") continue;
        writeScene(lib, s, outDir + "/scene_" + s.name + ".png");
    }
    std::printf("contact sheets: %zu tiles in %s\n", tiles.size(), outDir.c_str());
    return 0;
}

}  // namespace gen
