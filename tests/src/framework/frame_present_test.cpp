// The present step on a fake vblank count: frame pacing, skipped flips and their translucent
// queue, the post-present hooks, the 3D frame set-up, debug text, and packed vertex gathering
// with its bounds.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "actor_record.h"
#include "frame_present.h"
#include "framework_services.h"
#include "render_calls.h"
#include "render_queue.h"

namespace {

// The engine as the present step sees it: a vblank count the test moves, and a log of calls.
u32 g_vblank = 0;
std::vector<std::string> g_log;
f32 g_projection[3] = {};
u32 fake_vblank_count() { return g_vblank; }
u32 fake_flip() {
    g_log.push_back("flip");
    return 0;
}
s32 fake_begin_scene() {
    g_log.push_back("begin");
    return 0;
}
void fake_clear_screen() { g_log.push_back("clear"); }
s32 fake_end_scene() {
    g_log.push_back("end");
    return 0;
}
void fake_set_projection(f32 n, f32 f, f32 fov) {
    g_projection[0] = n;
    g_projection[1] = f;
    g_projection[2] = fov;
}
void fake_debug_text(s32 column, s32 row, const char* text) {
    g_log.push_back("text " + std::to_string(column) + "," + std::to_string(row) + " " + text);
}
const frame_device fake_device = { fake_vblank_count, fake_flip, fake_begin_scene, fake_clear_screen,
                                   fake_end_scene, fake_set_projection, fake_debug_text };

// Each frame queues one translucent draw (a record without a model); the renderer loads its
// matrix only when the queue is drawn, not when it is dropped.
render_calls g_renderer_calls = render_calls_engine();
void queue_one_draw() { render_draw_model_alpha(nullptr, 0.5f); }

u32 count(const std::string& what) {
    u32 n = 0;
    for (const std::string& s : g_log) n += s == what ? 1 : 0;
    return n;
}

class Present : public ::testing::Test {
protected:
    void SetUp() override {
        g_log.clear();
        g_vblank = 1000;
        g_skip_flip = 0;
        frame_clear_post_present_hooks();
        frame_set_device(&fake_device);
        g_renderer_calls = render_calls_engine();
        g_renderer_calls.load_matrix = [](const f32*) { g_log.push_back("queued draw"); };
        render_set_calls(&g_renderer_calls);
        frame_pacing_start();
    }
    void TearDown() override {
        render_set_calls(nullptr);
        frame_set_device(nullptr);
        frame_clear_post_present_hooks();
        g_skip_flip = 0;
        g_frame_drawn = 1;
    }
    // One game frame as the shell runs it, ending `vblanks` after the previous present.
    u32 frame(u32 vblanks) {
        frame_3d_begin();
        queue_one_draw();
        frame_3d_end();
        g_vblank += vblanks;
        return frame_present();
    }
};

TEST_F(Present, PacingStartsDrawnAtTheCurrentCount) {
    EXPECT_EQ(g_frame_due, 1000u);
    EXPECT_EQ(g_frame_last_vblank, 1000u);
    EXPECT_EQ(frame_is_drawn(), 1u);
}

TEST_F(Present, AFrameOneToTenVblanksLateIsCaughtUpByUndrawnFrames) {
    struct Case { u32 vblanks; u32 undrawn; };
    // A frame that ends n vblanks after the previous present is late by n - 1; each vblank it
    // is late costs one frame that is computed but neither drawn nor flipped, as long as the
    // frames after it are on time. More than 10 late resets the pace instead.
    const Case cases[] = {
        { 0, 0 }, { 1, 0 },                        // on time
        { 2, 1 }, { 3, 2 }, { 6, 5 }, { 11, 10 },
        { 12, 0 }, { 40, 0 },
    };
    for (const Case& c : cases) {
        SetUp();
        ASSERT_EQ(frame(1), 1u);
        ASSERT_EQ(frame_is_drawn(), 1u);
        frame(c.vblanks);
        EXPECT_EQ(g_frame_last_vblank, g_vblank);
        if (c.undrawn == 0) {
            EXPECT_EQ(g_frame_due, g_vblank) << c.vblanks << " vblanks: due now";
        }
        u32 undrawn = 0;
        for (; !frame_is_drawn() && undrawn < 20; ++undrawn) {
            g_log.clear();
            EXPECT_EQ(frame(1), 1u) << "an undrawn frame still reports a present";
            EXPECT_EQ(g_log, std::vector<std::string>{}) << c.vblanks << " vblanks";
        }
        EXPECT_EQ(undrawn, c.undrawn) << c.vblanks << " vblanks";
        g_log.clear();
        frame(1);
        EXPECT_EQ(g_log, (std::vector<std::string>{ "begin", "clear", "queued draw", "end", "flip" }))
            << c.vblanks << " vblanks";
    }
}

TEST_F(Present, FramesThatTakeTwoVblanksAreDrawnEveryOtherFrame) {
    // An undrawn frame does not wait for a flip, so it takes no vblank here.
    std::string drawn;
    for (u32 i = 0; i < 6; ++i) {
        frame(frame_is_drawn() ? 2 : 0);
        drawn += frame_is_drawn() ? 'D' : '.';
    }
    EXPECT_EQ(drawn, ".D.D.D");
}

TEST_F(Present, ACountThatWrapsKeepsThePace) {
    g_vblank = 0xFFFFFFFEu;
    frame_pacing_start();
    frame(1);   // 0xFFFFFFFF
    EXPECT_EQ(frame_is_drawn(), 1u);
    frame(3);   // 2, across the wrap: two late
    EXPECT_EQ(frame_is_drawn(), 0u);
    EXPECT_EQ(g_frame_due, 1u);
    frame(1);   // 3
    frame(1);   // 4: caught up
    EXPECT_EQ(frame_is_drawn(), 1u);
    EXPECT_EQ(g_frame_due, 4u);
}

TEST_F(Present, ASkippedFlipDropsTheTranslucentQueueAndTheNextFrameFlips) {
    frame_3d_begin();
    queue_one_draw();
    frame_skip_flip();   // a scene change in the middle of the frame
    frame_3d_end();
    ++g_vblank;
    EXPECT_EQ(frame_present(), 0u);
    EXPECT_EQ(g_skip_flip, 0u);
    EXPECT_EQ(g_log, (std::vector<std::string>{ "begin", "clear", "end" }));
    g_log.clear();
    EXPECT_EQ(frame(1), 1u);
    EXPECT_EQ(g_log, (std::vector<std::string>{ "begin", "clear", "queued draw", "end", "flip" }));
}

TEST_F(Present, TheSceneEndWithoutQueueDropsItAndUndrawnFramesTouchNothing) {
    render_begin_frame();
    queue_one_draw();
    ASSERT_EQ(render_queue_count(), 1u);
    render_end_scene_no_queue();
    EXPECT_EQ(g_log, (std::vector<std::string>{ "begin", "clear", "end" }));
    EXPECT_EQ(render_queue_count(), 0u);
    g_log.clear();
    g_frame_drawn = 0;
    render_begin_frame();
    render_end_frame();
    render_end_scene_no_queue();
    EXPECT_TRUE(g_log.empty());
}

u32 g_hook_calls[3] = {};
TEST_F(Present, OnlyHookSlotZeroRunsAfterEachPresent) {
    std::memset(g_hook_calls, 0, sizeof g_hook_calls);
    EXPECT_EQ(frame_set_post_present_hook(0, [] {
        ++g_hook_calls[0];
        g_log.push_back("hook");
    }), 0u);
    frame_set_post_present_hook(1, [] { ++g_hook_calls[1]; });
    frame_set_post_present_hook(12, [] { ++g_hook_calls[2]; });
    EXPECT_EQ(frame_set_post_present_hook(13, [] { ++g_hook_calls[2]; }), 0u);   // no slot 13: ignored
    frame(1);
    frame_skip_flip();
    frame(1);
    EXPECT_EQ(g_hook_calls[0], 2u) << "after a skipped present too";
    EXPECT_EQ(g_hook_calls[1], 0u);
    EXPECT_EQ(g_hook_calls[2], 0u);
    EXPECT_EQ(g_log[4], "flip");
    EXPECT_EQ(g_log[5], "hook") << "the hook runs after the flip";
    frame_clear_post_present_hooks();
    frame(1);
    EXPECT_EQ(g_hook_calls[0], 2u);
}

// The tasks ended in a frame are freed at its present, the last actor updated perhaps among
// them: nothing may find it as the current actor in the next frame.
TEST_F(Present, NoCurrentActorOutlivesThePresent) {
    actor last{};
    g_current_actor = &last;
    frame(1);
    EXPECT_EQ(g_current_actor, nullptr);
    g_current_actor = &last;
    frame_skip_flip();
    frame(1);
    EXPECT_EQ(g_current_actor, nullptr) << "a skipped present too";
}

TEST_F(Present, TheThreeDFrameSetsTheProjectionAndFocalScale) {
    g_focal_scale = 1.0f;
    frame_3d_begin();
    EXPECT_FLOAT_EQ(g_projection[0], 0.45f);
    EXPECT_FLOAT_EQ(g_projection[1], 8000.0f);
    EXPECT_FLOAT_EQ(g_projection[2], 0.9272934f);
    EXPECT_NEAR(g_focal_scale, 640.2f, 0.1f);
    EXPECT_EQ(g_log, (std::vector<std::string>{ "begin", "clear" }));
}

TEST_F(Present, DebugTextGoesDownOneCellALineAndIsCut) {
    render_debug_locate(20, 20);
    EXPECT_EQ(render_debug_print("error:Event_ZXAT:%2d\n", 7), 0);
    render_debug_print("%s", "next");
    render_debug_locate(0, 1);
    render_debug_print("%s", std::string(300, 'x').c_str());
    ASSERT_EQ(g_log.size(), 3u);
    EXPECT_EQ(g_log[0], "text 20,20 error:Event_ZXAT: 7\n");
    EXPECT_EQ(g_log[1], "text 20,21 next");
    EXPECT_EQ(g_log[2], "text 0,1 " + std::string(255, 'x'));
    EXPECT_EQ(render_debug_print(nullptr), 0);
}

TEST_F(Present, WithoutADeviceNothingIsDrawnAndEveryFrameIsOnTime) {
    frame_set_device(nullptr);
    frame_pacing_start();
    for (u32 i = 0; i < 3; ++i) {
        frame_3d_begin();
        frame_3d_end();
        EXPECT_EQ(frame_present(), 1u);
        EXPECT_EQ(frame_is_drawn(), 1u);
    }
    EXPECT_EQ(count("flip") + count("begin"), 0u);
}

// Packed vertex streams: whole vertices (bit 0 of the first byte set) and 8-byte references.
struct Stream {
    std::vector<u8> bytes;
    void vertex(u8 tag) {
        for (u32 i = 0; i < packed_vertex_size; ++i) bytes.push_back(i == 0 ? u8(tag | 1) : u8(tag + i));
    }
    void reference(s32 offset) {
        const u8 word[4] = { 0x10, 0, 0, 0 };
        bytes.insert(bytes.end(), word, word + 4);
        u8 o[4];
        std::memcpy(o, &offset, 4);
        bytes.insert(bytes.end(), o, o + 4);
    }
};

TEST(GatherVertices, WholeVerticesAndReferencesAreCopiedInOrder) {
    Stream s;
    s.vertex(0x10);                          // at 0
    s.vertex(0x40);                          // at 32
    s.reference(-72);                        // at 64: end 72, back to 0
    s.reference(-48);                        // at 72: end 80, back to 32
    u8 out[4 * packed_vertex_size] = {};
    const s64 end = render_gather_vertices(out, 4, s.bytes.data(), u32(s.bytes.size()), 0, 4);
    EXPECT_EQ(end, 80);
    EXPECT_EQ(std::memcmp(out, s.bytes.data(), 32), 0);
    EXPECT_EQ(std::memcmp(out + 32, s.bytes.data() + 32, 32), 0);
    EXPECT_EQ(std::memcmp(out + 64, s.bytes.data(), 32), 0);
    EXPECT_EQ(std::memcmp(out + 96, s.bytes.data() + 32, 32), 0);
    // From the middle of the stream: the position after the entries read.
    EXPECT_EQ(render_gather_vertices(out, 4, s.bytes.data(), u32(s.bytes.size()), 64, 2), 80);
    EXPECT_EQ(render_gather_vertices(out, 4, s.bytes.data(), u32(s.bytes.size()), 32, 0), 32);
}

TEST(GatherVertices, EntriesAndReferencesOutsideTheStreamAreRefused) {
    struct Case { const char* what; s32 offset; u32 keep; s64 expected; };
    // The stream: one vertex at 0, then one reference at 32 (its end is 40).
    const Case cases[] = {
        { "back to the first vertex", -40, 0, 40 },
        { "before the data", -41, 0, -1 },
        { "far before the data", INT32_MIN, 0, -1 },
        { "onto the reference itself, running past the end", -8, 0, -1 },
        { "past the end", 4, 0, -1 },
        { "far past the end", INT32_MAX, 0, -1 },
        { "a reference cut by the end", -40, 36, -1 },
    };
    for (const Case& c : cases) {
        Stream s;
        s.vertex(0x20);
        s.reference(c.offset);
        if (c.keep) s.bytes.resize(c.keep);
        u8 out[2 * packed_vertex_size] = {};
        EXPECT_EQ(render_gather_vertices(out, 2, s.bytes.data(), u32(s.bytes.size()), 0, 2), c.expected) << c.what;
    }
    Stream s;
    s.vertex(0x20);
    u8 out[packed_vertex_size] = {};
    EXPECT_EQ(render_gather_vertices(out, 1, s.bytes.data(), 32, 40, 1), -1) << "a start past the end";
    EXPECT_EQ(render_gather_vertices(out, 1, s.bytes.data(), 32, 40, 0), -1) << "no entries from past the end";
    EXPECT_EQ(render_gather_vertices(out, 1, s.bytes.data(), 32, 32, 0), 32) << "no entries from the end";
    EXPECT_EQ(render_gather_vertices(out, 1, s.bytes.data(), 31, 0, 1), -1) << "a vertex cut by the end";
    EXPECT_EQ(render_gather_vertices(out, 1, s.bytes.data(), 32, 0, 1), 32);
    EXPECT_EQ(render_gather_vertices(out, 1, s.bytes.data(), 32, 0, 2), -1) << "more vertices than the room";
    EXPECT_EQ(render_gather_vertices(out, 1, nullptr, 32, 0, 1), -1);
}

} // namespace
