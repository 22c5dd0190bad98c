// The thrown object: held between the holder's hands with its word shown only on screen, the
// aimed throw arriving 15 in front of the camera after its flight frames, stuck on the screen for
// 91 updates blinking over the last 60, broken in the hands by its word (worn down a look a word
// while its holder spares it), the small kind knocked
// aside without gravity, dropped when its holder goes down or ends, and throw records refused.
// Then the contacts: the rod at rest on flat ground, the bounce that comes to rest, the head
// sphere met by an object that ends a frame inside it but not by one that passes through.
#include "prop_fixture.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "event_tables.h"
#include "framework_services.h"
#include "game_state.h"
#include "actor_registry.h"
#include "scripted_props.h"
#include "model_tree_table.h"
#include "thrown_object.h"
#include "target_slots_free.h"
#include "wq_math.h"

using namespace prop_test;
using stage_test::g_cues;
using stage_test::g_draws;

namespace {

[[maybe_unused]] ::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(new TaskHeapEnvironment);

constexpr s32 kStageFile = 3;

void translation(f32* m, f32 x, f32 y, f32 z) {
    stage_test::identity(m);
    m[12] = x, m[13] = y, m[14] = z;
}

class ThrownObject : public Props {
protected:
    void SetUp() override {
        Props::SetUp();
        event_tables_reset();
        g_focal_scale = 240.0f;
        g_stage = 2;
        g_typist_count = 1;
        g_player_count = 1;
        g_active_player = 0;
        g_player_targeted[0] = g_player_targeted[1] = 0;
    }
    void TearDown() override {
        event_tables_reset();
        Props::TearDown();
    }
    // A holder with its two hands at x -5 and 5, 60 in front of the camera.
    actor* holder(f32 x = 0.0f) {
        actor* z = make_actor(1, 5);
        translation(z->parts[5].bone_matrix, x - 5.0f, 0.0f, -60.0f);
        translation(z->parts[8].bone_matrix, x + 5.0f, 0.0f, -60.0f);
        return z;
    }
    // The object as the holder makes it, over a throw record placed in the event data.
    thrown_object* make(actor* z, const thrown_throw_record& r, s8 victim = 0) {
        record_ = r;
        EXPECT_EQ(event_tables_place_stage(kStageFile, &record_, sizeof record_), 1u);
        prop_record* p = prop_new_sized(prop_path_init, sizeof(thrown_object));
        thrown_object* o = reinterpret_cast<thrown_object*>(p);
        o->holder = actor_ref_to(z);
        o->list = event_stage_address;
        o->victim = victim;
        p->head.target_index = -1;
        target_slot_add(&p->head);
        frame();   // the first update reads the record
        return o;
    }
    static thrown_throw_record record(u32 kind, u32 release, f32 frames = 30.0f) {
        thrown_throw_record r{};
        r.kind = kind;
        r.hold = 1;
        r.release = release;
        r.launch[0] = frames;
        r.launch[1] = -0.05f;
        return r;
    }
    thrown_throw_record record_{};
};

TEST_F(ThrownObject, TheFirstUpdateTakesTheKindAndHoldsBetweenTheHands) {
    actor* z = holder();
    thrown_object* o = make(z, record(1, 4));
    EXPECT_EQ(o->prop.head.task.update, thrown_hold_two_hands);
    EXPECT_EQ(o->prop.head.hp, 3);
    EXPECT_EQ(o->model, 2702) << "the model of its full hit points";
    EXPECT_EQ(o->path_block[thrown_path_release], thrown_release_held);
    g_draws.clear();
    frame();
    auto d = draws_of(2702);
    ASSERT_EQ(d.size(), 1u);
    // Midway between the hands, each moved 4 down its Y axis; turned half a turn about X.
    EXPECT_NEAR(d[0].matrix[12], 0.0f, 1e-4f);
    EXPECT_NEAR(d[0].matrix[13], -4.0f, 1e-4f);
    EXPECT_NEAR(d[0].matrix[14], -60.0f, 1e-4f);
    EXPECT_NEAR(d[0].matrix[5], -1.0f, 1e-4f);
    EXPECT_TRUE(o->prop.head.word_class & word_class_always_active);
}

TEST_F(ThrownObject, AHeldObjectShowsItsWordOnlyOnScreen) {
    actor* z = holder(1000.0f);
    thrown_object* o = make(z, record(0, 4));
    o->prop.head.word_class |= word_class_always_active;
    frame();
    EXPECT_FALSE(o->prop.head.word_class & word_class_always_active) << "off screen";
    translation(z->parts[5].bone_matrix, -5.0f, 0.0f, -60.0f);
    translation(z->parts[8].bone_matrix, 5.0f, 0.0f, -60.0f);
    frame();
    EXPECT_TRUE(o->prop.head.word_class & word_class_always_active) << "back on screen";
}

// The aimed throw reaches the point 15 in front of the camera (3 toward its player's side with
// two typists) after its flight frames, sticks there and hits that player.
TEST_F(ThrownObject, TheAimedThrowArrivesAfterItsFlightFrames) {
    struct Case { s16 typists; s8 victim; f32 x; s32 frames; };
    const Case cases[] = { { 1, 0, 0.0f, 30 }, { 2, 1, 3.0f, 24 }, { 2, 0, -3.0f, 40 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.victim));
        task_free_all();
        task_start_tree(nullptr);
        g_typist_count = c.typists;
        g_player_count = c.typists;
        actor* z = holder();
        thrown_object* o = make(z, record(0, 4, f32(c.frames)), c.victim);
        o->path_block[thrown_path_release] = 4;   // the holder's release frame
        frame();
        ASSERT_EQ(o->prop.head.task.update, thrown_flight_aimed_run);
        for (s32 f = 1; f < c.frames; ++f) {
            frame();
            ASSERT_EQ(o->prop.head.task.update, thrown_flight_aimed_run) << "stuck early at flight frame " << f;
        }
        frame();
        EXPECT_EQ(o->prop.head.task.update, thrown_stuck_run);
        // The yaw is an angle16, so the side offset is met to the angle step.
        EXPECT_NEAR(o->prop.head.pos[0], c.x, 0.01f);
        EXPECT_NEAR(o->prop.head.pos[2], -15.0f, 0.01f);
    }
}

