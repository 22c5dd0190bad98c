// The giant walker on a small bone tree of its own (parts 1..15 standing on the root, the feet
// 12 and 15 at the root's height), made as the compact spawn makes it and constructed by one
// walk of the task tree. The camera sits at the origin, so camera space is world space.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

#include "../stage/stage_fixture.h"
#include "fight_fixture.h"
#include "actor_record.h"
#include "actor_services.h"
#include "boss19.h"
#include "camera_slots.h"
#include "game_state.h"
#include "hud_picture_text.h"
#include "motion_bank.h"
#include "word_target.h"
#include "player_records.h"
#include "stage_services.h"
#include "stage_view_camera.h"
#include "typing_records.h"

namespace boss19_fixture {

constexpr s16 kKind = 71;   // a model type of scale 1 with no tree of its own in the tests

inline const bone_tree_node kPart[16] = {
    {},
    { 0, { 0, 20, 0 }, 1, 0, nullptr },  { 0, { 0, 30, 0 }, 2, 0, nullptr },  { 0, { 0, 0, 0 }, 3, 0, nullptr },
    { 0, { 0, 0, 0 }, 4, 0, nullptr },   { 0, { 0, 0, 0 }, 5, 0, nullptr },   { 0, { 0, 0, 0 }, 6, 0, nullptr },
    { 0, { 0, 0, 0 }, 7, 0, nullptr },   { 0, { 0, 0, 0 }, 8, 0, nullptr },   { 0, { 0, 0, 0 }, 9, 0, nullptr },
    { 0, { 0, 0, 0 }, 10, 0, nullptr },  { 0, { 0, 0, 0 }, 11, 0, nullptr },  { 0, { 3, 0, 0 }, 12, 0, nullptr },
    { 0, { 0, 0, 0 }, 13, 0, nullptr },  { 0, { 0, 0, 0 }, 14, 0, nullptr },  { 0, { -3, 0, 0 }, 15, 0, nullptr },
};
inline const bone_tree_node* const kRootChildren[] = {
    &kPart[1], &kPart[2], &kPart[3], &kPart[4], &kPart[5], &kPart[6], &kPart[7], &kPart[8],
    &kPart[9], &kPart[10], &kPart[11], &kPart[12], &kPart[13], &kPart[14], &kPart[15],
};
inline const bone_tree_node kRoot = { 0, { 0, 0, 0 }, 0, 15, kRootChildren };

inline boss19_type_record type_data(u8 start_state = 4) {
    boss19_type_record r{};
    r.model_type = u8(kKind);
    r.start_state = start_state;
    for (u32& v : r.part_values) v = boss19_no_part;
    r.leave_path = 219;
    r.leave_frame = 1340;
    return r;
}

class Boss19 : public stage_test::Stage {
protected:
    void SetUp() override {
        Stage::SetUp();
        saved_tree_ = g_bone_tree_table[kKind];
        g_bone_tree_table[kKind] = &kRoot;
        fight_test::reset_play(4);
        g_camera_override = 0;
        g_screen_shake = 0;
        g_boss_gauge = 1.0f;
        std::memset(g_event_flags, 0, sizeof g_event_flags);
        std::memset(g_view_pos, 0, sizeof g_view_pos);
        g_boss19 = nullptr;
        g_boss19_actor = nullptr;
        for (actor_ref& r : g_boss19_blocks) r = {};
        for (player_record& p : g_players) p.state = player_state_playing;
        g_invulnerable_timer[0] = g_invulnerable_timer[1] = 0;
        g_player_targeted[0] = g_player_targeted[1] = 0;
    }
    void TearDown() override {
        for (auto& [id, n] : saved_counts_) g_motion_frame_counts[id] = n;
        g_bone_tree_table[kKind] = saved_tree_;
        for (auto& e : g_target_table) e = nullptr;
        g_boss19 = nullptr;
        g_boss19_actor = nullptr;
        for (actor_ref& r : g_boss19_blocks) r = {};
        Stage::TearDown();
    }

    // Spawned at (0, 0, -200) with the hit points given and constructed by one walk.
    actor* spawn(s16 hit_points = 100, u8 start_state = 4, u32 data_size = boss19_type_data) {
        data_ = type_data(start_state);
        return fight_test::spawn_constructed(boss19_init, hit_points, 0x414, &data_, data_size);
    }
    static boss19_control& ctl(actor* a) { return *boss19_control_of(a); }
    static void current(actor* a) {
        g_current_actor = a;
        g_boss19_actor = a;
        g_boss19 = boss19_control_of(a);
    }
    static bool ended(const actor* a) { return (a->flags & actor_ended) != 0; }
    static void walk() { task_run_tree(task_get_root()); }

    // Motion m gets frames 0..n for the test; restored at the end.
    void set_length(s32 m, s16 n) {
        saved_counts_.push_back({ m, g_motion_frame_counts[m] });
        g_motion_frame_counts[m] = n;
    }
    // The word target a block carries, or null.
    static word_target* target(actor* block) { return target_of_actor(block); }
    static actor* block(u32 slot) { return actor_ref_get(g_boss19_blocks[slot]); }

    std::vector<std::pair<s32, s16>> saved_counts_;
    boss19_type_record data_{};
    const bone_tree_node* saved_tree_ = nullptr;
};

} // namespace boss19_fixture
