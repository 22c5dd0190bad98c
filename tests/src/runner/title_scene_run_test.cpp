// The title played headless over the pack the build wrote: the opening's timeline frame by frame
// (the figure's parts in their order, the cues, the camera held low, the logo's fade and the
// hand-over to scene 9 at 1380), a start press before and at the logo frame, an entry with the
// skip word, and the seven zombies turning from headings on a 2048 grid.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "actor_record.h"
#include "camera_slots.h"
#include "frontend_services.h"
#include "game_runner.h"
#include "game_state.h"
#include "game_update.h"
#include "light_faders.h"
#include "model_bank.h"
#include "model_data.h"
#include "stage_services.h"
#include "task_tree.h"
#include "title_content.h"
#include "title_scene.h"

namespace {

using game_runner::Runner;

constexpr u32 kMoans[2] = { 0x17A9, 0x117A9 };

void collect(task_header* t, task_update_fn update, std::vector<task_header*>& out) {
    for (task_header* list : { t->first_pre, t->first_child })
        for (task_header* c = list; c; c = c->next) {
            if (c->update == update) out.push_back(c);
            collect(c, update, out);
        }
}
std::vector<task_header*> tasks_running(task_update_fn update) {
    std::vector<task_header*> out;
    collect(task_get_root(), update, out);
    return out;
}

// Boots to the mode select, then asks for the title; true once its set-up has run.
bool enter_title(Runner& r, u32 skip) {
    if (!r.boot_to_mode_select()) return false;
    g_title_skip = skip;
    scene_goto(scene_title);
    return r.run_until([] { return g_scene == scene_title && g_scene_state == 1; }, 10);
}

std::vector<f64> cues(const Runner& r) {
    std::vector<f64> out;
    for (const auto& c : r.last_calls())
        if (c.first == "sound_play_cue") out.push_back(c.second[0]);
    return out;
}
u32 count_of(const std::vector<f64>& v, f64 x) { return u32(std::count(v.begin(), v.end(), x)); }

// The alpha each logo strip was drawn with this frame (-1 not drawn); 2 for a plain draw.
std::vector<f64> strip_alphas(const Runner& r) {
    std::vector<f64> a(5, -1.0);
    for (const auto& c : r.last_calls()) {
        const s64 k = s64(c.second.empty() ? -1 : c.second[0]) - 3322;
        if (k < 0 || k > 4) continue;
        if (c.first == "sprite_draw") a[size_t(k)] = 2.0;
        else if (c.first == "sprite_draw_params" && a[size_t(k)] != 2.0) a[size_t(k)] = c.second[7];
    }
    return a;
}

// Chunk i's visibility in the loaded figure model.
f32 chunk_visibility(u32 i) {
    u8* data = model_get_handle(title_model_figure);
    if (!data) return 0.0f;
    model_part_header* p = model_first_part(data);
    for (u32 k = 0; p && k < i; ++k) p = model_next_part(p);
    return p ? p->sphere[3] : 0.0f;
}

TEST(TitleScene, TheOpeningRunsToItsTimelineAndHandsOverToScene9At1380) {
    Runner r;
    ASSERT_TRUE(r.start(11));
    ASSERT_TRUE(enter_title(r, 0));
    ASSERT_EQ(g_scene_timer, 0u);
    ASSERT_EQ(tasks_running(title_figure_update).size(), 1u);
    for (u32 c = 0; c < title_figure_chunks; ++c)
        EXPECT_EQ(chunk_visibility(c) > 0.0f, c < 2) << "chunk " << c << " at the start";

    std::vector<u32> part_cue_frames, moan_frames, voice_frames;
    std::vector<u32> shown_chunks;   // in the order they appeared
    u32 frames_in_title = 0;
    while (g_scene == scene_title && frames_in_title < 1400) {
        const u32 t = g_scene_timer;   // what the tasks see this frame
        r.run(1);
        ++frames_in_title;
        const std::vector<f64> c = cues(r);
        if (count_of(c, title_part_cue)) part_cue_frames.push_back(t);
        if (count_of(c, kMoans[0]) + count_of(c, kMoans[1])) moan_frames.push_back(t);
        if (count_of(c, title_voice_cue)) voice_frames.push_back(t);
        if (t <= title_fade_last)
            for (u32 k = 2; k < title_figure_chunks; ++k)
                if (chunk_visibility(k) > 0.0f && std::find(shown_chunks.begin(), shown_chunks.end(), k) == shown_chunks.end())
                    shown_chunks.push_back(k);

        if (g_scene != scene_title) break;
        const camera_slot& eye = g_camera_slots[0];
        if (t < 480) {
            // The views read the angles back from the matrix they build: a unit or two may go.
            ASSERT_NEAR(eye.pose.eye[1], 14.284f, 1e-3) << "t=" << t;
            ASSERT_NEAR(eye.pose.angle[0], 163, 3) << "t=" << t;
        }
        if (t == 700) EXPECT_GT(eye.pose.eye[1], 20.0f) << "the path's height from frame 480 on";

        const std::vector<f64> a = strip_alphas(r);
        for (u32 k = 0; k < 5; ++k) {
            if (t <= 800) ASSERT_EQ(a[k], -1.0) << "no logo before the fade, t=" << t;
            else if (t <= 860) ASSERT_NEAR(a[k], f64(t - 800) / 60.0, 1e-6) << "t=" << t;
            else ASSERT_EQ(a[k], 2.0) << "t=" << t;
        }
        const u32 prompts = r.count_last_calls("sprite_draw") - (t > 860 ? 5 : 0);
        ASSERT_EQ(prompts, t > 860 ? 1u : 0u) << "picture 753 with the logo, t=" << t;
        if (t == 861) {
            EXPECT_TRUE(tasks_running(title_figure_update).empty()) << "the figure ends after 860";
            EXPECT_NEAR(g_light_state.tint_red, 0.6f, 1e-3);
            EXPECT_NEAR(g_light_state.tint_green, 0.6f, 1e-3);
            EXPECT_NEAR(g_light_state.tint_blue, 0.7f, 1e-3);
        }
    }
    EXPECT_EQ(frames_in_title, title_timeout_frames) << "scene 9 follows the frame that reaches 1380";
    EXPECT_EQ(g_scene, u32(scene_timeline));
    EXPECT_EQ(part_cue_frames, std::vector<u32>(std::begin(title_figure_part_frames), std::end(title_figure_part_frames)));
    EXPECT_EQ(shown_chunks, std::vector<u32>({ 4, 3, 5, 7, 6, 8, 9, 10, 11, 2 })) << "the parts' order";
    EXPECT_EQ(moan_frames, std::vector<u32>({ 480, 600 }));
    EXPECT_EQ(voice_frames, std::vector<u32>({ 800 }));
}

// A press in frame F sets the skip word at its end; the title acts on it in F + 1, after
// advancing its timer. `before` is the timer at the end of the frame before F.
struct PressCase {
    u32 before;
    bool leaves;
};
const PressCase kPresses[] = {
    { 797, false },   // seen at 799: the timer jumps to 800, the voice follows in the next frame
    { 798, true },    // seen at 800: the mode select
    { 1100, true },
};

TEST(TitleScene, AStartPressJumpsToTheLogoBeforeFrame800AndLeavesForTheModeSelectFromIt) {
    for (const PressCase& c : kPresses) {
        Runner r;
        ASSERT_TRUE(r.start(3));
        ASSERT_TRUE(enter_title(r, 0));
        r.run(40);   // past the frames the title holds the keys reset
        g_scene_timer = c.before;
        g_mode_select_last_code = 7;
        r.press(r.frame(), game_runner::scan_enter);
        r.run(1);
        ASSERT_EQ(g_title_skip, 1u) << c.before;
        ASSERT_EQ(g_scene, u32(scene_title));
        r.run(1);
        if (c.leaves) {
            EXPECT_EQ(g_scene, u32(scene_mode_select)) << c.before;
            EXPECT_EQ(g_mode_select_last_code, 0u) << c.before;
            continue;
        }
        EXPECT_EQ(g_scene, u32(scene_title)) << c.before;
        EXPECT_EQ(g_scene_timer, 800u);
        EXPECT_EQ(count_of(cues(r), title_voice_cue), 0u);
        r.run(1);
        EXPECT_EQ(count_of(cues(r), title_voice_cue), 1u) << "the voice in the frame after the jump";
        r.run(60);
        EXPECT_EQ(g_scene, u32(scene_title)) << "the logo stays";
        EXPECT_EQ(g_mode_select_last_code, 7u);
    }
}

TEST(TitleScene, EnteringWithTheSkipWordShowsTheLogoAtOnceWithoutTheFigure) {
    Runner r;
    ASSERT_TRUE(r.start(4));
    ASSERT_TRUE(enter_title(r, 1));
    EXPECT_EQ(g_scene_timer, title_skip_start);
    EXPECT_EQ(g_title_skip, 0u);
    EXPECT_EQ(count_of(cues(r), title_voice_cue), 1u) << "the voice at once";
    EXPECT_TRUE(tasks_running(title_figure_update).empty());
    EXPECT_EQ(model_slot_loaded(title_model_figure), 0u) << "the figure's model is not loaded";
    EXPECT_EQ(tasks_running(title_zombie_update).size(), title_zombie_count);

    r.run(1);
    EXPECT_NEAR(strip_alphas(r)[0], 1.0 / 60.0, 1e-6) << "the fade starts with the first frame";
    r.run(59);
    EXPECT_NEAR(strip_alphas(r)[4], 1.0, 1e-6);
    g_mode_select_last_code = 9;
    r.press(r.frame(), game_runner::scan_enter);
    ASSERT_TRUE(r.run_until([] { return g_scene != scene_title; }, 3));
    EXPECT_EQ(g_scene, u32(scene_mode_select));
    EXPECT_EQ(g_mode_select_last_code, 0u);
}

TEST(TitleScene, TheZombiesStandOnTheirSpotsFacingA2048GridAndTurn64AFrame) {
    for (u32 seed : { 21u, 22u }) {
        Runner r;
        ASSERT_TRUE(r.start(seed));
        ASSERT_TRUE(enter_title(r, 0));
        const std::vector<task_header*> zombies = tasks_running(title_zombie_update);
        ASSERT_EQ(zombies.size(), title_zombie_count);
        std::vector<u32> start;
        for (u32 i = 0; i < zombies.size(); ++i) {
            const actor& a = *reinterpret_cast<const actor*>(zombies[i]);
            EXPECT_EQ(a.angle_y % 2048, 0u) << "zombie " << i << " seed " << seed;
            EXPECT_EQ(actor_kind(a), title_actor_kind);
            EXPECT_EQ(a.pos[0], title_zombie_positions[i][0]);
            EXPECT_EQ(a.pos[1], 0.0f);
            EXPECT_EQ(a.pos[2], title_zombie_positions[i][1]);
            start.push_back(a.angle_y);
        }
        r.run(10);
        for (u32 i = 0; i < zombies.size(); ++i)
            EXPECT_EQ(reinterpret_cast<const actor*>(zombies[i])->angle_y, (start[i] + 640) & 0xFFFF) << i;
    }
}

} // namespace