TEST_F(ThrownObject, AnAimedThrowWithoutFlightFramesBouncesInstead) {
    thrown_object* o = make(holder(), record(0, 4, 0.0f));
    o->path_block[thrown_path_release] = 4;
    frame();
    EXPECT_EQ(o->prop.head.task.update, thrown_flight_bounce_run);
    EXPECT_TRUE(std::isfinite(o->prop.head.vel[1]));
}

// Stuck for 91 updates; over the last 60 it shows only on odd countdowns.
TEST_F(ThrownObject, AStuckObjectBlinksAndEndsAfter91Updates) {
    thrown_object* o = make(holder(), record(0, 4, 10.0f), 0);
    o->path_block[thrown_path_release] = 4;
    g_player_targeted[0] = 1;
    for (s32 f = 0; f < 11 && o->prop.head.task.update != thrown_stuck_run; ++f) frame();
    ASSERT_EQ(o->prop.head.task.update, thrown_stuck_run);
    std::vector<int> shown;
    for (s32 n = 1; n <= 91; ++n) {
        g_draws.clear();
        ASSERT_EQ(tasks_with(thrown_stuck_run), 1u) << "ended before update " << n;
        frame();
        shown.push_back(int(draws_of(6846).size()));
    }
    EXPECT_EQ(tasks_with(thrown_stuck_run), 0u);
    EXPECT_EQ(g_player_targeted[0], 0u);
    for (s32 n = 1; n <= 29; ++n) EXPECT_EQ(shown[n - 1], 1) << n;
    for (s32 n = 30; n <= 90; ++n) EXPECT_EQ(shown[n - 1], (90 - n) % 2) << n;
    EXPECT_EQ(shown[90], 0);
}

