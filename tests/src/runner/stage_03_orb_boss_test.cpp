// Story stage 3's orb boss played headless over the pack the build wrote: the run resumes at the
// boss's area, where the boss hangs over its arena with its eight orbs, drops and lands as the
// intro's camera comes round, wakes and fights. Typing the words that show (its orbs', its
// minions', its letters') brings it down: its defeat leaves the enemy count once, the orbs and
// the boss end with the exit's blast, and the stage ends with its tally. The hoppers' area
// before it makes its group.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>
#include <string>

#include "../../../tools/content/stage_scripts/stage_03_orb_boss.h"
#include "actor_record.h"
#include "area_scenery.h"
#include "camera_paths.h"
#include "camera_slots.h"
#include "light_faders.h"
#include "model_bank.h"
#include "orb_boss_content.h"
#include "scenery_tables.h"
#include "stage_sky.h"
#include "caption_banner_pictures.h"
#include "framework_services.h"
#include "player_records.h"
#include "game_runner.h"
#include "hopper_content.h"
#include "hopper_group.h"
#include "motion_bank.h"
#include "orb_boss.h"
#include "picture_groups.h"
#include "texture_table.h"
#include "stage_services.h"
#include "task_tree.h"
#include "typing_records.h"
#include "word_target.h"
#include "word_typing.h"

