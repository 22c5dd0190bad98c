// Where a frame's sprites put ink on the screen: each sprite the headless run recorded
// (sprite_draw_params: picture, x, y, depth, scale x, scale y, colour, alpha, blend, flags) is
// placed as the renderer places its quad (anchor bits 0..3, mirror bit 0x10) and its picture
// is drawn as the data pack draws it, with the build machine's font; the rectangle round its
// opaque texels is the sprite's ink. Tests of screens that must not cover each other compare
// these rectangles; a piece drawn from part of its picture (sprite_draw_uv, the panels) counts
// as its whole quad. Link Freetype (cmake/native_build.cmake's font tests).
#pragma once

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "../../../tools/content/font_content.h"
#include "../../../tools/content/picture_pack.h"
#include "picture_content.h"

namespace screen_ink {

struct Rect {
    f32 x0 = 0, y0 = 0, x1 = 0, y1 = 0;   // [x0, x1) x [y0, y1); empty when x0 >= x1
    bool empty() const { return x0 >= x1 || y0 >= y1; }
    f32 centre_x() const { return (x0 + x1) / 2; }
    f32 centre_y() const { return (y0 + y1) / 2; }
};
inline bool meet(const Rect& a, const Rect& b) {
    return !a.empty() && !b.empty() && a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}
inline std::string text(const Rect& r) {
    char s[96];
    std::snprintf(s, sizeof s, "[%.0f,%.0f]-[%.0f,%.0f]", r.x0, r.y0, r.x1, r.y1);
    return s;
}

inline const std::vector<std::uint8_t>& font() {
    static const wqcontent::FontBuild build = wqcontent::buildFontFile();
    return build.bytes;
}

inline const picture_def* def_of(u32 id) {
    for (const picture_group_def& g : picture_groups_defined)
        for (u32 k = 0; k < g.count; ++k)
            if (g.pictures[k].id == id) return &g.pictures[k];
    return nullptr;
}

// A picture's opaque texels as a rectangle in its own pixels (empty when none), drawn once.
struct Art {
    s32 width = 0, height = 0;
    s32 x0 = 0, y0 = 0, x1 = 0, y1 = 0;   // [x0, x1) x [y0, y1)
};
inline const Art& art_of(u32 id) {
    static std::map<u32, Art> drawn;
    auto found = drawn.find(id);
    if (found != drawn.end()) return found->second;
    Art a;
    if (const picture_def* d = def_of(id)) {
        const wqcontent::PictureCanvas c = wqcontent::drawPicture(*d, font().empty() ? nullptr : &font());
        a.width = c.width(), a.height = c.height();
        a.x0 = c.width(), a.y0 = c.height();
        for (s32 y = 0; y < c.height(); ++y)
            for (s32 x = 0; x < c.width(); ++x)
                if (c.at(x, y) & 0x8000) {
                    a.x0 = std::min(a.x0, x), a.x1 = std::max(a.x1, x + 1);
                    a.y0 = std::min(a.y0, y), a.y1 = std::max(a.y1, y + 1);
                }
        if (a.x1 == 0) a.x0 = a.y0 = 0;
    }
    return drawn.emplace(id, a).first->second;
}

// One recorded sprite: its picture and its ink on the screen.
struct Sprite {
    u32 picture = 0;
    f32 depth = 0;
    Rect ink;
};

// The ink of a sprite_draw_params record's arguments.
inline Sprite sprite_of(const std::vector<f64>& args) {
    Sprite s;
    if (args.size() < 10) return s;
    s.picture = u32(args[0]);
    s.depth = f32(args[3]);
    const f32 x = f32(args[1]), y = f32(args[2]), sx = f32(args[4]), sy = f32(args[5]);
    const u32 flags = u32(args[9]);
    const Art& a = art_of(s.picture);
    if (a.x1 <= a.x0) return s;
    u32 ax = flags & 3, ay = (flags >> 2) & 3;
    if ((flags & 0xF) == 0) ax = ay = 1;
    const f32 w = f32(a.width) * sx, h = f32(a.height) * sy;
    const f32 left = x + (1.0f - f32(ax)) * w / 2, top = y + (1.0f - f32(ay)) * h / 2;
    const bool mirror = (flags & 0x10) != 0;
    const f32 ix0 = mirror ? f32(a.width - a.x1) : f32(a.x0), ix1 = mirror ? f32(a.width - a.x0) : f32(a.x1);
    s.ink = { left + ix0 * sx, top + f32(a.y0) * sy, left + ix1 * sx, top + f32(a.y1) * sy };
    return s;
}

// A sprite_draw_uv record (picture, x, y, depth, scale x, scale y, u0, v0, u1, v1, colour,
// alpha, blend, flags): its whole quad, as the pieces of a panel fill theirs.
inline Sprite piece_of(const std::vector<f64>& args) {
    Sprite s;
    if (args.size() < 14) return s;
    s.picture = u32(args[0]);
    s.depth = f32(args[3]);
    const picture_def* d = def_of(s.picture);
    if (!d) return s;
    const u32 flags = u32(args[13]);
    u32 ax = flags & 3, ay = (flags >> 2) & 3;
    if ((flags & 0xF) == 0) ax = ay = 1;
    const f32 w = f32(d->width) * f32(args[4]), h = f32(d->height) * f32(args[5]);
    const f32 left = f32(args[1]) + (1.0f - f32(ax)) * w / 2, top = f32(args[2]) + (1.0f - f32(ay)) * h / 2;
    s.ink = { left, top, left + w, top + h };
    return s;
}

// Every sprite of a frame's recorded calls, in the order drawn.
inline std::vector<Sprite> sprites_of(const std::vector<std::pair<std::string, std::vector<f64>>>& calls) {
    std::vector<Sprite> out;
    for (const auto& c : calls) {
        if (c.first == "sprite_draw_params") out.push_back(sprite_of(c.second));
        if (c.first == "sprite_draw_uv") out.push_back(piece_of(c.second));
    }
    return out;
}

inline std::vector<Rect> inks_of(const std::vector<Sprite>& sprites, u32 picture) {
    std::vector<Rect> out;
    for (const Sprite& s : sprites)
        if (s.picture == picture && !s.ink.empty()) out.push_back(s.ink);
    return out;
}

} // namespace screen_ink