TEST_F(ThrownObject, TypingTheWordBreaksItInTheHands) {
    g_player_targeted[1] = 1;
    thrown_object* o = make(holder(), record(0, 4), 1);
    o->prop.head.flags |= actor_hit_this_frame | actor_hit_player1;
    frame();
    EXPECT_EQ(o->prop.head.task.update, thrown_break_run);
    EXPECT_EQ(o->prop.head.hp, 0);
    EXPECT_EQ(g_players[1].prop_shots, 1u);
    EXPECT_EQ(g_players[0].prop_shots, 0u);
    EXPECT_EQ(g_player_targeted[1], 0u);
    EXPECT_EQ(g_cues, std::vector<u32>{ thrown_kinds[0].break_cue });
    EXPECT_EQ(o->anim.tree, 4);
    EXPECT_EQ(o->anim.motion, 513);
    EXPECT_NEAR(o->prop.head.pos[2], -60.0f, 1e-3f) << "breaks where it was held";
    // The boards fly through their motion's frames (not loaded here, so undrawn), then it ends.
    u32 break_updates = 0;
    for (; tasks_with(thrown_break_run) && break_updates < 100; ++break_updates) frame();
    EXPECT_EQ(break_updates, u32(model_tree_box_boards_frames) - 1);
}

// A holder marks what it holds as spared: each word typed at it in the hands takes one hit
// point, shows the kind's look for the points left and plays the hit cue; the last one breaks
// it. Let go, it is no longer spared and one word breaks it.
TEST_F(ThrownObject, ASparedObjectIsWornDownALookAWordInTheHands) {
    struct Case { u32 kind; std::vector<s32> looks; };   // drawn after each word but the last
    const Case cases[] = { { 1, { 2699, 2698 } }, { 0, { 6844 } }, { 2, {} } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        actor_focus_rebuild();   // empties the nearest-actor list before its objects are freed
        task_free_all();
        task_start_tree(nullptr);
        thrown_object* o = make(holder(), record(c.kind, 4));
        actor& a = o->prop.head;
        a.flags |= thrown_flag_spared;
        for (s32 look : c.looks) {
            g_cues.clear();
            g_draws.clear();
            a.flags |= actor_hit_this_frame | actor_hit_player0;
            frame();
            ASSERT_EQ(a.task.update, thrown_hold_two_hands) << "still whole in the hands";
            EXPECT_EQ(g_cues, std::vector<u32>{ thrown_kinds[c.kind].hit_cue });
            g_draws.clear();
            frame();
            EXPECT_EQ(draws_of(u32(look)).size(), 1u) << look;
            EXPECT_TRUE(a.word_class & word_class_always_active) << "its word stays for the next";
        }
        g_cues.clear();
        a.flags |= actor_hit_this_frame | actor_hit_player0;
        frame();
        EXPECT_EQ(a.hp, 0);
        EXPECT_EQ(a.task.update, c.kind == 2 ? thrown_deflect_run : thrown_break_run);
        EXPECT_EQ(g_cues, std::vector<u32>{ thrown_kinds[c.kind].break_cue });
        EXPECT_EQ(g_players[0].prop_shots, u32(c.looks.size() + 1)) << "every word counts";
        g_players[0].prop_shots = 0;
    }
    // Let go: the release clears the mark, and one word breaks the crate in flight.
    actor_focus_rebuild();
    task_free_all();
    task_start_tree(nullptr);
    thrown_object* o = make(holder(), record(1, 4));
    o->prop.head.flags |= thrown_flag_spared;
    o->path_block[thrown_path_release] = 4;
    frame();
    ASSERT_EQ(o->prop.head.task.update, thrown_flight_aimed_run);
    EXPECT_FALSE(o->prop.head.flags & thrown_flag_spared);
    o->prop.head.flags |= actor_hit_this_frame | actor_hit_player0;
    frame();
    EXPECT_EQ(o->prop.head.task.update, thrown_break_run);
    actor_focus_rebuild();
}

// The camera reads its focus table (rebuilt from the nearest-actor list after the props have
// run) before the props run again: an object that ends by any way must leave it, or the
// camera reads a freed block.
TEST_F(ThrownObject, AnObjectThatEndsLeavesTheCamerasFocus) {
    struct Case {
        const char* name;
        u32 kind;
        bool shoot;   // shot in flight; otherwise it flies on to the camera and sticks
    } const cases[] = { { "stuck", 0, false }, { "broken in flight", 0, true }, { "knocked aside", 2, true } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        task_free_all();
        task_start_tree(nullptr);
        actor_focus_rebuild();   // empties the list earlier tests filled
        thrown_object* o = make(holder(), record(c.kind, 4, 40.0f), 0);
        o->path_block[thrown_path_release] = 4;
        const actor* a = &o->prop.head;   // compared only: the block is freed once it ends
        const auto live = [this] {
            return tasks_with(thrown_hold_two_hands) + tasks_with(thrown_flight_aimed_run) + tasks_with(thrown_stuck_run) + tasks_with(thrown_break_run) +
                   tasks_with(thrown_deflect_run);
        };
        bool focused = false;
        for (s32 f = 0; f < 400 && live() != 0; ++f) {
            if (c.shoot && f == 5) o->prop.head.flags |= actor_hit_this_frame | actor_hit_player0;
            const bool was_live = live() != 0;
            frame();
            // What the camera reads next: the entries of the last rebuild, less what ended.
            if (was_live && live() == 0)
                for (const actor_focus_entry& e : g_actor_focus_table) EXPECT_NE(e.who, a) << "an ended object kept its entry";
            actor_focus_rebuild();   // as the focus task does after the props
            for (const actor_focus_entry& e : g_actor_focus_table) focused |= e.used && e.who == a;
        }
        EXPECT_TRUE(focused) << "it took part in the framing";
        EXPECT_EQ(live(), 0u) << "it ended";
    }
}