namespace {

using game_runner::Runner;

actor* the_boss() {
    for (task_header* t = task_get_root()->first_pre; t; t = t->next)
        if (t->alive && t->update == orb_boss_update) return reinterpret_cast<actor*>(t);
    return nullptr;
}

u32 live_tasks(task_update_fn update) {
    u32 n = 0;
    for (task_header* t = task_get_root()->first_pre; t; t = t->next)
        if (t->alive && t->update == update) ++n;
    return n;
}

void enter(Runner& r, u32 area, u32 seed) {
    ASSERT_TRUE(r.start(seed));
    ASSERT_TRUE(r.boot_to_mode_select());
    ASSERT_TRUE(r.enter_story_at_stage(3, s32(area))) << "area " << g_area;
}

TEST(Stage3OrbBoss, TheBossIsFoughtToItsDefeatByTypingTheWordsThatShow) {
    Runner r;
    ASSERT_NO_FATAL_FAILURE(enter(r, wqcontent::stage03orb::kOrbBossArea, 53));
    ASSERT_TRUE(r.run_until([] { return the_boss() != nullptr; }, 600)) << "no boss came";
    EXPECT_EQ(live_tasks(orb_boss_orb_update), 8u) << "its eight orbs";
    ASSERT_TRUE(r.run_until([] { return g_event_flags[50] != 0; }, 1200)) << "it never landed";
    ASSERT_TRUE(r.run_until([] { return the_boss() && the_boss()->state == 3; }, 400)) << "it never woke";
    EXPECT_EQ(g_enemy_count, 1u);
    g_players[0].lives = 99;   // the run tests the fight's end, not the players' endurance
    const u32 cap = r.frame() + 20000;
    u32 seen_state = 0, banners = 0;
    std::string banner_fault;
    bool plate_checked = false;
    while (the_boss() && the_boss()->state < 6 && r.frame() < cap) {
        seen_state |= 1u << the_boss()->state;
        if (g_orb_boss_letter_banner && g_orb_boss_letter_banner_done) {
            // The banner names the word of one of the letters on the screen.
            ++banners;
            const char* named = g_orb_boss_letter_banner->prompt.caption;
            bool carried = false;
            for (actor_ref& ref : g_orb_boss_letters) {
                actor* l = actor_ref_get(ref);
                const word_target* t = l ? target_of_actor(l) : nullptr;
                carried |= t && t->prompt.caption && named && std::strcmp(t->prompt.caption, named) == 0;
            }
            if (!carried && banner_fault.empty()) banner_fault = "frame " + std::to_string(r.frame());
        }
        if (!plate_checked && g_orb_boss_letter_banner && g_orb_boss_letter_banner_done) {
            // The letters' caption banner has slid in over its plate, from the group they asked for.
            plate_checked = true;
            u32 group = 0, entry = 0;
            ASSERT_TRUE(picture_lookup_id(caption_banner_plate, &group, &entry)) << "the plate is in no group";
            EXPECT_EQ(group, caption_banner_picture_group);
            EXPECT_EQ(picture_group_state(group), picture_group_loaded);
            EXPECT_NE(tex_get_handle(entry), nullptr) << "the plate has no texture";
        }
        game_runner::type_next_word(r);
        if (g_players[0].lives < 50) g_players[0].lives = 99;
    }
    actor* b = the_boss();
    ASSERT_TRUE(b == nullptr || b->state == 6) << "not defeated by frame " << r.frame() << "; state "
                                              << (b ? b->state : -1) << " hp " << (b ? b->hp : 0);
    EXPECT_NE(seen_state & (1u << 4), 0u) << "it summoned";
    EXPECT_NE(seen_state & (1u << 5), 0u) << "it ran its final phase";
    EXPECT_TRUE(plate_checked) << "no letters came";
    EXPECT_GT(banners, 0u);
    EXPECT_EQ(banner_fault, "") << "the banner named a word no letter carried";
    EXPECT_GE(g_players[0].points[0], 1500) << "the defeat's points";
    RecordProperty("fight_frames", int(r.frame()));
    ASSERT_TRUE(r.run_until([] { return g_enemy_count == 0; }, 600)) << "it never left the count";
    ASSERT_TRUE(r.run_until([] { return the_boss() == nullptr; }, 1200)) << "it never ended";
    EXPECT_EQ(live_tasks(orb_boss_orb_update), 0u) << "the orbs went with it";
    EXPECT_EQ(g_enemy_count, 0u);
    EXPECT_TRUE(r.lines_with("is missing").empty());
    EXPECT_TRUE(r.lines_with("has no entry").empty());
    EXPECT_TRUE(r.lines_with("cannot be read").empty());
}

TEST(Stage3OrbBoss, TheHoppersAreaMakesItsGroup) {
    Runner r;
    ASSERT_NO_FATAL_FAILURE(enter(r, wqcontent::stage03orb::kHopperArea, 59));
    ASSERT_TRUE(r.run_until([] { return live_tasks(hopper_update) > 0; }, 900)) << "no hoppers came";
    EXPECT_EQ(live_tasks(hopper_update), 4u);
    EXPECT_EQ(g_hopper_count, 4);
    for (s32 half = 0; half < 2; ++half)
        EXPECT_NE(motion_get_entry(hopper_half_motion + half, hopper_half_entries - 1), nullptr) << "half " << half << "'s flight";
    const u32 cap = r.frame() + 6000;
    while (live_tasks(hopper_update) > 0 && r.frame() < cap) game_runner::type_next_word(r);
    EXPECT_EQ(live_tasks(hopper_update), 0u) << "the hoppers were typed down";
    ASSERT_TRUE(r.run_until([] { return g_enemy_count == 0 && g_area != wqcontent::stage03orb::kHopperArea; }, 1200))
        << "the stage did not go on";
}

// Where a point lies on the 640 x 480 screen; false when it is at or behind the eye.
bool on_screen_point(const f32 p[3], f32* x, f32* y) {
    const f32* v = camera_displayed_view();
    f32 q[3];
    for (u32 c = 0; c < 3; ++c) q[c] = p[0] * v[c] + p[1] * v[4 + c] + p[2] * v[8 + c] + v[12 + c];
    if (!(q[2] < -1.0f)) return false;
    *x = 320.0f + q[0] * g_focal_scale / -q[2];
    *y = 240.0f - q[1] * g_focal_scale / -q[2];
    return true;
}

// The hoppers drop in ahead and the free camera turns to each attacker as it leaps: every frame
// of every leap, the leaping hopper is on the screen and in front of the eye. A player typing at
// a quick but human pace (a key every 8 frames) reads and types the group down before more than
// one of them has struck.
TEST(Stage3OrbBoss, TheHoppersStayInViewWhileTheyLeapAtThePlayers) {
    Runner r;
    ASSERT_NO_FATAL_FAILURE(enter(r, wqcontent::stage03orb::kHopperArea, 59));
    ASSERT_TRUE(r.run_until([] { return live_tasks(hopper_update) > 0; }, 900)) << "no hoppers came";
    u32 leap_frames = 0, outside = 0;
    std::string first_outside;
    r.watch("leaps", [&] {
        for (task_header* t = task_get_root()->first_pre; t; t = t->next) {
            if (!t->alive || t->update != hopper_update) continue;
            actor* h = reinterpret_cast<actor*>(t);
            if (hopper_block_of(h)->mode != hopper_leaping) continue;
            ++leap_frames;
            f32 x = 0.0f, y = 0.0f;
            const bool seen = on_screen_point(h->pos, &x, &y) && x >= 0.0f && x <= 640.0f && y >= 0.0f && y <= 480.0f;
            if (!seen && outside++ == 0)
                first_outside = "frame " + std::to_string(r.frame()) + " at " + std::to_string(x) + "," + std::to_string(y);
        }
        return s64(leap_frames);
    });
    const u32 lives = u32(g_players[0].lives);
    const u32 cap = r.frame() + 6000;
    while (live_tasks(hopper_update) > 0 && r.frame() < cap) game_runner::type_next_word(r, game_runner::no_actor, 8, 2);
    EXPECT_EQ(live_tasks(hopper_update), 0u) << "the hoppers were typed down";
    EXPECT_GT(leap_frames, 30u) << "no hopper leapt";
    EXPECT_EQ(outside, 0u) << "a leaping hopper left the view, first " << first_outside;
    EXPECT_LE(lives - u32(g_players[0].lives), 1u) << "the hoppers struck before their words could be typed";
}

actor* the_scenery_form() {
    for (task_header* t = task_get_root()->first_pre; t; t = t->next)
        if (t->alive && t->update == orb_boss_scenery_update) return reinterpret_cast<actor*>(t);
    return nullptr;
}

// The boss's models drawn from the bank while a watch runs.
std::set<u32> g_drawn;
void watch_drawn(const char*, u32 id, f32) {
    if (model_slot_loaded(id)) g_drawn.insert(id);
}
bool drew_the_boss_body() {
    for (u32 id : orb_boss_part_models)
        if (g_drawn.count(id)) return true;
    return false;
}

// The hoppers fight on the ledge under the heights, and the boss's scenery form hangs asleep
// under the arch ahead, in the view behind them; it is gone in the first frame of the intro's
// camera path, before the boss itself is seen hanging over the arch, and leaves no word-target
// entry behind.
TEST(Stage3OrbBoss, TheSceneryFormHangsAheadOfTheHoppersAndIsGoneWhenTheIntroBegins) {
    Runner r;
    ASSERT_NO_FATAL_FAILURE(enter(r, wqcontent::stage03orb::kHopperArea, 59));
    ASSERT_TRUE(r.run_until([] { return live_tasks(hopper_update) > 0; }, 900)) << "no hoppers came";
    actor* form = the_scenery_form();
    ASSERT_NE(form, nullptr) << "no scenery form over the ledge";
    EXPECT_EQ(the_boss(), nullptr) << "the boss itself came before its area";
    EXPECT_NEAR(form->pos[1], wqcontent::kOrbSceneryY, 0.01f);
    EXPECT_EQ(g_area_scenery, s16(scenery_stage0_orb_boss_heights));
    EXPECT_NEAR(g_ground_height, wqcontent::kOrbLedgeGround, 0.01f) << "the hoppers stand on the ledge";
    u32 seen = 0, frames = 0;
    g_drawn.clear();
    model_bank_set_draw_watch_for_test(watch_drawn);
    const u32 cap = r.frame() + 6000;
    while (live_tasks(hopper_update) > 0 && r.frame() < cap) {
        game_runner::type_next_word(r);
        f32 x = 0.0f, y = 0.0f;
        ++frames;
        seen += the_scenery_form() && on_screen_point(the_scenery_form()->pos, &x, &y) && x > 0.0f && x < 640.0f && y > 0.0f && y < 480.0f;
    }
    model_bank_set_draw_watch_for_test(nullptr);
    EXPECT_TRUE(drew_the_boss_body()) << "the scenery form was not drawn";
    EXPECT_GT(g_drawn.count(u32(scenery_model_orb_boss_heights)), 0u) << "the heights were not drawn";
    EXPECT_GT(seen * 2, frames) << "the scenery form was in the view in " << seen << " of " << frames << " frames";
    ASSERT_TRUE(r.run_until([] { return g_area == wqcontent::stage03orb::kOrbBossArea && g_camera_path_id == wqcontent::kOrbIntroPath; }, 1200))
        << "the intro never began";
    EXPECT_EQ(the_scenery_form(), nullptr) << "the scenery form stayed into the intro";
    for (actor* a : g_target_table) EXPECT_NE(a, form) << "its word-target entry stayed";
    ASSERT_TRUE(r.run_until([] { return the_boss() != nullptr; }, 60)) << "no boss came";
    EXPECT_NEAR(the_boss()->pos[0], wqcontent::kOrbHangX, 0.01f) << "the boss does not hang over the arch";
    EXPECT_TRUE(r.lines_with("is missing").empty());
    EXPECT_TRUE(r.lines_with("cannot be read").empty());
}

// The boss fights over its heights: their scenery and the still sky are drawn, the fog lets the
// boss show through (it ends well beyond the boss's farthest waypoint from the eye), and the
// mesa's top is the ground.
TEST(Stage3OrbBoss, TheBossFightsOverTheHeightsUnderTheSky) {
    Runner r;
    ASSERT_NO_FATAL_FAILURE(enter(r, wqcontent::stage03orb::kOrbBossArea, 53));
    ASSERT_TRUE(r.run_until([] { return the_boss() && the_boss()->state == 3; }, 1200)) << "it never woke";
    g_drawn.clear();
    model_bank_set_draw_watch_for_test(watch_drawn);
    r.run(120);
    model_bank_set_draw_watch_for_test(nullptr);
    EXPECT_EQ(g_area_scenery, s16(scenery_stage0_orb_boss_heights));
    EXPECT_GT(g_drawn.count(u32(scenery_model_orb_boss_heights)), 0u) << "the heights were not drawn";
    EXPECT_NE(g_sky_mode, u32(sky_mode_off)) << "no sky over the arena";
    EXPECT_GT(g_drawn.count(u32(sky_table[g_sky_kind % sky_kind_count].model)), 0u) << "the sky was not drawn";
    f32 farthest = 0.0f;
    for (const f32* w : orb_boss_waypoints)
        farthest = std::max(farthest, std::hypot(w[0] - wqcontent::kOrbEye[0], w[2] - wqcontent::kOrbEye[2]));
    EXPECT_GT(g_light_state.fog_end, 2.0f * farthest) << "the fog hides the boss";
    EXPECT_NEAR(g_ground_height, wqcontent::kOrbGround, 0.01f);
}

// Pattern 2 calls the orbs to pair up and sends the pairs off at the end of its motion: they
// are ready by then, fly at the players with their words open, and the boss waits for them. A
// launch before the pairs were ready found every orb idle, left the pairs waiting for ever, and
// the summon that waits on every orb never ended.
TEST(Stage3OrbBoss, TheOrbPairsAreReadyWhenTheBossSendsThem) {
    Runner r;
    ASSERT_NO_FATAL_FAILURE(enter(r, wqcontent::stage03orb::kOrbBossArea, 53));
    ASSERT_TRUE(r.run_until([] { return the_boss() && the_boss()->state == 3; }, 1200)) << "it never woke";
    g_players[0].lives = 99;
    orb_boss_block_of(the_boss())->pattern = 2;   // its first attack: the pairs
    ASSERT_TRUE(r.run_until([] { return the_boss()->step == 2 && orb_boss_block_of(the_boss())->sub == 1; }, 600))
        << "it never sent the pairs";
    u32 flying = 0;
    for (const orb_boss_orb_record& o : g_orb_boss_orbs) flying += o.active;
    EXPECT_GT(flying, 0u) << "no pair was ready when they were sent";
    u32 open_words = 0;
    ASSERT_TRUE(r.run_until([&] {
        for (actor* a : g_target_table)
            if (a && a->task.update == orb_boss_orb_update && a->state == 4 && (a->word_class & word_class_always_active)) ++open_words;
        return orb_boss_block_of(the_boss())->sub != 1;
    }, 1200)) << "the pairs never came back";
    EXPECT_GT(open_words, 0u) << "the flying pairs carried no open word";
}

} // namespace
