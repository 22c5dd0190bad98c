// The front end's panels, tiled background and window frames drawn from the pack's own
// pictures over a recorded draw library: which pictures each draws, where, at what depth and
// alpha, that pieces meet without gaps or overlaps, and that each panel piece samples the part
// of its picture that may be stretched the way it is.
#include <algorithm>
#include <cmath>

#include "menu_panels.h"
#include "menu_pictures.h"
#include "src/framework/picture_fixture.h"

namespace {

using namespace picture_test;

// A drawn quad as it reached the draw library.
struct Quad {
    u32 picture;
    f32 left, top, right, bottom;
    f32 z;
    u32 alpha;
    f32 u_left, u_right, v_top, v_bottom;   // texture coordinates at the quad's sides
};

struct MenuPanels : Pictures {
    void SetUp() override {
        Pictures::SetUp();
        layout_register_clear();
        open();
        load(picture_group_system);
        forget_draws();
    }
    void TearDown() override {
        layout_register_clear();
        Pictures::TearDown();
    }
    static std::vector<Quad> quads() {
        const std::vector<Drawn> d = drawn();
        std::vector<Quad> out;
        for (u32 i = 0; i < d.size(); ++i) {
            render_screen_vertex v[4];
            std::memcpy(v, rr::g.primitives[i].data(), sizeof v);
            // Vertex 2 is the top-left corner, 1 the bottom-right (render_sprite_quad).
            out.push_back({ d[i].picture, v[2].x, v[2].y, v[1].x, v[1].y, v[0].z, v[0].colour >> 24, v[2].u, v[1].u,
                            v[2].v, v[1].v });
        }
        return out;
    }
};

f32 area(const Quad& q) { return (q.right - q.left) * (q.bottom - q.top); }
bool overlap(const Quad& a, const Quad& b) {
    return std::min(a.right, b.right) > std::max(a.left, b.left) && std::min(a.bottom, b.bottom) > std::max(a.top, b.top);
}

// The quads lie inside the box, none overlaps another, and together they cover the box less
// the hole (which may be empty): no gap, no overlap.
void expect_tiles(const std::vector<Quad>& q, f32 l, f32 t, f32 r, f32 b, f32 hole_area, const std::string& what) {
    f32 sum = 0.0f;
    for (u32 i = 0; i < q.size(); ++i) {
        EXPECT_GE(q[i].left, l) << what << " piece " << i;
        EXPECT_GE(q[i].top, t) << what << " piece " << i;
        EXPECT_LE(q[i].right, r) << what << " piece " << i;
        EXPECT_LE(q[i].bottom, b) << what << " piece " << i;
        EXPECT_GE(q[i].right, q[i].left) << what << " piece " << i << " is not mirrored";
        EXPECT_GE(q[i].bottom, q[i].top) << what << " piece " << i << " is not mirrored";
        sum += area(q[i]);
        for (u32 j = 0; j < i; ++j) EXPECT_FALSE(overlap(q[i], q[j])) << what << " pieces " << j << " and " << i;
    }
    EXPECT_NEAR(sum, (r - l) * (b - t) - hole_area, 0.01f) << what;
}

// The bounding box of some quads.
Quad box(const std::vector<Quad>& q) {
    Quad out = q.front();
    for (const Quad& x : q) {
        out.left = std::min(out.left, x.left), out.top = std::min(out.top, x.top);
        out.right = std::max(out.right, x.right), out.bottom = std::max(out.bottom, x.bottom);
    }
    return out;
}

TEST_F(MenuPanels, EachPanelTilesItsWindowWithItsPicturesAtDepthZero) {
    struct Case {
        u32 panel;
        u32 first_picture;
        u32 second_picture;   // 0: one layer
    };
    const Case cases[] = {
        { 0, picture_menu_panel, 0 }, { 1, picture_menu_panel, 0 }, { 2, picture_menu_panel, 0 },
        { 3, picture_menu_panel, 0 }, { 4, picture_menu_panel_band, 0 }, { 5, picture_menu_panel, 0 },
        { 6, picture_menu_panel, picture_menu_panel_band },
    };
    // Quads are read back in the order the queue draws them (by depth), so layers are told
    // apart by their picture.
    const auto of_picture = [](const std::vector<Quad>& q, u32 picture) {
        std::vector<Quad> out;
        for (const Quad& x : q)
            if (x.picture == picture) out.push_back(x);
        std::sort(out.begin(), out.end(), [](const Quad& a, const Quad& b) { return a.top != b.top ? a.top < b.top : a.left < b.left; });
        return out;
    };
    std::vector<Quad> panel1;
    for (const Case& c : cases) {
        forget_draws();
        menu_draw_panel(c.panel, 1.0f);
        const std::vector<Quad> q = quads();
        const std::string what = "panel " + std::to_string(c.panel);
        ASSERT_EQ(q.size(), c.second_picture ? 18u : 9u) << what;
        for (u32 i = 0; i < q.size(); ++i) {
            EXPECT_NEAR(q[i].z, 0.0f, 1e-5f) << what << " piece " << i << ": the panel at depth 0";
            EXPECT_EQ(q[i].alpha, 255u) << what;
        }
        const std::vector<Quad> base = of_picture(q, c.first_picture);
        ASSERT_EQ(base.size(), 9u) << what;
        const Quad b = box(base);
        EXPECT_TRUE(b.left >= 0 && b.top >= 0 && b.right <= 640 && b.bottom <= 480) << what << " on the screen";
        expect_tiles(base, b.left, b.top, b.right, b.bottom, 0.0f, what);
        if (c.panel == 1) panel1 = base;
        if (c.second_picture) {
            // Panel 6: panel 1 under a band that lies on panel 1's middle piece, so that no
            // edge of the panel, a little nearer than the middle, crosses it.
            ASSERT_EQ(base.size(), panel1.size());
            for (u32 i = 0; i < base.size(); ++i)
                EXPECT_TRUE(base[i].left == panel1[i].left && base[i].top == panel1[i].top &&
                            base[i].right == panel1[i].right && base[i].bottom == panel1[i].bottom) << "piece " << i;
            const std::vector<Quad> band = of_picture(q, c.second_picture);
            ASSERT_EQ(band.size(), 9u);
            const Quad bb = box(band);
            const Quad middle = *std::max_element(base.begin(), base.end(), [](const Quad& x, const Quad& y) { return area(x) < area(y); });
            EXPECT_TRUE(bb.left >= middle.left && bb.top >= middle.top && bb.right <= middle.right && bb.bottom <= middle.bottom)
                << "panel 6's band lies on its panel's middle";
            expect_tiles(band, bb.left, bb.top, bb.right, bb.bottom, 0.0f, "panel 6's band");
        }
    }
    forget_draws();
    menu_draw_panel(menu_panel_count, 1.0f);
    menu_draw_panel(~0u, 1.0f);
    EXPECT_TRUE(quads().empty()) << "panel numbers past 6 draw nothing";
}

TEST_F(MenuPanels, PanelSixAtHalfAlphaDrawsBothLayersAtHalfAlpha) {
    menu_draw_panel(6, 0.5f);
    const std::vector<Quad> q = quads();
    ASSERT_EQ(q.size(), 18u);
    for (const Quad& x : q) EXPECT_EQ(x.alpha, 127u) << x.picture;
    EXPECT_EQ(std::count_if(q.begin(), q.end(), [](const Quad& x) { return x.picture == picture_menu_panel_band; }), 9);
}

// Each panel piece samples texels that stay the same along the direction it is stretched, so
// no panel size smears a border into the middle, and its corners are drawn texel for texel.
// A piece at the top of its window samples the top of its picture: the picture stands upright.
TEST_F(MenuPanels, PiecesSampleWhatTheirStretchKeepsIntact) {
    for (u32 picture : { u32(picture_menu_panel), u32(picture_menu_panel_band) }) {
        const picture_def def = { u16(picture), menu_panel_picture_width, menu_panel_picture_height, 0 };
        const wqcontent::PictureCanvas art = wqcontent::drawPicture(def);
        forget_draws();
        menu_draw_panel(picture == picture_menu_panel ? 0 : 4, 1.0f);
        const std::vector<Quad> q = quads();
        ASSERT_EQ(q.size(), 9u);
        const Quad b = box(q);
        for (const Quad& p : q) {
            // Texture v runs from the picture's bottom row (the rows are stored bottom up).
            const int cx0 = int(std::lround(std::min(p.u_left, p.u_right) * menu_panel_picture_width));
            const int cx1 = int(std::lround(std::max(p.u_left, p.u_right) * menu_panel_picture_width));
            const int row_top = int(std::lround((1.0f - p.v_top) * menu_panel_picture_height));
            const int row_bottom = int(std::lround((1.0f - p.v_bottom) * menu_panel_picture_height));
            ASSERT_LT(row_top, row_bottom) << picture << ": the quad's top shows the upper rows";
            ASSERT_LT(cx0, cx1);
            const bool at_top = p.top == b.top, at_left = p.left == b.left;
            if (at_top) {
                EXPECT_EQ(row_top, 0) << picture << " piece at " << p.left << "," << p.top;
            }
            if (at_left) {
                EXPECT_EQ(cx0, 0) << picture << " piece at " << p.left << "," << p.top;
            }
            const f32 w = p.right - p.left, h = p.bottom - p.top;
            const bool stretch_x = w != f32(cx1 - cx0), stretch_y = h != f32(row_bottom - row_top);
            for (int y = row_top; y < row_bottom; ++y) {
                for (int x = cx0; x < cx1; ++x) {
                    if (stretch_x) {
                        ASSERT_EQ(art.at(x, y), art.at(cx0, y)) << picture << " texel " << x << "," << y;
                    }
                    if (stretch_y) {
                        ASSERT_EQ(art.at(x, y), art.at(x, row_top)) << picture << " texel " << x << "," << y;
                    }
                }
            }
            if (!stretch_x && !stretch_y) {
                EXPECT_EQ(w, f32(menu_panel_corner)) << "a corner, texel for texel";
            }
        }
    }
}

TEST_F(MenuPanels, TheTiledBackgroundCoversTheScreenRowByRowBehindEverything) {
    menu_draw_tiled_background();
    const std::vector<Quad> q = quads();
    ASSERT_EQ(q.size(), menu_tile_count);
    for (u32 k = 0; k < q.size(); ++k) {
        EXPECT_EQ(q[k].picture, picture_menu_tile0 + k);
        EXPECT_EQ(q[k].left, f32(k % 5 * 128)) << k;
        EXPECT_EQ(q[k].top, f32(k / 5 * 128)) << k;
        EXPECT_EQ(q[k].right - q[k].left, 128.0f);
        EXPECT_EQ(q[k].bottom - q[k].top, 128.0f);
        EXPECT_FLOAT_EQ(q[k].z, render_sprite_z(200.0f));
        EXPECT_EQ(q[k].alpha, 255u);
    }
}

// The frame: eight pieces in their order, around (x0, y0)..(x1 + 8, y1 + 8) with the inside
// clear; odd and fractional sizes still meet exactly; a rectangle smaller than its corners
// gets edges of no length, never mirrored ones.
TEST_F(MenuPanels, FramesOfAnySizeMeetWithoutGapsOrOverlaps) {
    const u32 order[8] = { picture_frame_top_left, picture_frame_top, picture_frame_top_right, picture_frame_right,
                           picture_frame_bottom_right, picture_frame_bottom, picture_frame_bottom_left, picture_frame_left };
    const menu_frame_rect rects[] = {
        { 100, 60, 300, 200 }, { 13, 21, 50, 44 }, { 7.5f, 3.25f, 88.75f, 39.5f }, { 40, 40, 48, 48 },
    };
    for (const menu_frame_rect& r : rects) {
        forget_draws();
        menu_draw_frame(r);
        const std::vector<Quad> q = quads();
        const std::string what = "frame " + std::to_string(r.x0) + "," + std::to_string(r.y0) + " " +
                                 std::to_string(r.x1) + "," + std::to_string(r.y1);
        ASSERT_EQ(q.size(), 8u) << what;
        for (u32 i = 0; i < 8; ++i) {
            EXPECT_EQ(q[i].picture, order[i]) << what;
            EXPECT_FLOAT_EQ(q[i].z, render_sprite_z(200.0f)) << what;
        }
        EXPECT_EQ(q[0].left, r.x0);
        EXPECT_EQ(q[0].top, r.y0);
        const f32 hole = (r.x1 - r.x0 - 8) * (r.y1 - r.y0 - 8);
        expect_tiles(q, r.x0, r.y0, r.x1 + 8, r.y1 + 8, hole, what);
    }
    // Narrower and lower than a corner: the corners overlap, but no edge runs backwards.
    forget_draws();
    menu_draw_frame({ 40, 40, 44, 43 });
    const std::vector<Quad> small = quads();
    ASSERT_EQ(small.size(), 8u);
    for (u32 i : { 1u, 5u }) {   // top and bottom
        EXPECT_EQ(small[i].right - small[i].left, 0.0f) << "edge " << i;
        EXPECT_EQ(small[i].bottom - small[i].top, 8.0f) << "edge " << i;
    }
    for (u32 i : { 3u, 7u }) {   // right and left
        EXPECT_EQ(small[i].right - small[i].left, 8.0f) << "edge " << i;
        EXPECT_EQ(small[i].bottom - small[i].top, 0.0f) << "edge " << i;
    }
}

TEST_F(MenuPanels, ARectangleWithBottomZeroIsOneBarWithoutCorners) {
    const menu_frame_rect bars[] = { { 32, 100, 232, 0 }, { 32, 100, 20, 0 } };
    const f32 widths[] = { 200.0f, 0.0f };
    for (u32 k = 0; k < 2; ++k) {
        forget_draws();
        menu_draw_frame(bars[k]);
        const std::vector<Quad> q = quads();
        ASSERT_EQ(q.size(), 1u);
        EXPECT_EQ(q[0].picture, picture_frame_top);
        EXPECT_EQ(q[0].left, 32.0f);
        EXPECT_EQ(q[0].top, 100.0f);
        EXPECT_EQ(q[0].right - q[0].left, widths[k]) << "a bar ending before it starts has no length";
        EXPECT_EQ(q[0].bottom - q[0].top, 8.0f);
    }
}

}  // namespace
