// Breakable glass, run in the task walk: the set tables against each other, the panes of each
// set at their places, a shot that shatters a pane into shards that bounce and vanish, the
// variant-1 panes that stay broken until the flags' reset, and how a set ends.
#include "stage_fixture.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "actor_registry.h"
#include "collision_manager.h"
#include "glass_content.h"
#include "glass_panes.h"
#include "lantern_content.h"
#include "prop_kinds.h"
#include "prop_record.h"
#include "prop_services.h"
#include "stage_services.h"
#include "stage_view_camera.h"
#include "typing_records.h"

namespace {

// Checks the glass tables against each other, then runs glass sets in the task tree. place()
// creates a set through the prop kind table and returns its panes in task order, which is pane
// order; shoot() raises the hit flags that the next frame() acts on. Game mode, stage, area,
// script section, camera path and ground height are globals that change how glass behaves, so
// SetUp fixes them and a test alters the ones it studies. The one-time flags outlast a set and are
// put back only by their reset.
[[maybe_unused]] ::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(new TaskHeapEnvironment);

using stage_test::g_cues;
using stage_test::g_draws;

class Glass : public stage_test::Stage {
protected:
    void SetUp() override {
        Stage::SetUp();
        g_game_mode = 0;
        g_stage = 2;
        g_area = 0;
        g_script_section = 0;
        g_event_value = 0;
        g_camera_path_id = 0;
        g_camera_path_frame = 0;
        // The floor for falling shards, which come to rest one above it, at -19.
        g_ground_height = -20.0f;
        std::memset(g_event_flags, 0, sizeof g_event_flags);
        for (player_record& p : g_players) p.prop_shots = 0;
        prop_once_flags_reset();
        target_slots_clear();
    }
    // The set number goes in through make_actor; the actor's variant is then 40, the index of
    // glass among the prop kinds and not a glass set. The limit is how many section changes the
    // set outlives. The whole tree is scanned, so panes of an earlier set still alive would be
    // returned too.
    static std::vector<glass_pane*> place(s16 variant, u16 limit = 3) {
        actor* s = make_actor(variant, s16(limit));
        s->variant = 40;
        g_prop_kinds[40].create(s);
        std::vector<glass_pane*> out;
        for (task_header* t = task_get_root()->first_pre; t; t = t->next)
            if (t->update == prop_glass_run) out.push_back(glass_pane_of(t));
        return out;
    }
    static bool alive(const glass_pane* g) {
        // Searches the list by address and reads nothing through the pane, whose block may already
        // be freed.
        for (task_header* t = task_get_root()->first_pre; t; t = t->next)
            if (glass_pane_of(t) == g) return t->update != nullptr && t->alive;
        return false;
    }
    // Marks the pane as hit by player 0, whose prop_shots then counts it. Nothing changes until
    // the next frame().
    static void shoot(glass_pane* g) { g->prop.head.flags |= prop_flag_hit | prop_flag_hit_player0; }
    static u32 shard_draws() {
        u32 n = 0;
        // Counts what has gathered in g_draws, so a caller that wants one frame clears the list
        // first.
        for (const stage_test::draw& d : g_draws)
            if (d.model >= glass_shard_model_first && d.model < glass_shard_model_first + glass_shard_count) ++n;
        return n;
    }
    static bool registered(const glass_pane* g) {
        // Looks through the collision list as it stands; callers empty it before a frame to see
        // who registered in that frame.
        for (u32 i = 0; i < collide_registration_count(); ++i)
            if (collide_registration(i)->object == &g->prop.head) return true;
        return false;
    }
};

// ---- Tables

TEST(GlassTables, EverySetHasAPlaceForEachPaneAndModelsInThePack) {
    for (s32 v = 0; v < glass_variant_count; ++v) {
        EXPECT_EQ(glass_places[v].count, glass_set_counts[v]) << v;
        EXPECT_GT(glass_shard_scales[v], 0) << v;
        // A broken pane uses the model number after its whole one, so both must be in the pack.
        // Set 0 takes its whole model from a constant of its own.
        const u32 whole = v == 0 ? glass_house_window_model : glass_models[v];
        for (u32 m : { whole, whole + 1 })
            EXPECT_NE(std::find(glass_model_ids.begin(), glass_model_ids.end(), m), glass_model_ids.end()) << v << ": " << m;
    }
    for (u32 m : glass_whole_models)
        EXPECT_EQ(std::count(glass_model_ids.begin(), glass_model_ids.end(), m + 1), 1) << "each broken model once: " << m;
    // Variant 1's panes each remember through a one-time group of their own.
    EXPECT_LE(glass_set_counts[1], prop_once_group_count);
    for (u32 i = 0; i < glass_places[1].count; ++i) {
        const glass_row& r = glass_places[1].rows[i];
        for (f32 a : { r.angle_x, r.yaw, r.angle_z }) EXPECT_LE(std::abs(a), 360.0f) << i;
    }
    // The shards are the lantern group's.
    EXPECT_EQ(glass_shard_model_first, shard_model_first);
    EXPECT_LE(glass_shard_count, shard_model_count);
    // Variant 9's frames stand where its two panes are.
    for (u32 i = 0; i < 2; ++i) {
        EXPECT_FLOAT_EQ(glass_places[9].rows[i].x, glass_frame_places[i][0]);
        EXPECT_FLOAT_EQ(glass_places[9].rows[i].z, glass_frame_places[i][2]);
    }
}

// ---- Sets

TEST_F(Glass, EachVariantMakesItsPanesAndOneOutOfRangeNone) {
    for (s16 v = 0; v < glass_variant_count; ++v) {
        // The fixture has already run SetUp, so each case tears down first. This also frees the
        // last set's panes, which place() would otherwise return again.
        TearDown();
        SetUp();
        const std::vector<glass_pane*> panes = place(v);
        ASSERT_EQ(panes.size(), glass_set_counts[v]) << v;
        for (u32 i = 0; i < panes.size(); ++i) {
            const prop_record& p = panes[i]->prop;
            EXPECT_EQ(p.index, s16(i));
            EXPECT_EQ(p.variant, v);
            EXPECT_EQ(p.value, 3);
            EXPECT_EQ(p.head.radius, 5.5f);
            // Set 0 is turned about a corner, so its places are not its rows; it and set 1 have
            // tests of their own.
            if (v >= 2) {
                EXPECT_EQ(p.position[2], glass_places[v].rows[i].z) << v << " " << i;
                EXPECT_EQ(u32(p.model), glass_models[v]) << v;
            }
        }
    }
    // 20 is the first number past the last set, 19.
    for (s16 v : { s16(-1), s16(20), s16(99) }) {
        TearDown();
        SetUp();
        EXPECT_TRUE(place(v).empty()) << v;
        EXPECT_EQ(tasks_with(nullptr), 0u) << v;
    }
}

TEST_F(Glass, TheHousePanesAreTurnedAboutItsCorner) {
    const std::vector<glass_pane*> panes = place(0);
    ASSERT_EQ(panes.size(), 8u);
    // Pane 0: the corner plus its offset (18.942, 0, 2.629) turned by 0x278D (55.5 degrees).
    const f32 a = f32(0x278D) / 65536.0f * 6.2831853f;
    const f32 x = 18.942f, z = 2.629f;
    const f32* p = panes[0]->prop.position;
    EXPECT_NEAR(p[1], 16.821f, 1e-4f);
    // The distance from the corner must stay hypot(18.942, 2.629), about 19.12, whichever way it
    // turns.
    EXPECT_NEAR(std::hypot(p[0] - 16.473f, p[2] - 4.749f), std::hypot(x, z), 1e-3f) << "only turned, never stretched";
    // 18.942 * 0.565 + 2.629 * 0.825 is about 12.87. The absolute value leaves the side of the
    // corner open.
    EXPECT_NEAR(std::abs(p[0] - 16.473f), std::abs(x * std::cos(a) + z * std::sin(a)), 1e-3f);
    EXPECT_EQ(u32(panes[0]->prop.model), glass_house_window_model);
}

TEST_F(Glass, PerPaneLooksOfTheShapedSets) {
    // Yaw is in 65536 steps a turn, so 0x4000 is a quarter turn. The stored number is compared
    // unwrapped: 0xC000 and -0x4000 face the same way but are different results here.
    struct { s16 variant; u32 pane; s32 yaw; f32 scale; } cases[] = {
        { 6, 2, 0x4000, 1.5f }, { 6, 3, 0xC000, 1.5f }, { 9, 1, 0, 0.8f },   { 11, 1, 10638, 0.5946f },
        { 12, 2, 29830, 0.906f }, { 12, 3, 0, 1.0f },   { 19, 0, 10638, 1.0f }, { 19, 1, -0x4000, 1.0f },
        { 17, 0, -0x4000, 1.0f }, { 13, 0, -22112, 1.0f },
    };
    for (const auto& c : cases) {
        TearDown();
        SetUp();
        const std::vector<glass_pane*> panes = place(c.variant);
        ASSERT_GT(panes.size(), c.pane);
        EXPECT_EQ(panes[c.pane]->prop.angles[1], c.yaw) << c.variant << " " << c.pane;
        EXPECT_FLOAT_EQ(panes[c.pane]->prop.scale[0], c.scale) << c.variant << " " << c.pane;
    }
}

// ---- Shots

TEST_F(Glass, AShotShattersThePaneIntoShardsThatBounceAndVanish) {
    glass_pane* g = place(2)[1];
    // Emptied so that the registration found after the frame is this frame's own.
    collide_clear_lists();
    frame();
    EXPECT_TRUE(registered(g));
    EXPECT_FLOAT_EQ(g->prop.head.hit_pos[1], glass_places[2].rows[1].y + 8.0f) << "the tall window's shot point";
    shoot(g);
    g_draws.clear();
    frame();
    EXPECT_EQ(u32(g->prop.model), glass_models[2] + 1u);
    EXPECT_EQ(g_players[0].prop_shots, 1u);
    ASSERT_EQ(g_cues.size(), 1u);
    // Either of two cues may be picked, so the test accepts both.
    EXPECT_TRUE(g_cues[0] == 0x2D16A9u || g_cues[0] == 0x2C16A9u);
    EXPECT_EQ(shard_draws(), 40u);
    // Shards fly, fall, never go through the ground (they sit one above it), and after 100
    // frames are neither drawn nor moved; the pane keeps its broken model and takes no shot.
    u32 frames_with_shards = 1;
    for (u32 f = 0; f < 150; ++f) {
        g_draws.clear();
        collide_clear_lists();
        // Hit again on each pass, to show that the broken pane ignores it: shots and cues must
        // still be 1 afterwards.
        shoot(g);
        frame();
        if (shard_draws()) {
            EXPECT_EQ(shard_draws(), 40u);
            ++frames_with_shards;
        }
        // The small margin allows for float rounding at the resting height.
        for (const glass_shard& s : g->shards) ASSERT_GE(s.position[1], g_ground_height + 1.0f - 1e-4f);
        EXPECT_FALSE(registered(g));
    }
    EXPECT_EQ(frames_with_shards, 100u);
    // A copy of one shard's bytes; if it still moved or turned, the comparison after the next
    // frame would differ.
    const glass_shard before = g->shards[7];
    frame();
    EXPECT_EQ(std::memcmp(&before, &g->shards[7], sizeof before), 0) << "still";
    EXPECT_EQ(g_players[0].prop_shots, 1u) << "a broken pane takes no more shots";
    EXPECT_EQ(g_cues.size(), 1u);
    EXPECT_EQ(u32(g->prop.model), glass_models[2] + 1u);
    EXPECT_TRUE(alive(g));
}

TEST_F(Glass, ShardsFallThroughTheGroundOnlyOnStageOneAreaSixteen) {
    g_stage = 1;
    g_area = 16;
    glass_pane* g = place(3)[0];
    shoot(g);
    // Ninety frames is within the shards' 100, so they are still moving when measured.
    for (u32 f = 0; f < 90; ++f) frame();
    f32 lowest = 1e9f;
    for (const glass_shard& s : g->shards) lowest = std::min(lowest, s.position[1]);
    // Elsewhere a shard stops one above the ground, so a single one below it shows that the floor
    // is off here.
    EXPECT_LT(lowest, g_ground_height);
}

TEST_F(Glass, ShotHeightsByModel) {
    // The shot point's height above the pane's own position. Sets 6 and 16 give 0, so theirs is
    // level with that position.
    struct { s16 variant; f32 height; } cases[] = { { 0, 2.5f }, { 3, 8.0f }, { 5, 5.0f }, { 8, 5.0f }, { 6, 0.0f }, { 16, 0.0f } };
    for (const auto& c : cases) {
        TearDown();
        SetUp();
        glass_pane* g = place(c.variant)[0];
        frame();
        EXPECT_FLOAT_EQ(g->prop.head.hit_pos[1] - g->prop.position[1], c.height) << c.variant;
    }
}

TEST_F(Glass, AShopWindowBrokenOnceStaysBrokenUntilTheReset) {
    // Limit 0 makes the first section change end the set, which the second half of the test needs.
    std::vector<glass_pane*> panes = place(1, 0);
    ASSERT_EQ(panes.size(), 12u);
    EXPECT_EQ(panes[4]->prop.model, 6299);
    shoot(panes[4]);
    frame();
    EXPECT_EQ(panes[4]->prop.model, 6300);
    // After a reset a flag is 1 for whole; breaking pane 4 writes 0 at its own index.
    EXPECT_EQ(g_prop_once_flags[4], 0);
    // The set ends with its section, and the stage places it again.
    g_script_section = 1;
    frame();
    task_free_ended();
    ASSERT_EQ(tasks_with(prop_glass_run), 0u);
    panes = place(1, 0);
    ASSERT_EQ(panes.size(), 12u);
    for (u32 i = 0; i < 12; ++i) EXPECT_EQ(panes[i]->prop.model, i == 4 ? 6300 : 6299) << i;
    shoot(panes[4]);
    g_draws.clear();
    frame();
    // The count stays at the 1 from the first break: a pane placed as broken ignores the hit and
    // throws no shards.
    EXPECT_EQ(g_players[0].prop_shots, 1u) << "it cannot be shot again";
    EXPECT_EQ(shard_draws(), 0u);
    EXPECT_EQ(panes[4]->prop.model, 6300);
    // The next stage start makes the windows whole again.
    task_free_all();
    task_start_tree(nullptr);
    prop_once_flags_reset();
    panes = place(1, 0);
    EXPECT_EQ(panes[4]->prop.model, 6299);
    shoot(panes[4]);
    frame();
    // The shot count was not reset, so the new break makes 2.
    EXPECT_EQ(g_players[0].prop_shots, 2u);
}

TEST_F(Glass, InGameModeThreeTheShopWindowsForget) {
    g_game_mode = 3;
    // Marked as broken beforehand, to show that mode 3 does not read the flag. Pane 5 below shows
    // that it does not write it either.
    g_prop_once_flags[2] = 0;
    std::vector<glass_pane*> panes = place(1);
    EXPECT_EQ(panes[2]->prop.model, 6299) << "always whole";
    shoot(panes[5]);
    frame();
    EXPECT_EQ(panes[5]->prop.model, 6300);
    EXPECT_EQ(g_prop_once_flags[5], 1) << "and never marked";
}

TEST_F(Glass, ASetEndsWithItsSectionsAndTheTimeline) {
    // With a limit of 3 the set lives through three section changes and ends at the fourth. Flag
    // 119 ends it on stage 1 but not on stage 3. Camera path 116 ends it at frame 80 but not at
    // 10, while path 119 does so at 10.
    struct { u32 stage; u8 flag_119; u32 path; s32 frame; s16 sections; bool ends; } cases[] = {
        { 2, 0, 0, 0, 3, false }, { 2, 0, 0, 0, 4, true }, { 1, 1, 0, 0, 0, true }, { 3, 1, 0, 0, 0, false },
        { 2, 0, 116, 80, 0, true }, { 2, 0, 119, 10, 0, true }, { 2, 0, 116, 10, 0, false },
    };
    for (const auto& c : cases) {
        TearDown();
        SetUp();
        g_stage = c.stage;
        glass_pane* g = place(5, 3)[0];
        g_event_flags[119] = c.flag_119;
        g_camera_path_id = c.path;
        g_camera_path_frame = c.frame;
        // The section rises one at a time with a frame after each, so that the running set sees
        // each change.
        for (s16 s = 1; s <= c.sections; ++s) {
            g_script_section = s;
            frame();
        }
        frame();
        EXPECT_EQ(alive(g), !c.ends) << c.stage << " " << c.path << " " << c.sections;
    }
}

TEST_F(Glass, VariantNineDrawsTheFrameOfEachPane) {
    std::vector<glass_pane*> panes = place(9);
    frame();
    // The frames use numbers of their own, 6449 for whole and 6450 for broken, 150 above the pane
    // models 6299 and 6300.
    const std::vector<stage_test::draw> frames = draws_of(6299 + 150);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_FLOAT_EQ(frames[0].matrix[12], 86.2678f);
    EXPECT_FLOAT_EQ(frames[1].matrix[12], 127.8322f);
    shoot(panes[0]);
    // Without clearing, draws from the first frame would mix with those after the shot.
    g_draws.clear();
    frame();
    EXPECT_EQ(draws_of(6300 + 150).size(), 1u) << "a broken pane's frame is the broken one";
}

} // namespace
