// The kept frame that a pause draws again: the calls of a drawn frame come back in their order
// with the vertices and matrices they had (not what the caller's buffers hold later), and the
// frame is forgotten whenever drawing it again could name a texture that is gone or would show
// a frame that was never on screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "frame_present.h"
#include "render_queue.h"
#include "render_recorder.h"
#include "render_replay.h"
#include "texture_table.h"

namespace rr = render_recorder;

namespace {

WqBmrChip* chip(u32 n) { return reinterpret_cast<WqBmrChip*>(rr::fake_chips[n]); }

// One textured quad of a later frame.
void draw_quad_with(WqBmrChip* texture) {
    static const render_screen_vertex quad[4] = {};
    render_api().assign_chip_to_stage(0, texture);
    render_api().draw_primitive(5, 3, quad, 4, 0);
}

class RenderReplay : public ::testing::Test {
protected:
    void SetUp() override {
        g_frame_drawn = 1;
        g_skip_flip = 0;
        render_replay_forget();
    }
    void TearDown() override {
        g_frame_drawn = 1;
        g_skip_flip = 0;
        render_replay_forget();
    }
    // A small frame: a state, a matrix, a texture and a screen quad from the caller's buffers.
    void draw_frame(f32* matrix, render_screen_vertex* quad, WqBmrChip* texture) {
        const render_calls& api = render_api();
        api.set_cap_state(6, 1);
        api.get_cap_state(6);   // a query: not part of the frame
        api.load_matrix(matrix);
        api.assign_chip_to_stage(0, texture);
        api.draw_primitive(5, 3, quad, 4, 0);
    }
    void record_frame(WqBmrChip* texture = chip(3)) {
        f32 matrix[16] = { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 7, 8, 9, 1 };
        render_screen_vertex quad[4] = {};
        for (u32 k = 0; k < 4; ++k) quad[k] = { f32(10 * k), 20, 0, 1, 0xFF00FF00u, 0, 0, 1 };
        render_replay_record_begin();
        draw_frame(matrix, quad, texture);
        render_replay_record_end();
    }
};

TEST_F(RenderReplay, PlaysTheFramesCallsBackWithTheirOwnCopies) {
    rr::Install recorder;
    f32 matrix[16] = { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 7, 8, 9, 1 };
    render_screen_vertex quad[4] = {};
    for (u32 k = 0; k < 4; ++k) quad[k] = { f32(10 * k), 20, 0, 1, 0xFF00FF00u, 0, 0, 1 };
    render_replay_record_begin();
    draw_frame(matrix, quad, chip(3));
    render_replay_record_end();
    ASSERT_EQ(render_replay_kept(), 1u);
    const std::vector<std::string> first = rr::g.calls;
    const std::vector<u8> first_vertices = rr::g.primitives.at(0);
    EXPECT_EQ(first, (std::vector<std::string>{ "cap(6,1)", "load_matrix(7,8,9)", "texture(0,C3)", "draw(5,3,4)" }))
        << "recording also makes the calls";

    // The caller's buffers hold the next frame by the time the pause draws this one.
    matrix[12] = -1;
    for (render_screen_vertex& v : quad) v.colour = 0;
    rr::g = rr::State{};
    EXPECT_EQ(render_replay_play(), 1u);
    ASSERT_GE(rr::g.calls.size(), first.size());
    const std::vector<std::string> tail(rr::g.calls.end() - std::ptrdiff_t(first.size()), rr::g.calls.end());
    EXPECT_EQ(tail, first);
    ASSERT_EQ(rr::g.primitives.size(), 1u);
    EXPECT_EQ(rr::g.primitives[0], first_vertices);

    // Played again, the same.
    rr::g = rr::State{};
    EXPECT_EQ(render_replay_play(), 1u);
    EXPECT_EQ(rr::count("draw("), 1u);
}

struct ForgetCase {
    const char* what;
    void (*after)();   // what happens once the frame is kept
    bool kept;
};
const ForgetCase kForgetCases[] = {
    { "nothing happens", [] {}, true },
    { "another texture released", [] { render_replay_forget_chip(chip(9)); }, true },
    { "its texture released", [] { render_replay_forget_chip(chip(3)); }, false },
    { "an image released", [] { render_replay_forget(); }, false },
    { "a frame that is not drawn", [] {
         g_frame_drawn = 0;
         render_replay_record_begin();
         render_api().draw_primitive(5, 3, nullptr, 0, 0);
         render_replay_record_end();
     }, true },
    { "a frame whose flip is skipped", [] {
         render_replay_record_begin();
         frame_skip_flip();
         render_replay_record_end();
     }, false },
    { "a frame that releases its own texture", [] {
         render_replay_record_begin();
         draw_quad_with(chip(4));
         render_api().release_chip(chip(4));
         render_replay_record_end();
     }, false },
    { "a frame that releases a texture it does not draw", [] {
         render_replay_record_begin();
         draw_quad_with(chip(4));
         render_api().release_chip(chip(5));
         render_replay_record_end();
     }, true },
    { "a frame of an unknown vertex kind", [] {
         static const u8 vertices[64] = {};
         render_replay_record_begin();
         render_api().draw_primitive(4, 27, vertices, 1, 0);
         render_replay_record_end();
     }, false },
    { "a frame too large to keep", [] {
         static render_screen_vertex many[3000] = {};
         render_replay_record_begin();
         for (u32 i = 0; i * sizeof many <= render_replay_capacity; ++i) render_api().draw_primitive(4, 3, many, 3000, 0);
         render_replay_record_end();
     }, false },
};

TEST_F(RenderReplay, ForgetsAFrameThatCouldNameAGoneTextureOrWasNeverShown) {
    for (const ForgetCase& c : kForgetCases) {
        rr::Install recorder;
        g_frame_drawn = 1;
        g_skip_flip = 0;
        record_frame();
        ASSERT_EQ(render_replay_kept(), 1u) << c.what;
        c.after();
        g_frame_drawn = 1;
        g_skip_flip = 0;
        rr::g = rr::State{};
        EXPECT_EQ(render_replay_kept(), c.kept ? 1u : 0u) << c.what;
        EXPECT_EQ(render_replay_play(), c.kept ? 1u : 0u) << c.what;
        EXPECT_EQ(rr::count("draw("), c.kept ? 1u : 0u) << c.what << ": nothing is drawn from a forgotten frame";
        render_replay_forget();
    }
}

// The texture table tells the kept frame of the textures it releases.
TEST_F(RenderReplay, ATextureTableReleaseForgetsAFrameThatDrewIt) {
    rr::Install recorder;
    alignas(16) static u8 table[tex_table_block_size(16)];
    ASSERT_EQ(tex_table_init(table, sizeof table, 16), 1u);
    const picture_record record = { 8, 8, 0, 2, 0 };
    static const u8 pixels[128] = {};
    tex_make_picture(0, &record, 1, pixels, sizeof pixels);
    WqBmrChip* made = tex_get_handle(2);
    ASSERT_NE(made, nullptr);
    record_frame(made);
    ASSERT_EQ(render_replay_kept(), 1u);
    tex_release_all();
    EXPECT_EQ(render_replay_kept(), 0u);
}

// The top pass. Draws of one quad each: `panel` inside a stretch, `figure` outside it.
void draw_coloured_quad(WqBmrChip* texture, u32 colour) {
    render_screen_vertex quad[4] = {};
    for (render_screen_vertex& v : quad) v.colour = colour;
    render_api().assign_chip_to_stage(0, texture);
    render_api().draw_primitive(5, 3, quad, 4, 0);
}
void draw_panel() {
    render_top_begin();
    draw_coloured_quad(chip(3), 0xFF0000FFu);
    render_top_end();
}
void draw_figure() { draw_coloured_quad(chip(4), 0xFF00FF00u); }

// The colours of the draws made, in order, and where the first depth clear came among them.
struct drawn_order {
    std::vector<u32> colours;
    s32 clear_before = -1;   // the number of draws made before the first clear(2); -1 none
};
drawn_order order_of_draws() {
    drawn_order out;
    size_t draw = 0;
    for (const std::string& line : rr::g.calls.lines()) {
        if (line == "clear(2)" && out.clear_before < 0) out.clear_before = s32(out.colours.size());
        if (line.rfind("draw(", 0) != 0) continue;
        render_screen_vertex v;
        std::memcpy(&v, rr::g.primitives.at(draw++).data(), sizeof v);
        out.colours.push_back(v.colour);
    }
    return out;
}

constexpr u32 panel_colour = 0xFF0000FFu, figure_colour = 0xFF00FF00u;

TEST_F(RenderReplay, TheTopPassDrawsItsStretchLastOnAClearedDepthBuffer) {
    rr::Install recorder;
    render_set_immediate(0);
    render_top_begin();
    EXPECT_EQ(g_render.immediate, 1) << "everything in the stretch is drawn at once";
    render_set_immediate(0);   // as a panel turns the switch off after itself
    EXPECT_EQ(g_render.immediate, 1);
    draw_coloured_quad(chip(3), panel_colour);
    render_api().set_cap_state(6, 0);
    render_top_end();
    EXPECT_EQ(g_render.immediate, 0) << "the switch as it was";
    EXPECT_TRUE(rr::has("cap(6,0)")) << "a state call is made at once";
    EXPECT_EQ(rr::count("draw("), 0u) << "the draw waits";
    EXPECT_EQ(render_top_held(), 1u);
    draw_figure();
    EXPECT_EQ(render_top_play(), 1u);
    const drawn_order o = order_of_draws();
    EXPECT_EQ(o.colours, (std::vector<u32>{ figure_colour, panel_colour }));
    EXPECT_EQ(o.clear_before, 1) << "the depth cleared after the figure, before the panel";
    // After the clear: the held calls again, in their order (the layer's own calls around them).
    const std::vector<std::string> lines = rr::g.calls.lines();
    std::vector<std::string> held;
    for (auto at = std::find(lines.begin(), lines.end(), "clear(2)"); at != lines.end(); ++at)
        if (*at == "texture(0,C3)" || *at == "cap(6,0)" || at->rfind("draw(", 0) == 0) held.push_back(*at);
    EXPECT_EQ(held, (std::vector<std::string>{ "texture(0,C3)", "draw(5,3,4)", "cap(6,0)" }));
    EXPECT_EQ(render_top_held(), 0u);
    rr::g.calls.clear();
    EXPECT_EQ(render_top_play(), 0u) << "played once";
    EXPECT_EQ(rr::count("clear("), 0u);
}

// A stretch that cannot be held whole is drawn in its place from there on; held draws that a
// texture's release would leave dangling are drawn before it goes; a frame not shown drops them.
struct TopCase {
    const char* what;
    void (*frame)();
    std::vector<u32> colours;   // the draws of the frame, the panel's and the figure's, in order
};
const TopCase kTopCases[] = {
    { "a whole stretch", [] { draw_panel(); draw_figure(); }, { figure_colour, panel_colour } },
    { "a stretch too large to hold",
      [] {
          static render_screen_vertex many[3000] = {};
          render_top_begin();
          draw_coloured_quad(chip(3), panel_colour);
          for (u32 i = 0; i * sizeof many <= render_top_capacity; ++i) render_api().draw_primitive(4, 3, many, 3000, 0);
          render_top_end();
          draw_figure();
      },
      {} },
    { "a draw of an unknown vertex kind",
      [] {
          static const u8 vertices[64] = {};
          render_top_begin();
          draw_coloured_quad(chip(3), panel_colour);
          render_api().draw_primitive(4, 27, vertices, 1, 0);
          render_top_end();
          draw_figure();
      },
      { panel_colour, 0, figure_colour } },
    { "its texture released before the end",
      [] {
          draw_panel();
          render_replay_forget_chip(chip(3));
          draw_figure();
      },
      { panel_colour, figure_colour } },
    { "another texture released", [] { draw_panel(); render_replay_forget_chip(chip(9)); draw_figure(); },
      { figure_colour, panel_colour } },
    { "a frame not shown", [] { draw_panel(); draw_figure(); render_top_drop(); }, { figure_colour } },
    { "a frame not drawn",
      [] {
          g_frame_drawn = 0;
          draw_panel();
          g_frame_drawn = 1;
          draw_figure();
      },
      { panel_colour, figure_colour } },   // the recorder draws what it is asked; the game asks nothing
};

TEST_F(RenderReplay, TheTopPassNeverLosesADrawItWasGiven) {
    for (const TopCase& c : kTopCases) {
        rr::Install recorder;
        render_set_immediate(0);
        c.frame();
        render_top_play();
        drawn_order o = order_of_draws();
        if (c.colours.empty()) {
            // Too large: the panel first, in its place, then the rest, the figure last.
            ASSERT_GE(o.colours.size(), 3u) << c.what;
            EXPECT_EQ(o.colours.front(), panel_colour) << c.what;
            EXPECT_EQ(o.colours.back(), figure_colour) << c.what;
        } else {
            EXPECT_EQ(o.colours, c.colours) << c.what;
        }
        EXPECT_EQ(render_top_held(), 0u) << c.what;
        EXPECT_EQ(render_top_holding(), 0u) << c.what;
        EXPECT_EQ(g_render.immediate, 0) << c.what;
    }
}

// A pause shows the frame again: with its top pass last, as it was shown.
TEST_F(RenderReplay, TheKeptFrameHoldsTheTopPassInItsPlace) {
    rr::Install recorder;
    render_replay_record_begin();
    draw_panel();
    draw_figure();
    render_top_play();
    render_replay_record_end();
    ASSERT_EQ(render_replay_kept(), 1u);
    rr::g = rr::State{};
    ASSERT_EQ(render_replay_play(), 1u);
    const drawn_order o = order_of_draws();
    EXPECT_EQ(o.colours, (std::vector<u32>{ figure_colour, panel_colour }));
    EXPECT_EQ(o.clear_before, 1);
}

} // namespace
