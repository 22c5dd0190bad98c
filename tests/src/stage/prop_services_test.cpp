// Prop lifetimes, endings, shot reactions, shot counts, shot registration and the fading part
// draw, run inside the task walk where ending a prop really ends its task.
#include "prop_fixture.h"

#include "actor_services.h"
#include "motion_tracks.h"
#include "play_state_reset.h"
#include "stage_select.h"
#include "word_target.h"

namespace {

using namespace prop_test;
using stage_test::g_draws;

// Runs during static initialisation, before any test starts. googletest takes ownership of the
// environment and deletes it, so nothing here frees it. The variable exists only to make the call
// happen.
[[maybe_unused]] ::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(new TaskHeapEnvironment);

class PropLife : public Props {
protected:
    // Frames a prop with the section rule lives through while the section changes before
    // every frame; stops counting at `frames`.
    static u32 frames_lived(s16 limit, u32 frames, s8 changes_before = 0) {
        prop_record* p = make_prop();
        p->value = limit;
        // Seeds the prop's own change count. The prop ends once the count passes the limit, so a
        // start of -1 buys one more change: limit 200 gives 201 frames lived instead of 200.
        p->section_changes = changes_before;
        g_work = prop_check_section_limit;
        u32 lived = 0;
        for (u32 f = 0; f < frames; ++f) {
            // The change comes before the frame, so each update sees exactly one new change. With
            // limit 1 the first frame brings the count to 1 and the prop lives; the second brings
            // it to 2 and ends it, so `lived` is 1.
            g_script_section = s16(g_script_section + 1);
            frame();
            // Tested before the increment, so the frame in which the prop ends is not counted. A
            // result equal to `frames` would mean that the prop never ended.
            if (tasks_with(run_work) == 0) break;
            ++lived;
        }
        return lived;
    }
};

TEST_F(PropLife, TheSectionLimitCountsChanges) {
    struct Case { s16 limit; u32 lived; };
    // Limits past a signed byte's range still end the prop at their limit + 1-th change.
    const Case cases[] = { { 0, 0 }, { 1, 1 }, { 11, 11 }, { 127, 127 }, { 200, 200 }, { 254, 254 } };
    for (const Case& c : cases) {
        // Each case starts from a fresh tree because frames_lived watches the number of run_work
        // tasks, and a prop left from the previous case would keep that number above zero.
        task_free_all();
        task_start_tree(nullptr);
        EXPECT_EQ(frames_lived(c.limit, 300), c.lived) << "limit " << c.limit;
    }
    // The item box starts its count at -1: one change more than its limit.
    for (const Case& c : { Case{ 0, 1 }, Case{ 200, 201 } }) {
        task_free_all();
        task_start_tree(nullptr);
        EXPECT_EQ(frames_lived(c.limit, 300, -1), c.lived) << "limit " << c.limit << " from -1";
    }
}

TEST_F(Props, ASectionLeftAloneKeepsTheProp) {
    prop_record* p = make_prop();
    // Limit 0 is the strictest case: a single change would end this prop, so surviving five frames
    // shows that frames alone are not counted.
    p->value = 0;
    g_work = prop_check_section_limit;
    for (u32 f = 0; f < 5; ++f) frame();
    EXPECT_EQ(tasks_with(run_work), 1u);
}

TEST_F(Props, EventFlag119EndsPropsOnStageOneOnly) {
    g_event_flags[119] = 1;
    g_stage = 2;
    prop_record* p = make_prop();
    // The section stays the same throughout, so the limit of 5 cannot end the prop. The same prop
    // first survives stage 2 with the flag set, which leaves the stage as the only difference when
    // it ends.
    p->value = 5;
    g_work = prop_check_section_limit;
    frame();
    EXPECT_EQ(tasks_with(run_work), 1u);
    g_stage = 1;
    frame();
    EXPECT_EQ(tasks_with(run_work), 0u);
}

TEST_F(Props, EndingAPropLeavesTheTableDropsTheWordAndEndsItsTask) {
    g_scene = scene_stage_play;
    prop_record* p = make_prop();
    task_header* word = task_create_child(target_task_run, sizeof(word_target), prop_task(p));
    ASSERT_NE(word, nullptr);
    task_clear_work(word);
    p->head.task.owner = actor_tag_word_target;
    const s32 entry = target_slot_add(&p->head);
    ASSERT_GE(entry, 0);
    // A player's lock holds an index into the target table, and -1 means no target. Locking this
    // entry lets the test see that ending the prop also frees the player.
    g_target_player_lock[0] = entry;
    bool after_end = false;
    g_work = [&](prop_record* q) {
        prop_end(q);
        after_end = true;
    };
    // Only the tree walk is run here, not a whole frame(), so the ended task keeps its record and
    // its fields can be read until task_free_ended below.
    task_run_tree(task_get_root());
    EXPECT_FALSE(after_end);                       // prop_end does not return to the update
    EXPECT_EQ(p->head.task.alive, 0u);
    // The mask picks bits 31, 15 and 0. Ending must leave the upper two set and bit 0 clear,
    // whatever the other flags hold.
    EXPECT_EQ(p->head.flags & 0x80008001u, 0x80008000u);
    EXPECT_EQ(g_target_table[entry], nullptr);
    EXPECT_EQ(p->head.target_index, -1);
    EXPECT_TRUE(p->head.word_class & word_class_word_off);
    EXPECT_EQ(g_target_player_lock[0], -1);        // the word is let go
    task_free_ended();
    EXPECT_EQ(tasks_with(run_work), 0u);
}

TEST_F(Props, ReleasingTheWordEndsThePropWithoutTurningTheWordOff) {
    prop_record* p = make_prop();
    task_header* word = task_create_child(target_task_run, sizeof(word_target), prop_task(p));
    ASSERT_NE(word, nullptr);
    task_clear_work(word);
    p->head.task.owner = actor_tag_word_target;
    const s32 entry = target_slot_add(&p->head);
    g_target_player_lock[1] = entry;
    // Installed directly as the prop's update. The table entry, lock and flags must end up as they
    // do with prop_end; the difference is that word_class_word_off stays clear.
    g_work = prop_end_release_word;
    task_run_tree(task_get_root());
    EXPECT_EQ(p->head.task.alive, 0u);
    EXPECT_EQ(g_target_table[entry], nullptr);
    EXPECT_EQ(g_target_player_lock[1], -1);
    EXPECT_FALSE(p->head.word_class & word_class_word_off);
    EXPECT_EQ(p->head.flags & 0x80008001u, 0x80008000u);
    task_free_ended();
}

// A prop ended from another task's update: the caller must live on, the prop end by its next
// update without running its behaviour again.
u32 g_victim_runs = 0, g_caller_runs = 0;
prop_record* g_victim = nullptr;
void victim_run(task_header*) { ++g_victim_runs; }
void caller_run(task_header*) {
    // Ends the victim on the first run only. The caller runs again in the second frame, and by the
    // end of that frame the victim's task is gone, so g_victim must not be used after that.
    if (++g_caller_runs == 1) prop_end(g_victim);
}

TEST_F(Props, EndingAnotherPropEndsThatPropNotTheCaller) {
    // These counters are globals because a task update is a plain function that cannot capture the
    // test's locals, so they have to be reset by hand.
    g_victim_runs = g_caller_runs = 0;
    g_victim = prop_new(victim_run);
    ASSERT_NE(g_victim, nullptr);
    const s32 entry = target_slot_add(&g_victim->head);
    task_header* caller = task_create(caller_run, sizeof(task_header));
    ASSERT_NE(caller, nullptr);
    frame();   // the victim (made first) runs, then the caller ends it
    EXPECT_EQ(g_victim_runs, 1u);
    EXPECT_EQ(g_caller_runs, 1u);
    EXPECT_EQ(caller->alive, 1u);
    EXPECT_EQ(g_target_table[entry], nullptr);
    EXPECT_EQ(g_victim->head.flags & 0x80008001u, 0x80008000u);
    frame();
    EXPECT_EQ(g_victim_runs, 1u);                  // its behaviour never ran again
    EXPECT_EQ(g_caller_runs, 2u);
    EXPECT_EQ(tasks_with(caller_run), 1u);
    EXPECT_EQ(tasks_with(nullptr), 1u);            // the victim is gone
}

TEST_F(Props, APropThatReactsOnceIgnoresLaterShots) {
    prop_record* p = make_prop();
    u32 reactions = 0;
    g_work = [&](prop_record* q) {
        if (prop_react_to_shot(q, 0x1A16A9, 1.5f, true, true)) ++reactions;
    };
    p->head.flags |= prop_flag_hit | prop_flag_hit_player0;
    frame();
    EXPECT_EQ(reactions, 1u);
    EXPECT_TRUE(p->head.flags & prop_flag_done);
    EXPECT_EQ(g_players[0].prop_shots, 1);
    // With this kind of prop the hit bit is not cleared after the reaction; prop_flag_done is what
    // stops a second one.
    frame();   // the same shot still flagged
    // The later shot comes from the other player, so a wrongly counted shot would raise the sum of
    // both counts checked below.
    p->head.flags |= prop_flag_hit | prop_flag_hit_player1;
    frame();   // a later shot
    EXPECT_EQ(reactions, 1u);
    EXPECT_TRUE(p->head.flags & prop_flag_done);
    EXPECT_EQ(g_players[0].prop_shots + g_players[1].prop_shots, 1);
}

TEST_F(Props, APropThatReactsToEveryShotClearsTheHitBit) {
    prop_record* p = make_prop();
    u32 reactions = 0;
    g_work = [&](prop_record* q) {
        if (prop_react_to_shot(q, 0, 0.0f, false, true)) ++reactions;
    };
    for (u32 shot = 0; shot < 3; ++shot) {
        p->head.flags |= prop_flag_hit | prop_flag_hit_player1;
        frame();
        EXPECT_FALSE(p->head.flags & prop_flag_hit);
        // This empty frame proves that the hit bit was used up. If it stayed set, the prop would
        // react in both frames of each round, giving 6 reactions instead of 3.
        frame();   // no shot this frame
    }
    EXPECT_EQ(reactions, 3u);
    EXPECT_EQ(g_players[1].prop_shots, 3);
    EXPECT_FALSE(p->head.flags & prop_flag_done);
}

TEST_F(Props, ShotCountsGoToTheShooter) {
    struct Case { u32 flags; u32 mode; u32 event_value; u16 p0, p1; };
    const Case cases[] = {
        { prop_flag_hit_player0, 0, 0, 1, 0 },
        { prop_flag_hit_player1, 0, 0, 0, 1 },
        { 0, 0, 0, 0, 1 },                          // neither bit: player 1
        { prop_flag_hit_player0, 0, 7, 0, 0 },      // an event script holds the words
        { prop_flag_hit_player0, 3, 7, 1, 0 },      // except in game mode 3
    };
    for (const Case& c : cases) {
        g_players[0].prop_shots = g_players[1].prop_shots = 0;
        g_game_mode = c.mode;
        g_event_value = c.event_value;
        wqRandomize(5);
        prop_count_shot(c.flags, 1);
        EXPECT_EQ(g_players[0].prop_shots, c.p0) << std::hex << c.flags << " mode " << c.mode;
        EXPECT_EQ(g_players[1].prop_shots, c.p1) << std::hex << c.flags << " mode " << c.mode;
        // Finds the first number after seed 5, then reseeds and counts a shot. Getting that same
        // number afterwards shows that the count drew nothing from the generator, so the random
        // sequence is the same with or without the shot.
        wqRandomize(5);
        const s32 first = wqRand(0, 32767);
        wqRandomize(5);
        prop_count_shot(c.flags, 1);
        EXPECT_EQ(wqRand(0, 32767), first) << "one shooter draws nothing";
    }
}

TEST_F(Props, AShotByBothPlayersCountsForOneDrawnAtRandom) {
    const u32 both = prop_flag_hit_player0 | prop_flag_hit_player1;
    u32 seen[2] = {};
    for (u32 seed = 1; seed <= 16; ++seed) {
        wqRandomize(seed);
        // Repeats the choice the counter is expected to make: the first draw modulo 2 is the
        // shooter's index. The second draw is kept as `next`, so after reseeding, a count that
        // drew twice or not at all would leave the generator in the wrong place.
        const u32 expected = u32(wqRand(0, 32767)) % 2;
        const s32 next = wqRand(0, 32767);
        g_players[0].prop_shots = g_players[1].prop_shots = 0;
        wqRandomize(seed);
        prop_count_shot(both, 0);
        EXPECT_EQ(g_players[expected].prop_shots, 1) << "seed " << seed;
        EXPECT_EQ(g_players[1 - expected].prop_shots, 0) << "seed " << seed;
        EXPECT_EQ(wqRand(0, 32767), next) << "exactly one draw, seed " << seed;
        ++seen[expected];
    }
    // Both players must have been chosen somewhere in the 16 seeds; otherwise the loop would have
    // tested only one side of the choice.
    EXPECT_GT(seen[0], 0u);
    EXPECT_GT(seen[1], 0u);
}

TEST_F(Props, AShotPointBehindTheCameraIsNotRegisteredUnlessMeshBody) {
    struct Case { f32 z; u32 flags; u32 registered; };
    const Case cases[] = {
        { -5.0f, 0, 1 },                            // in front (the camera looks along -z)
        { 5.0f, 0, 0 },                             // behind
        { 5.0f, prop_flag_mesh_body, 1 },
        { -5.0f, prop_flag_no_collision, 0 },
    };
    for (const Case& c : cases) {
        prop_record* p = make_prop();
        p->head.flags |= c.flags;
        p->position[2] = c.z;
        // The registration count is compared as a difference, so it does not matter what was
        // registered before this case.
        const u32 before = collide_registration_count();
        prop_register_at_height(p, 0.0f);
        // The view position is filled in even in the two cases where the prop is not registered.
        EXPECT_FLOAT_EQ(p->head.view_pos[2], c.z);
        EXPECT_EQ(collide_registration_count() - before, c.registered) << c.z << " " << std::hex << c.flags;
        collide_end_frame();
    }
}

TEST_F(Props, RegistrationTakesTheHeightAndKeepsTheViewPosition) {
    prop_record* p = make_prop();
    p->position[0] = 2.0f;
    p->position[1] = 1.0f;
    p->position[2] = -30.0f;
    // The height is added to the prop's own y: 1.0 + 3.5 = 4.5, and the view, aim and hit points
    // must all agree on it.
    prop_register_at_height(p, 3.5f);
    EXPECT_FLOAT_EQ(p->head.view_pos[1], 4.5f);
    EXPECT_FLOAT_EQ(p->head.aim_point[1], 4.5f);
    EXPECT_FLOAT_EQ(p->head.hit_pos[1], 4.5f);
    prop_keep_view(p);
    EXPECT_FLOAT_EQ(p->head.prev_view_pos[2], -30.0f);
    collide_end_frame();
}

TEST_F(Props, TheFadingPartDrawFadesFromCounter25) {
    actor figure{};
    actor_part bones[actor_bone_count] = {};
    // Entry 4 matches the bone number in the node built below, and it is the only one given a
    // model.
    bones[4].part_model = 6100;
    actor_part* saved = g_model_bones;
    g_model_bones = bones;
    g_current_actor = &figure;
    const bone_tree_node node{ 6100, { 0, 0, 0 }, 4, 0, nullptr };
    struct Case { s32 counter; const char* call; f32 alpha; };
    // Up to counter 24 the part is drawn opaque by the plain call. At 25 it drops straight to 0.5,
    // and by 40 it has lost another 0.3 over 15 counts, or 0.02 a count.
    const Case cases[] = { { -1, "model_draw", 1.0f }, { 24, "model_draw", 1.0f }, { 25, "model_draw_alpha", 0.5f },
                           { 40, "model_draw_alpha", 0.2f } };
    for (const Case& c : cases) {
        g_draws.clear();
        prop_flipbook_counter(figure) = c.counter;
        prop_draw_fading(&node);
        ASSERT_EQ(g_draws.size(), 1u) << c.counter;
        EXPECT_EQ(g_draws[0].call, c.call) << c.counter;
        EXPECT_EQ(g_draws[0].model, 6100u);
        EXPECT_NEAR(g_draws[0].alpha, c.alpha, 1e-6f) << c.counter;
    }
    // Bone number 40 must draw nothing. The counter is still 40 from the last case, where the good
    // node did draw, so the empty list is due to the node and not to the fade.
    const bone_tree_node bad{ 6100, { 0, 0, 0 }, 40, 0, nullptr };
    g_draws.clear();
    prop_draw_fading(&bad);
    EXPECT_TRUE(g_draws.empty());
    g_model_bones = saved;
}

// A one-time prop event (a pane broken, an item dropped) may happen again in the next stage or
// run: both starts re-arm every group.
TEST_F(Props, TheOneTimeFlagsAreReArmedWhenAStageOrARunStarts) {
    for (void (*start)() : { stage_start_chosen, stage_run_reset }) {
        // Every flag is cleared first, so a 1 found afterwards can only have been written by the
        // start function under test.
        std::memset(g_prop_once_flags, 0, sizeof g_prop_once_flags);
        start();
        for (u32 g = 0; g < prop_once_group_count; ++g) EXPECT_EQ(g_prop_once_flags[g], 1) << g;
    }
}

} // namespace