TEST_F(ThrownObject, TheSmallKindIsKnockedAsideWithoutGravity) {
    g_ground_height = -100.0f;
    thrown_object* o = make(holder(-10.0f), record(2, 5));
    o->path_block[thrown_path_release] = 5;
    frame();
    actor& a = o->prop.head;
    a.vel[0] = 0.0f, a.vel[1] = 0.3f, a.vel[2] = 1.0f;
    a.flags |= actor_hit_this_frame | actor_hit_player0;
    frame();
    ASSERT_EQ(a.task.update, thrown_deflect_run);
    EXPECT_EQ(a.vel[1], 0.0f);
    EXPECT_EQ(a.accel[1], 0.0f);
    EXPECT_LT(a.vel[0], 0.0f) << "left of the view axis: knocked to the left";
    EXPECT_NEAR(std::hypot(a.vel[0], a.vel[2]), 1.0f, 1e-4f) << "the horizontal speed is kept";
    const f32 y = a.pos[1];
    for (s32 f = 0; f < 400 && tasks_with(thrown_deflect_run); ++f) {
        frame();
        if (tasks_with(thrown_deflect_run)) {
            EXPECT_EQ(a.pos[1], y);
        }
    }
    EXPECT_EQ(tasks_with(thrown_deflect_run), 0u) << "ends once off screen";
}

// A holder out of play, or one whose task has ended, drops the object: it tumbles and its
// player is no longer targeted.
TEST_F(ThrownObject, AHolderThatGoesDownOrEndsDropsIt) {
    for (bool freed : { false, true }) {
        SCOPED_TRACE(freed);
        task_free_all();
        task_start_tree(nullptr);
        g_player_targeted[0] = 1;
        actor* z = holder();
        thrown_object* o = make(z, record(1, 4), 0);
        frame();   // held once
        if (freed) {
            z->task.update = [](task_header*) { task_end_current(); };
        } else {
            z->flags |= actor_killed;
        }
        frame();
        EXPECT_EQ(o->prop.head.task.update, thrown_tumble_run);
        EXPECT_EQ(o->victim, -1);
        EXPECT_EQ(g_player_targeted[0], 0u);
        EXPECT_NEAR(o->prop.head.pos[2], -60.0f, 0.2f) << "from where it was held";
        frame();
        EXPECT_EQ(o->prop.head.task.update, thrown_tumble_run);
    }
}

TEST_F(ThrownObject, BadThrowRecordsEndTheObjectAndFreeItsSlot) {
    struct Case { u32 kind, hold; bool placed; };
    const Case cases[] = { { 3, 1, true }, { 0, 0, true }, { 0, 3, true }, { 0, 1, false } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind * 10 + c.hold);
        thrown_throw_record r = record(c.kind, 4);
        r.hold = c.hold;
        if (c.placed) {
            make(holder(), r);
        } else {
            event_tables_reset();
            prop_record* p = prop_new_sized(prop_path_init, sizeof(thrown_object));
            reinterpret_cast<thrown_object*>(p)->list = event_stage_address;
            p->head.target_index = -1;
            target_slot_add(&p->head);
            frame();
        }
        EXPECT_EQ(tasks_with(prop_path_init), 0u);
        EXPECT_EQ(tasks_with(thrown_hold_two_hands), 0u);
        EXPECT_EQ(target_slots_free_count(), target_table_size);
        task_free_all();
        task_start_tree(nullptr);
        target_slots_clear();
    }
}

