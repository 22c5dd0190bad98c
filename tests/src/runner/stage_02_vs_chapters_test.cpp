// Stage 2's VS Boss chapters played headless from the mode select over the pack the build wrote:
// chapter 3 (area 15, the first form) and chapter 4 (area 17, the second) each start with the
// VS Boss clock's object; the trio makes no entrance, shows its card and fights (180 life,
// six real words) once its flag is up, and the clock runs; then the chain comes in the same
// form, is typed down in five words, its fall stops the clock, its flag ends it and the stage
// ends on the VS Boss result with the chapter's level cleared. Each form's effects are drawn
// from loaded models: the first form's spray and water splash, the second's burst markers,
// ground bump and dust.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "../../../tools/content/stage_scripts/story_stages.h"   // and with it stage 2's VS chapters
#include "../../../tools/content/chain_field_collision.h"
#include "actor_record.h"
#include "boss45.h"
#include "boss45_effect_content.h"
#include "boss45_trio_typing.h"
#include "caption_banner_pictures.h"
#include "caption_pictures.h"
#include "collision_manager.h"
#include "collision_meshes.h"
#include "event_script.h"
#include "game_runner.h"
#include "game_state.h"
#include "game_update.h"
#include "framework_services.h"
#include "matrix_transforms.h"
#include "model_bank.h"
#include "picture_watch.h"
#include "scenery_tables.h"
#include "area_scenery.h"
#include "stage_progress.h"
#include "stage_services.h"
#include "task_tree.h"
#include "vs_boss_entry.h"
#include "vs_boss_pictures.h"
#include "word_panels.h"
#include "word_typing.h"

