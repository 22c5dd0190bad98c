// The stage title card (object type 0x60) frame by frame against recorded picture draws and
// resource requests: the start press that cannot cut the first 20 frames, the last stage's own
// title in stage 1's layout, stages without a title still holding their 180 frames, the title
// animation's key frames, stage 5's figure, the faces of scene 11 and game mode 4, and the
// wipe's switch of tables.
#include "stage_draw_recorder.h"

#include <string>
#include <vector>

#include "actor_record.h"
#include "framework_services.h"
#include "game_state.h"
#include "game_update.h"
#include "keyboard_input.h"
#include "light_faders.h"
#include "resource_queue.h"
#include "stage_services.h"
#include "stage_title_card.h"
#include "title_anim.h"
#include "title_card_pictures.h"

using namespace stage_test;

namespace {

[[maybe_unused]] ::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(new TaskHeapEnvironment);

struct sprite {
    std::string call;
    std::vector<f64> args;   // picture, x, y, depth, scale x, scale y, ... (as the call reports them)
    u32 picture() const { return u32(args[0]); }
    f64 x() const { return args[1]; }
    f64 y() const { return args[2]; }
    f64 scale_x() const { return args[4]; }
    f64 scale_y() const { return args[5]; }
    f64 alpha() const { return args[7]; }   // sprite_draw_params: ..., colour, alpha
};
std::vector<sprite> g_sprites;
void record_sprite(const char* name, const f64* args, u32 count) {
    if (std::string(name) == "sprite_draw_params" || std::string(name) == "sprite_draw")
        g_sprites.push_back({ name, std::vector<f64>(args, args + count) });
}

// The resource requests that reached the queue, as "type:argument".
std::vector<std::string> g_jobs;
s32 record_job(res_job& job) {
    g_jobs.push_back(std::to_string(job.type) + ":" + std::to_string(job.argument));
    return res_job_done;
}

struct Card : StageFrame {
    task_header* card = nullptr;
    explicit Card(u32 stage, u32 scene = scene_stage_play, u32 mode = 0) {
        g_stage = stage;
        g_scene = scene;
        g_game_mode = mode;
        g_stage_flags = 0;
        g_pad_pressed = 0;
        g_frame_count = 0;
        std::memset(g_event_flags, 0, sizeof g_event_flags);
        g_light_state.tint_alpha = 1.0f;
        g_jobs.clear();
        for (u32 t : { 2u, 6u, 7u }) res_queue_set_handler_for_test(t, record_job);
        g_standin_call_hook = record_sprite;
        object_type_handlers_fill(object_type_table);
        card = task_create(object_type_handler(0x60), sizeof(actor));
        task_clear_work(card);
    }
    ~Card() {
        g_standin_call_hook = nullptr;
        g_pad_pressed = 0;
        res_queue_set_handler_for_test(2, nullptr);
        res_queue_set_handler_for_test(6, nullptr);
        res_queue_set_handler_for_test(7, nullptr);
    }
    // One frame with the given start keys; the sprites it drew.
    std::vector<sprite> step(u32 pad = 0) {
        g_sprites.clear();
        g_pad_pressed = pad;
        frame();
        ++g_frame_count;
        return g_sprites;
    }
    // Frames until the card ends (at most `cap`), pressing start at frame `press` (0-based;
    // none when negative): the frame it ended in, or -1.
    s32 run(s32 press = -1, u32 cap = 400) {
        for (u32 f = 0; f < cap; ++f) {
            step(s32(f) == press ? title_card_start_keys : 0);
            if (!card->alive) return s32(f);
        }
        return -1;
    }
};

std::vector<u32> pictures_of(const std::vector<sprite>& drawn) {
    std::vector<u32> out;
    for (const sprite& s : drawn) out.push_back(s.picture());
    return out;
}

TEST(StageTitleCard, AStartPressCountsOnlyFromFrame21AndEndsTheCardThere) {
    struct Case {
        s32 press;       // frame of the press, -1 none
        s32 ended;       // frame the card ends in
    };
    const Case cases[] = {
        { -1, 179 },     // the whole 180 frames
        { 0, 179 },      // the first frame ...
        { 20, 179 },     // ... to the 21st: nothing
        { 21, 21 },      // from the 22nd: over in that frame, so the script goes on in the next
        { 100, 100 },
    };
    for (const Case& c : cases) {
        Card card(0);
        EXPECT_EQ(card.run(c.press), c.ended) << "press at " << c.press;
        EXPECT_EQ(g_event_flags[title_card_done_flag], 1u) << c.press;
        EXPECT_EQ(g_stage_flags & title_card_scenery_hidden, 0u) << c.press;
    }
    // Either player's start counts.
    for (u32 keys : { 0x8u, 0x80000u }) {
        Card card(0);
        for (u32 f = 0; f < 30; ++f) card.step(f == 25 ? keys : 0);
        EXPECT_FALSE(card.card->alive) << std::hex << keys;
    }
}

TEST(StageTitleCard, WhileItRunsTheSceneryIsHiddenAndTheFlagIsDown) {
    Card card(0);
    g_event_flags[title_card_done_flag] = 1;   // left up by an earlier card
    card.step();
    EXPECT_EQ(g_event_flags[title_card_done_flag], 0u);
    EXPECT_EQ(g_stage_flags & title_card_scenery_hidden, title_card_scenery_hidden);
    EXPECT_FLOAT_EQ(g_light_state.tint_alpha, 0.7f);
    for (u32 f = 1; f < 179; ++f) card.step();
    EXPECT_TRUE(card.card->alive);
    EXPECT_EQ(g_event_flags[title_card_done_flag], 0u);
    EXPECT_EQ(g_stage_flags & title_card_scenery_hidden, title_card_scenery_hidden);
    card.step();
    EXPECT_FALSE(card.card->alive);
    EXPECT_EQ(g_event_flags[title_card_done_flag], 1u);
}

TEST(StageTitleCard, EachStageShowsItsOwnTitleAndEmblemAndReleasesItsGroup) {
    struct Case {
        u32 stage;
        u16 p0, p1;      // first frame: P0 twice, P1 twice
        u16 emblem;
        f64 x1, y1, x2, y2;
        std::string released;
    };
    const Case cases[] = {
        { 0, 677, 678, 1342, 190, 80, 400, 350, "7:513" },
        { 1, 685, 686, 1343, 320, 80, 320, 350, "7:514" },
        { 5, 716, 717, 1347, 350, 80, 222, 350, "7:518" },
        { 6, 668, 669, 1348, 320, 80, 320, 350, "7:512" },   // its own title, laid out as stage 1's
    };
    for (const Case& c : cases) {
        Card card(c.stage);
        const std::vector<sprite> first = card.step();
        ASSERT_EQ(pictures_of(first), (std::vector<u32>{ c.p0, c.p0, c.p1, c.p1, c.emblem })) << c.stage;
        EXPECT_EQ(first[0].x(), c.x1) << c.stage;
        EXPECT_EQ(first[0].y(), c.y1) << c.stage;
        EXPECT_EQ(first[2].x(), c.x2) << c.stage;
        EXPECT_EQ(first[2].y(), c.y2) << c.stage;
        EXPECT_EQ(first[4].x(), 610.0) << c.stage;
        EXPECT_EQ(first[4].y(), 86.0) << c.stage;
        ASSERT_EQ(card.run(), 178) << c.stage;
        const std::vector<std::string> expected =
            c.stage == 5 ? std::vector<std::string>{ c.released, "2:6149" } : std::vector<std::string>{ c.released };
        EXPECT_EQ(g_jobs, expected) << c.stage;
    }
}

TEST(StageTitleCard, StagesWithoutATitleDrawNothingReleaseNothingAndStillHold) {
    for (u32 stage : { 7u, 12u, 0xFFFFFFFFu }) {
        Card card(stage);
        u32 drawn = 0;
        s32 ended = -1;
        for (u32 f = 0; f < 200 && ended < 0; ++f) {
            drawn += u32(card.step().size());
            if (!card.card->alive) ended = s32(f);
        }
        EXPECT_EQ(ended, 179) << stage;
        EXPECT_EQ(drawn, 0u) << stage;
        EXPECT_TRUE(g_jobs.empty()) << stage;
        EXPECT_EQ(g_event_flags[title_card_done_flag], 1u) << stage;
    }
    Card skipped(9);
    EXPECT_EQ(skipped.run(40), 40);
    EXPECT_EQ(g_event_flags[title_card_done_flag], 1u);
}

// Key frames of the animation with stage 0's anchors (190, 80) and (400, 350): every picture
// drawn in the frame, in order, with its place, scale and alpha (emblem left out).
struct Drawn {
    u32 picture;
    f64 x, y, scale_x, scale_y, alpha;
};
std::vector<Drawn> animation_frame(const std::vector<sprite>& all) {
    std::vector<Drawn> out;
    for (const sprite& s : all)
        if (s.picture() != 1342) out.push_back({ s.picture(), s.x(), s.y(), s.scale_x(), s.scale_y(), s.alpha() });
    return out;
}

TEST(StageTitleCard, TheTitleAnimationsKeyFrames) {
    Card card(0);
    std::vector<std::vector<Drawn>> frames;
    for (u32 f = 0; f < 179; ++f) frames.push_back(animation_frame(card.step()));
    // P0..P7 of stage 0 are 677..684.
    const u32 P0 = 677, P1 = 678, P2 = 679, P3 = 680, P4 = 681, P5 = 682, P6 = 683, P7 = 684;
    const f64 near = 1e-4;
    struct Key {
        u32 t;
        std::vector<Drawn> drawn;
    };
    const Key keys[] = {
        { 0, { { P0, 190, 80, 1.5 - 1.0 / 30, 1.5 - 1.0 / 30, 1 }, { P0, 200, 90, 4.5 - 7.0 / 30, 4.5 - 7.0 / 30, 1 },
               { P1, 400, 350, 2 - 1.0 / 15, 2 - 1.0 / 15, 1 }, { P1, 410, 360, 6 - 1.0 / 3, 6 - 1.0 / 3, 1 } } },
        { 14, { { P0, 190, 80, 1, 1, 1 }, { P0, 200, 90, 1, 1, 1 }, { P1, 400, 350, 1, 1, 1 }, { P1, 410, 360, 1, 1, 1 } } },
        // The echoes swell and fade; the plates come in from frame 25.
        { 25, { { P0, 190, 80, 1, 1, 1 }, { P0, 200, 90, 1 + 11.0 / 30, 1 + 11.0 / 30, 1 - 11.0 / 30 },
                { P1, 400, 350, 1, 1, 1 }, { P1, 410, 360, 1 + 11.0 / 30, 1 + 11.0 / 30, 1 - 11.0 / 30 },
                { P7, 230, 120, 1, 1, 0.025 }, { P4, 450, 320, 1, 1, 0.025 } } },
        { 45, { { P0, 190, 80, 1, 1, 1 }, { P0, 200, 90, 2.0333333, 2.0333333, 0 }, { P1, 400, 350, 1, 1, 1 },
                { P1, 410, 360, 2.0333333, 2.0333333, 0 }, { P7, 230, 120, 1, 1, 0.525 }, { P4, 450, 320, 1, 1, 0.525 } } },
        // The lower plate at y1 - 30, the flash of the lower line at the fixed 325.
        { 48, { { P5, 190, 100, 1, 1, 1 }, { P2, 400, 325, 1, 1, 1 }, { P7, 230, 120, 1, 1, 0.525 }, { P4, 450, 50, 1, 1, 0.525 } } },
        { 53, { { P5, 190, 100, 1, 1, 1 }, { P2, 400, 325, 1, 1, 1 }, { P6, 220, 120, 1, 1, 1 }, { P3, 420, 345, 1, 1, 1 } } },
        { 58, { { P0, 210, 110, 1, 1, 1 }, { P1, 410, 335, 1, 1, 1 }, { P6, 220, 120, 1, 1, 1 }, { P3, 420, 345, 1, 1, 1 } } },
        { 63, { { P0, 210, 110, 1, 1, 1 }, { P1, 410, 335, 1, 1, 1 }, { P6, 190, 110, 1, 1, 0.5 }, { P3, 400, 335, 1, 1, 0.5 } } },
        { 68, { { P5, 190, 110, 1, 1, 1 }, { P2, 400, 335, 1, 1, 1 }, { P6, 190, 110, 1, 1, 0.5 }, { P3, 400, 335, 1, 1, 0.5 } } },
        { 73, { { P5, 190, 110, 1, 1, 1 }, { P2, 400, 335, 1, 1, 1 }, { P7, 193, 113, 0.7, 0.7, 1 }, { P4, 403, 338, 0.7, 0.7, 1 } } },
        { 76, { { P0, 210, 120, 1, 1, 1 }, { P1, 410, 345, 1, 1, 1 }, { P7, 193, 113, 0.7, 0.7, 1 }, { P4, 403, 338, 0.7, 0.7, 1 } } },
        { 80, { { P0, 210, 120, 1, 1, 0.6 }, { P1, 410, 345, 1, 1, 0.6 }, { P7, 193, 113, 0.7, 0.7, 0.6 }, { P4, 403, 338, 0.7, 0.7, 0.6 } } },
        { 100, {} },
        // The glows burst: S0 from 1.0 by 1/15 a frame, A0 from 1.0 down by 1/45.
        { 116, { { P6, 210, 120, 1 + 1.0 / 15, 1 + 1.0 / 15, 1 - 1.0 / 45 }, { P3, 410, 345, 1 + 1.0 / 15, 1 + 1.0 / 15, 1 - 1.0 / 45 },
                 { P7, 200, 110, 1, 1, 1.0 / 45 }, { P4, 400, 330, 1, 1, 1.0 / 45 } } },
        { 150, { { P6, 210, 120, 1 + 35.0 / 15, 1 + 35.0 / 15, 1 - 35.0 / 45 }, { P3, 410, 345, 1 + 35.0 / 15, 1 + 35.0 / 15, 1 - 35.0 / 45 },
                 { P7, 200, 110, 1, 1, 35.0 / 45 }, { P4, 400, 330, 1, 1, 35.0 / 45 }, { P0, 200, 110, 1, 1, 1 }, { P1, 400, 330, 1, 1, 1 } } },
        // The plates stretch, then the lines.
        { 161, { { P7, 200, 110, 1, 1, 1 }, { P4, 400, 330, 1, 1, 1 }, { P0, 200, 110, 1, 1, 1 }, { P1, 400, 330, 1, 1, 1 } } },
        { 163, { { P7, 200, 110, 0.76, 4.2, 1 }, { P4, 400, 330, 0.76, 4.2, 1 }, { P0, 200, 110, 1, 1, 1 }, { P1, 400, 330, 1, 1, 1 } } },
        { 166, { { P0, 200, 110, 1, 1, 1 }, { P1, 400, 330, 1, 1, 1 } } },
        { 170, { { P0, 200, 110, 1 - 4 * 0.198, 1 + 4 * 3.2, 1 }, { P1, 400, 330, 1 - 4 * 0.198, 1 + 4 * 3.2, 1 } } },
        { 171, {} },
        { 178, {} },
    };
    for (const Key& k : keys) {
        const std::vector<Drawn>& got = frames.at(k.t);
        ASSERT_EQ(got.size(), k.drawn.size()) << "frame " << k.t;
        for (size_t i = 0; i < got.size(); ++i) {
            const Drawn& e = k.drawn[i];
            EXPECT_EQ(got[i].picture, e.picture) << "frame " << k.t << " draw " << i;
            EXPECT_EQ(got[i].x, e.x) << "frame " << k.t << " draw " << i;
            EXPECT_EQ(got[i].y, e.y) << "frame " << k.t << " draw " << i;
            EXPECT_NEAR(got[i].scale_x, e.scale_x, near) << "frame " << k.t << " draw " << i;
            EXPECT_NEAR(got[i].scale_y, e.scale_y, near) << "frame " << k.t << " draw " << i;
            EXPECT_NEAR(got[i].alpha, e.alpha, near) << "frame " << k.t << " draw " << i;
        }
    }
    EXPECT_EQ(g_title_anim.slots[0].phase, 4u);
}

// Every layout has its lower line at y 350, which hides two placements that ignore it: the
// lower plate of frames 46..50 hangs from the upper line's y, and the lower flash of frames
// 51..55 stands at y 325 whatever the layout.
TEST(StageTitleCard, TwoPlacementsIgnoreTheLowerLinesHeight) {
    StageFrame f;
    g_standin_call_hook = record_sprite;
    hud_stage_title_reset();
    for (u32 k = 0; k < title_anim_piece_count; ++k) g_title_anim.pictures[k] = u16(100 + k);
    std::vector<std::vector<sprite>> frames;
    for (u32 t = 0; t <= 55; ++t) {
        g_sprites.clear();
        hud_stage_title_draw(100.0f, 60.0f, 500.0f, 200.0f);
        frames.push_back(g_sprites);
    }
    g_standin_call_hook = nullptr;
    for (u32 t = 46; t <= 50; ++t) {
        ASSERT_EQ(frames[t].size(), 4u) << t;
        EXPECT_EQ(frames[t][3].picture(), 104u) << t;
        EXPECT_EQ(frames[t][3].x(), 550.0) << t;
        EXPECT_EQ(frames[t][3].y(), 30.0) << t;
    }
    for (u32 t = 51; t <= 55; ++t) {
        ASSERT_EQ(frames[t].size(), 4u) << t;
        EXPECT_EQ(frames[t][1].picture(), 102u) << t;
        EXPECT_EQ(frames[t][1].x(), 500.0) << t;
        EXPECT_EQ(frames[t][1].y(), 325.0) << t;
    }
}

TEST(StageTitleCard, Stage5DrawsItsFigureBehindTheTitleFacingTheCamera) {
    for (u32 stage : { 5u, 1u }) {
        Card card(stage);
        g_drawn.clear();
        card.step();
        const std::vector<drawn> figure = StageFrame::of_model(g_drawn, title_card_model);
        ASSERT_EQ(figure.size(), stage == 5 ? 1u : 0u) << stage;
        if (figure.empty()) continue;
        EXPECT_NEAR(figure[0].x(), 0.0f, 1e-4);
        EXPECT_NEAR(figure[0].y(), 0.0f, 1e-4);
        EXPECT_NEAR(figure[0].z(), -30.0f, 1e-4);
        EXPECT_NEAR(figure[0].m[0], -2.0f, 1e-4) << "half a turn about y, scale 2";
        EXPECT_NEAR(figure[0].m[5], 2.0f, 1e-4);
        EXPECT_NEAR(figure[0].m[10], -2.0f, 1e-4);
    }
}

TEST(StageTitleCard, TheOtherFacesTakeOverOnTheFirstUpdate) {
    {
        Card card(0, scene_stage_play, 4);
        card.step();
        EXPECT_EQ(card.card->update, hud_stage_intro_run);
        EXPECT_EQ(g_stage_flags & title_card_scenery_hidden, title_card_scenery_hidden);
    }
    {
        Card card(0, scene_attract_2);
        const std::vector<sprite> first = card.step();
        EXPECT_EQ(card.card->update, hud_stage_wipe_run);
        EXPECT_EQ(g_stage_flags & title_card_scenery_hidden, title_card_scenery_hidden);
        ASSERT_EQ(first.size(), 2 * title_wipe_tiles) << "each tile reported by sprite_draw and its record";
    }
}

TEST(StageTitleCard, TheWipeCoversTheScreenFor200FramesAndStuttersBeforeItsEnd) {
    Card card(0, scene_attract_2);
    g_event_flags[title_card_done_flag] = 1;   // left up by an earlier card
    s32 ended = -1;
    std::vector<u32> firsts;   // the set's first picture in each frame
    for (u32 f = 0; f < 220 && ended < 0; ++f) {
        std::vector<sprite> tiles;
        for (const sprite& s : card.step())
            if (s.call == "sprite_draw") tiles.push_back(s);
        ASSERT_EQ(tiles.size(), title_wipe_tiles) << f;
        // Row by row, 128 x 32 tiles from the top left.
        for (u32 k = 0; k < tiles.size(); ++k) {
            EXPECT_EQ(tiles[k].picture(), tiles[0].picture() + k) << f;
            EXPECT_EQ(tiles[k].x(), 128.0 * (k % 5)) << f;
            EXPECT_EQ(tiles[k].y(), 32.0 * (k / 5)) << f;
        }
        firsts.push_back(tiles[0].picture());
        if (!card.card->alive) ended = s32(f);
        else EXPECT_EQ(g_event_flags[title_card_done_flag], 0u) << f;
    }
    EXPECT_EQ(ended, 199);
    EXPECT_EQ(g_event_flags[title_card_done_flag], 1u);
    EXPECT_EQ(g_stage_flags & title_card_scenery_hidden, 0u);
    res_wait_all();   // the release is asked for, not waited on
    EXPECT_EQ(g_jobs, (std::vector<std::string>{ "7:519" }));
    // Frame f draws with the countdown at 200 - f and g_frame_count at f: a new set every two
    // frames, the alternate cycle while the countdown is 60..72 (frames 128..140).
    const u16 normal[5] = { 1375, 1450, 1525, 1600, 1675 };
    const u16 alternate[5] = { 1675, 1450, 1600, 1675, 1450 };
    for (u32 f = 0; f < firsts.size(); ++f) {
        const s32 countdown = 200 - s32(f);
        const u32 step = (f % 10) / 2;
        const u32 expected = countdown >= 60 && countdown <= 72 ? alternate[step] : normal[step];
        EXPECT_EQ(firsts[f], expected) << "frame " << f;
    }
}

} // namespace