// ---------------------------------------------------------------------------------------
// Contacts

class ThrownContact : public ThrownObject {
protected:
    thrown_object* lying(u32 kind, f32 y) {
        thrown_object* o = make(holder(), record(kind, 5));
        o->kind = kind;
        actor& a = o->prop.head;
        a.pos[0] = 0.0f, a.pos[1] = y, a.pos[2] = -50.0f;
        a.angle_x = a.angle_y = a.angle_z = 0;
        a.vel[0] = a.vel[1] = a.vel[2] = 0.0f;
        o->spin_axis[2] = 1.0f;
        return o;
    }
};

// A rod lying flat on both ends touches with its centre: pushed out to rest on its spheres, its
// spin decaying by 0.85 and its x step by 0.99, no tipping.
TEST_F(ThrownContact, ARodLyingFlatRestsAndItsSpinDecays) {
    thrown_object* o = lying(1, 4.9f);
    o->steps[0] = 1000;
    o->steps[2] = 1000;
    EXPECT_EQ(thrown_ground_contact(o), 1);
    EXPECT_NEAR(o->prop.head.pos[1], 5.0f, 1e-4f);
    EXPECT_EQ(o->steps[0], 990);
    EXPECT_EQ(o->steps[2], 850);
    EXPECT_EQ(o->spin_axis[0], 0.0f);
    EXPECT_EQ(o->spin_axis[2], 1.0f) << "no tipping while both ends lie on the ground";
    EXPECT_EQ(matrix_depth(), 0u);
    o->prop.head.pos[1] = 5.5f;
    EXPECT_EQ(thrown_ground_contact(o), 0) << "above the ground";
}

// The bounce: y times -0.3, and a vertical speed below 0.02 after it becomes 0.
TEST_F(ThrownContact, ASlowBounceComesToRest) {
    struct Case { f32 vy, after; };
    const Case cases[] = { { -0.05f, 0.0f }, { -0.1f, 0.03f }, { -1.0f, 0.3f } };
    for (const Case& c : cases) {
        thrown_object* o = lying(2, -0.1f);
        o->prop.head.vel[1] = c.vy;
        o->prop.head.vel[2] = 1.0f;
        EXPECT_EQ(thrown_ground_contact(o), 1) << c.vy;
        EXPECT_NEAR(o->prop.head.vel[1], c.after, 1e-6f) << c.vy;
        EXPECT_NEAR(o->prop.head.vel[2], 0.895f, 1e-6f) << c.vy;
        EXPECT_NEAR(o->prop.head.pos[1], 0.0f, 1e-5f) << "the point kind rests on its centre";
    }
}

TEST_F(ThrownContact, TheHeadIsMetByAnObjectEndingInsideItNotByOnePassingThrough) {
    thrown_object* o = make(holder(), record(0, 3));
    actor& a = o->prop.head;   // height 3.5
    const f32 head[3] = { 0.0f, 0.0f, -30.0f };
    // Ends the frame inside the sphere of 3.5 + 2: moved back to its surface on the line.
    o->prev_world[0] = 0.0f, o->prev_world[1] = 0.0f, o->prev_world[2] = -40.0f;
    a.view_pos[0] = 0.0f, a.view_pos[1] = 0.0f, a.view_pos[2] = -27.0f;
    a.vel[0] = 0.0f, a.vel[1] = 0.0f, a.vel[2] = 1.0f;
    EXPECT_EQ(thrown_head_contact(o, head, 2.0f), 1);
    EXPECT_NEAR(a.pos[2], -35.5f, 1e-4f);
    EXPECT_NEAR(a.vel[2], 0.7f, 1e-5f);
    EXPECT_NEAR(o->pivot[2], 3.5f, 1e-3f) << "between the object and the head";
    EXPECT_EQ(matrix_depth(), 0u);
    // Passing through in one frame: no contact, the pivot at the origin.
    a.view_pos[2] = -20.0f;
    EXPECT_EQ(thrown_head_contact(o, head, 2.0f), 0);
    EXPECT_EQ(o->pivot[2], 0.0f);
    // No reach at all.
    a.height = 0.0f;
    a.view_pos[2] = -30.0f;
    EXPECT_EQ(thrown_head_contact(o, head, 0.0f), 0);
}

} // namespace