namespace {

using game_runner::Runner;

u32 tasks_with(void (*update)(task_header*)) {
    u32 n = 0;
    for (task_header* t = task_get_root()->first_pre; t; t = t->next)
        if (t->alive && t->update == update) ++n;
    return n;
}

actor* the_chain() {
    for (task_header* t = task_get_root()->first_pre; t; t = t->next)
        if (t->alive && t->update == boss45_chain_update) return actor_of(t);
    return nullptr;
}

bool not_chain(const actor* a) { return a->task.update != boss45_chain_update || (a->word_class & word_class_word_off); }

// The ground bump's mound and clods while the chain's front end is under the field's earth (where
// the bump raises it): how often they were drawn, and how often a sphere lay wholly off the
// 640 x 480 view.
struct MoundSight {
    u32 drawn = 0, off_view = 0;
};
MoundSight g_mound;

bool front_under_field(const actor& chain) {
    const f32* p = chain.ground_pos;
    const f32 x = p[0] - wqcontent::kChainForm1.centreX, z = p[2] - wqcontent::kChainForm1.centreZ;
    return p[1] < wqcontent::kChainFieldTop && x >= wqcontent::kChainFieldPatchX0 && x <= wqcontent::kChainFieldPatchX1 &&
           z >= wqcontent::kChainFieldPatchZ0 && z <= wqcontent::kChainFieldPatchZ1;
}

// The model's bounding sphere through the matrix it is drawn with (model to view space), against
// the screen's edges as the view projects (x right, y up, the eye looking down -z).
bool sphere_off_view(u32 id) {
    f32 bounds[4], view[3];
    model_get_bounds(id, bounds);
    if (bounds[3] < 0) return true;
    matrix_transform_point(bounds, view);
    if (view[2] > -bounds[3]) return true;   // at or behind the eye
    const f32 d = -view[2], F = g_focal_scale;
    const f32 sx = 320 + F * view[0] / d, sy = 240 - F * view[1] / d, r = F * bounds[3] / d;
    return sx + r < 0 || sx - r > 640 || sy + r < 0 || sy - r > 480;
}

// Every model drawn, and those drawn while their group is not loaded (they would draw nothing).
std::set<u32> g_drawn, g_unloaded;
void watch_draws(const char*, u32 id, f32) {
    g_drawn.insert(id);
    if (!model_slot_loaded(id) && model_group_of(id) != model_group_none) g_unloaded.insert(id);
    const actor* chain = g_boss45.members[0];
    const bool bump_model =
        id == boss45_bump_mound.first || (id >= boss45_bump_places.first && id < boss45_bump_places.first + boss45_bump_places.count);
    if (bump_model && chain && chain->task.update == boss45_chain_update && front_under_field(*chain)) {
        ++g_mound.drawn;
        if (sphere_off_view(id)) ++g_mound.off_view;
    }
}
struct DrawWatch {
    DrawWatch() { g_drawn.clear(), g_unloaded.clear(), g_mound = {}, model_bank_set_draw_watch_for_test(watch_draws); }
    ~DrawWatch() { model_bank_set_draw_watch_for_test(nullptr); }
};

// Vertices of the field's collision that stand above its top: what the ground bump raised.
u32 raised_field_vertices() {
    const u8* mesh = collide_mesh_by_id(wqcontent::kChainFieldMesh);
    if (!mesh) return 0;
    u32 groups = 0, raised = 0;
    std::memcpy(&groups, mesh, 4);
    const auto* group = reinterpret_cast<const collision_group_head*>(mesh + 4);
    for (u32 g = 0; g < groups; ++g) {
        const auto* polygons = reinterpret_cast<const collision_polygon*>(group + 1);
        for (u32 p = 0; p < group->polygon_count; ++p)
            for (const auto& v : polygons[p].vertex) raised += v[1] > wqcontent::kChainFieldTop + 0.01f ? 1u : 0u;
        group = reinterpret_cast<const collision_group_head*>(polygons + group->polygon_count);
    }
    return raised;
}

struct Chapter {
    u16 chapter;
    u32 area;
    u8 form;
    u32 scenery;
    s16 route_points;
};

// From the mode select to the chosen chapter's stage and area.
void enter_chapter(Runner& r, const Chapter& c) {
    vs_boss_entry::to_vs_boss_entry(r, u16(1u << c.chapter));
    if (::testing::Test::HasFatalFailure()) return;
    r.press(r.frame(), game_runner::scan_enter);
    ASSERT_TRUE(r.run_until(vs_boss_entry::menu_running, 300)) << "no VS Boss menu";
    r.run(70);   // the input is held off while the menu settles
    r.press(r.frame(), game_runner::scan_enter);
    ASSERT_TRUE(r.run_until([] { return !vs_boss_entry::menu_running(); }, 10));
    EXPECT_EQ(g_course, s8(c.chapter));
    EXPECT_EQ(g_stage, 2u);
    EXPECT_EQ(g_area, c.area);
}

// The trio without its entrance: its card and the clock on the flags, six real words.
void trio_fight(Runner& r, const Chapter& c) {
    ASSERT_TRUE(r.run_until([] { return tasks_with(boss45_member_update) == 3; }, 600)) << "the trio never came";
    EXPECT_EQ(g_boss45.form, c.form);
    EXPECT_EQ(g_boss45.life, 180);
    EXPECT_EQ(tasks_with(boss45_figure_update), 0u) << "a figure to throw in VS Boss";
    EXPECT_EQ(g_boss_fight, 0u) << "the clock before the fight";
    ASSERT_TRUE(r.run_until([] { return tasks_with(boss45_title_card_update) > 0; }, 900)) << "the trio's card never came";
    ASSERT_TRUE(r.run_until([] { return g_boss45.phase == boss45_phase_fight; }, 900)) << "the fight never started";
    EXPECT_EQ(g_boss_fight, 1u) << "the fight starts the clock";
    u32 words = 0;
    const u32 cap = r.frame() + 20000;
    while (g_boss45.phase == boss45_phase_fight && r.frame() < cap && g_players[0].lives > 0)
        words += boss45_typing::type_real_word_step(r);
    EXPECT_EQ(words, 6u) << "180 life at 30 a word";
    ASSERT_GE(g_boss45.phase, boss45_phase_defeat) << "lives " << g_players[0].lives;
    EXPECT_EQ(g_boss_fight, 1u) << "the clock stops only with the chain";
}

// The chain in the chapter's form, typed down; its fall stops the clock.
void chain_fight(Runner& r, const Chapter& c) {
    ASSERT_TRUE(r.run_until([] { const actor* a = the_chain(); return a && a->state == 10; }, 1500))
        << "the chain never travelled";
    EXPECT_EQ(tasks_with(boss45_member_update), 0u) << "the trio outlived its fight";
    actor* chain = the_chain();
    const boss45_body* b = boss45_body_of(chain);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(g_boss45.form, c.form);
    EXPECT_EQ(b->point_count, c.route_points);
    EXPECT_EQ(g_area_scenery, s16(c.scenery));
    EXPECT_EQ(raised_field_vertices(), 0u) << "the field stood raised before the chain came";
    const s32 time = g_boss_time;
    u32 words = 0;
    const u32 cap = r.frame() + 20000;
    while (chain->hp > 0 && r.frame() < cap && g_players[0].lives > 0) {
        const s16 hp = chain->hp;
        game_runner::type_next_word(r, not_chain);
        if (chain->hp < hp) ++words;
    }
    ASSERT_LE(chain->hp, 0) << "not beaten after " << words << " words; lives " << g_players[0].lives;
    EXPECT_EQ(words, 5u) << "120 hit points at 24 a word";
    if (c.form == 1) {
        EXPECT_GT(raised_field_vertices(), 0u) << "the ground bump raised no earth under the chain";
    }
    EXPECT_EQ(g_boss_fight, 0u) << "the chain's fall stops the clock";
    EXPECT_GT(g_boss_time, time) << "the clock ran through the chain's fight";
    ASSERT_TRUE(r.run_until([] { return the_chain() == nullptr; }, 900)) << "the flag never ended the chain";
    ASSERT_TRUE(r.run_until([] { return g_scene_state == 16; }, 900)) << "no result; state " << g_scene_state;
    EXPECT_EQ(g_boss_levels[c.chapter], 1u) << "level 0 of the chapter cleared";
}

void expect_drawn(const boss45_effect_run& run, const char* what) {
    for (u32 id = run.first; id < run.first + run.count; ++id)
        EXPECT_EQ(g_drawn.count(id), 1u) << what << " frame " << id << " never drawn";
}

void play_chapter(const Chapter& c) {
    Runner r;
    enter_chapter(r, c);
    if (::testing::Test::HasFatalFailure()) return;
    const DrawWatch watch;
    const picture_watch::Watch pictures;
    trio_fight(r, c);
    if (::testing::Test::HasFatalFailure()) return;
    chain_fight(r, c);
    if (::testing::Test::HasFatalFailure()) return;
    for (u32 id : boss45_title_models) EXPECT_EQ(g_drawn.count(id), 1u) << "card model " << id << " was not drawn";
    expect_drawn(boss45_charge_claw, "charge claw");
    if (c.form == 0) {
        expect_drawn(boss45_side_spray, "side spray");
        expect_drawn(boss45_water_splash, "water splash");
    } else {
        expect_drawn(boss45_ground_splash, "dust");
        expect_drawn(boss45_burst_frames, "burst marker");
        expect_drawn(boss45_bump_mound, "ground bump");
        // The bump's models stand where it raises the earth, in the view that follows the chain.
        EXPECT_GT(g_mound.drawn, 300u) << "the bump's models were seldom drawn while it rose";
        EXPECT_EQ(g_mound.off_view, 0u) << "of " << g_mound.drawn << " draws while the bump rose";
    }
    // The stage's intro picture, the clock at the foot of the screen, the trio's banner on its
    // plate and the chain's caption as it comes: every picture is drawn from a loaded group.
    EXPECT_EQ(pictures.faults(), "");
    EXPECT_TRUE(pictures.drawn(caption_banner_plate)) << "the banner's plate was never drawn";
    for (u32 id = vs_picture_clock_digit0; id < vs_picture_clock_digit0 + 10u; ++id)
        EXPECT_TRUE(pictures.drawn(id)) << "clock digit " << id << " never drawn";
    const u32 intro = vs_picture_intro_first + vs_picture_intro_tiles * 2;
    for (u32 id = intro; id < intro + vs_picture_intro_tiles; ++id)
        EXPECT_TRUE(pictures.drawn(id)) << "stage 2's intro tile " << id << " never drawn";
    for (u32 id : g_unloaded) ADD_FAILURE() << "model " << id << " of group " << model_group_of(id) << " drawn but not loaded";
    for (const char* bad : { "event script halted", "boss 0x45", "is missing", "cannot be read", "has no entry", "has no script", "more than its" })
        EXPECT_TRUE(r.lines_with(bad).empty()) << r.lines_with(bad).front();
}

TEST(Stage2VsChapters, ChapterThreePlaysTheFirstFormToItsFall) {
    play_chapter({ 3, wqcontent::kStage02VsFirstFormArea, 0, scenery_stage0_chain_lake, 2313 });
}

TEST(Stage2VsChapters, ChapterFourPlaysTheSecondFormWithItsEffects) {
    play_chapter({ 4, wqcontent::kStage02VsSecondFormArea, 1, scenery_stage0_chain_field, 2349 });
}

} // namespace
