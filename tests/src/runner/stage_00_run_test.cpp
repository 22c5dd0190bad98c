// Stage 0 played headless from the mode select to its end over the pack the build wrote, with
// stand-in zombies that count themselves in and die on cue: the script leads through its three
// areas, the bars leave and come back in each, the gate's mission wave sends its five and is won,
// the last area starts the tally object, and once the tally's screens are done the stage ends
// and the after-stage script holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "actor_record.h"
#include "event_records.h"
#include "event_script.h"
#include "event_tables.h"
#include "game_runner.h"
#include "game_update.h"
#include "stage_services.h"
#include "task_tree.h"

namespace {

using game_runner::Runner;

constexpr u32 kZombieType = 0x30;
constexpr u32 kTallyType = 0x61;
constexpr u32 kTallyDoneFlag = 254;

// ---- A stand-in zombie: counted in on its first frame, dead `lifetime` frames later.
struct zombie_log {
    u32 made = 0;
    u32 ended = 0;
    s64 lowest_count = 0;
};
zombie_log g_zombies;

constexpr u32 kCountedIn = 0x1;   // aux_flags: this zombie is in g_enemy_count
constexpr u32 kLifetime = 200;    // frames

void standin_zombie(task_header* task) {
    actor* a = reinterpret_cast<actor*>(task);
    if (!(a->aux_flags & kCountedIn)) {
        a->aux_flags |= kCountedIn;
        ++g_enemy_count;
        ++g_enemy_count_b;
        // Each of an area's three falls on a frame of its own, the last well after the bars and
        // the camera's flight would have let the next area start had the script not waited.
        a->timer = s32(kLifetime + 30 * (g_zombies.made % 3));
        ++g_zombies.made;
        return;
    }
    if (--a->timer > 0) return;
    a->aux_flags &= ~kCountedIn;
    --g_enemy_count;
    --g_enemy_count_b;
    if (s64(s32(g_enemy_count)) < g_zombies.lowest_count) g_zombies.lowest_count = s32(g_enemy_count);
    ++g_zombies.ended;
    task_end_current();
}

// ---- The tally object as the game has it, counted as it runs.
task_update_fn g_real_tally = nullptr;
u32 g_tally_runs = 0;
void counted_tally(task_header* task) {
    ++g_tally_runs;
    g_real_tally(task);
}

// The frames run since the counters were watched.
std::vector<game_runner::frame_record> watched(const Runner& r) {
    std::vector<game_runner::frame_record> out;
    for (const auto& rec : r.records())
        if (!rec.counters.empty()) out.push_back(rec);
    return out;
}

// The values a watched column took, each change kept once.
std::vector<s64> changes(const Runner& r, size_t column) {
    std::vector<s64> out;
    for (const auto& rec : watched(r))
        if (out.empty() || out.back() != rec.counters.at(column)) out.push_back(rec.counters.at(column));
    return out;
}

TEST(Stage0Run, ZombiesDieOnCueTheAreasAdvanceAndTheTallyEndsTheStage) {
    Runner r;
    ASSERT_TRUE(r.start(5));
    ASSERT_TRUE(r.boot_to_mode_select());
    ASSERT_TRUE(r.enter_story_play());
    ASSERT_EQ(g_stage, 0u);

    // The stage's handlers are in place once it runs; the zombies come after the players join.
    g_zombies = {};
    g_tally_runs = 0;
    g_object_type_handlers[kZombieType] = standin_zombie;
    g_real_tally = g_object_type_handlers[kTallyType];
    g_object_type_handlers[kTallyType] = counted_tally;

    enum { area_col, phase_col, enemies_col, tally_flag_col, shot_col, enemies_b_col };
    r.watch("area", [] { return s64(g_area); });
    r.watch("phase", [] { return s64(g_stage_phase); });
    r.watch("enemies", [] { return s64(s32(g_enemy_count)); });
    r.watch("tally done", [] { return s64(g_event_flags[kTallyDoneFlag]); });
    r.watch("shot allowed", [] { return s64(g_shot_allowed); });
    r.watch("enemies b", [] { return s64(s32(g_enemy_count_b)); });

    // The tally's screens step on with Enter; one press a second.
    for (u32 f = r.frame() + 60; f < r.frame() + 6000; f += 60) r.press(f, game_runner::scan_enter);
    const bool ended = r.run_until([] { return g_stage_end == 1; }, 6000);
    ASSERT_TRUE(ended) << "the stage never ended; area " << g_area << " section " << g_script_section
                       << " enemies " << s32(g_enemy_count) << "\n"
                       << r.trace_text().substr(r.trace_text().size() > 4000 ? r.trace_text().size() - 4000 : 0);

    // Areas 0, 1, 2 in order; the stage's end leaves the area where the scene puts it next.
    std::vector<s64> areas = changes(r, area_col);
    ASSERT_GE(areas.size(), 3u);
    EXPECT_EQ(std::vector<s64>(areas.begin(), areas.begin() + 3), (std::vector<s64>{ 0, 1, 2 }));

    // Eleven zombies, three in each of the first two areas and the five of the gate's wave,
    // each counted in once and out once: the count never went below 0 and the waits let each
    // area go only after its last zombie.
    EXPECT_EQ(g_zombies.made, 11u);
    EXPECT_EQ(g_zombies.ended, 11u);
    EXPECT_EQ(g_zombies.lowest_count, 0);
    const std::vector<game_runner::frame_record> frames = watched(r);
    s64 most[3] = {}, most_b[3] = {};
    for (const auto& rec : frames) {
        const s64 area = rec.counters[area_col];
        if (area < 0 || area > 2) continue;
        most[area] = std::max(most[area], rec.counters[enemies_col]);
        most_b[area] = std::max(most_b[area], rec.counters[enemies_b_col]);
    }
    EXPECT_EQ(most[0], 3) << "never more than an area's three at once";
    EXPECT_EQ(most[1], 3);
    // At the gate the wave holds at most three standing, and counts itself while it runs.
    EXPECT_EQ(most_b[2], 3);
    EXPECT_EQ(most[2], 4);
    EXPECT_EQ(r.lines_with("wave: won, 5 spawned").size(), 1u) << "no hit, five down";
    // An area changes only with no zombie standing.
    std::vector<u32> left_with_zombies;
    for (size_t i = 1; i < frames.size(); ++i)
        if (frames[i].counters[area_col] != frames[i - 1].counters[area_col] && frames[i - 1].counters[enemies_col] != 0)
            left_with_zombies.push_back(frames[i].frame);
    EXPECT_TRUE(left_with_zombies.empty()) << "an area left with zombies standing at frame " << left_with_zombies.front();

    // The bars: closed (4) at the start; in each area they leave (phase 1 sliding away, then 2,
    // gone) and come back (3 sliding in, then 4, closed). Shots are allowed from the moment
    // they start to leave until they are closed again.
    std::vector<s64> bars;
    for (s64 p : changes(r, phase_col))
        if (p >= 1 && p <= 4) bars.push_back(p);
    EXPECT_EQ(bars, (std::vector<s64>{ 4, 1, 2, 3, 4, 1, 2, 3, 4, 1, 2, 3, 4 }));
    for (const auto& rec : frames) {
        if (rec.counters[shot_col]) {
            EXPECT_NE(rec.counters[phase_col], 4) << "shots allowed behind closed bars at frame " << rec.frame;
        }
    }

    // The tally object ran once and its screens finished before the stage's end; the script
    // went on into the after-stage script and holds there.
    EXPECT_EQ(g_tally_runs, 1u);
    EXPECT_EQ(g_event_flags[kTallyDoneFlag], 1u);
    EXPECT_EQ(g_script_ptr, event_script_address(event_after_stage_entry, 0, 0));
    EXPECT_TRUE(r.lines_with("event script halted").empty()) << r.lines_with("event script halted").front();
}

} // namespace
