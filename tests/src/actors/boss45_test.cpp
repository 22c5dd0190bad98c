// Boss type 0x45: the role dispatch and the shared record, the body block's posing rules, the
// trio's word rounds and attacks, the chain's route sizes and the mount and rider's moves.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "../stage/stage_fixture.h"
#include "actor_record.h"
#include "actor_registry.h"
#include "actor_services.h"
#include "boss45.h"
#include "hud_picture_text.h"
#include "model_bank_tables.h"
#include "word_panels.h"
#include "camera_slots.h"
#include "game_state.h"
#include "game_update.h"
#include "player_records.h"
#include "stage_services.h"
#include "typing_player.h"
#include "typing_records.h"
#include "word_target.h"

namespace {

[[maybe_unused]] ::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(new TaskHeapEnvironment);

// Starts every test from a zeroed shared record with two living players in the play view, and
// makes actors through the real constructor so that their set-up is tested too.
class Boss45 : public stage_test::Stage {
protected:
    void SetUp() override {
        Stage::SetUp();
        std::memset(&g_boss45, 0, sizeof g_boss45);
        std::memset(g_players, 0, sizeof g_players);
        std::memset(g_event_flags, 0, sizeof g_event_flags);
        for (auto& e : g_target_table) e = nullptr;
        g_players[0].lives = g_players[1].lives = 5;
        g_players[0].state = g_players[1].state = player_state_playing;
        g_invulnerable_timer[0] = g_invulnerable_timer[1] = 0;
        g_typing_player_flags[0] = g_typing_player_flags[1] = 0;
        g_game_mode = 1;
        g_stage = 2;
        g_area = 20;
        g_player_count = 2;
        g_active_player = 2;
        // Attacks do damage only in view kind 2, so without this the damage tests would see no
        // hits.
        g_view_kind = 2;
        g_enemy_count = g_enemy_count_b = 0;
        g_typing_level = 8;
    }
    void TearDown() override {
        // The table holds plain actor pointers, so they are dropped before the base fixture takes
        // its stage down.
        for (auto& e : g_target_table) e = nullptr;
        Stage::TearDown();
    }

    // Made as the spawn code makes a kind record, then constructed (and set up) by walks.
    actor* spawn(s32 variant, s16 hp, u32 walks = 2) {
        actor* a = reinterpret_cast<actor*>(task_create(boss45_init, sizeof(actor)));
        EXPECT_NE(a, nullptr);
        task_clear_work(&a->task);
        // The fields are filled in after the work area is cleared, or they would be lost, and
        // before the first walk, which reads them. For most roles hp is not health at first but
        // the slot number in the shared record.
        a->flags = actor_alive;
        a->target_index = -1;
        a->focus_index = 255;
        a->variant = variant;
        a->hp = a->hp_initial = hp;
        a->pos[2] = -100.0f;
        for (u32 i = 0; i < walks; ++i) task_run_tree(task_get_root());
        return a;
    }
    // A finished actor may show it by its flag or by a dead task, so both are tested.
    static bool ended(const actor* a) { return (a->flags & actor_ended) != 0 || !a->task.alive; }
};

// ---------------------------------------------------------------------------------------
// Set-up and shared record

TEST_F(Boss45, FormAndChapterFollowTheModeAndArea) {
    // The same area can give another form in another mode: area 2 is form 1 in mode 4 but form 2
    // in mode 1, and area 11 is form 1 in mode 4 but form 0, with mark 8, in mode 1.
    struct Case { u32 mode; u32 area; u8 form; u32 mark; };
    const Case cases[] = {
        { 4, 15, 0, 0 }, { 4, 2, 1, 0 }, { 4, 11, 1, 0 }, { 4, 13, 1, 0 },   // VS Boss marks nothing
        { 1, 2, 2, 0 },  { 1, 11, 0, 8 }, { 1, 13, 1, 16 }, { 1, 7, 0, 0 }, { 0, 15, 0, 0 },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(boss45_form_of(c.mode, c.area), c.form) << c.mode << "," << c.area;
        EXPECT_EQ(boss45_chapter_mark(c.mode, c.area), c.mark) << c.mode << "," << c.area;
    }
}

TEST_F(Boss45, FreshCountdownIs600To650AtEveryLevel) {
    // Starting low above the range and high below it makes the first draw replace both. With 6000
    // draws over 51 values, an even spread all but surely reaches both ends.
    s32 low = 1000, high = 0;
    // The levels run past both ends of 0 to 15, so a table read without a clamp would show up
    // here.
    for (s32 level = -2; level < 18; ++level) {
        for (u32 k = 0; k < 300; ++k) {
            const s32 c = boss45_fresh_countdown(level);
            ASSERT_GE(c, 600) << level;
            ASSERT_LE(c, 650) << level;
            low = c < low ? c : low;
            high = c > high ? c : high;
        }
    }
    EXPECT_EQ(low, 600);
    EXPECT_EQ(high, 650);
    for (u32 k = 0; k < 50; ++k) EXPECT_EQ(boss45_rand_upto(0), 0);
}

TEST_F(Boss45, AVariantAboveFiveDoesNothingAndNeverResetsTheFightAgain) {
    actor* a = spawn(6, 0, 1);
    EXPECT_EQ(a->task.update, game_nop);
    // A marker value: if the record were cleared again by any later walk, it would read 0.
    g_boss45.life = 7;   // a fight in progress
    for (u32 i = 0; i < 5; ++i) task_run_tree(task_get_root());
    EXPECT_EQ(g_boss45.life, 7);
    EXPECT_FALSE(ended(a));
    actor* none = spawn(4, 0, 3);
    EXPECT_EQ(none->task.update, game_nop);
    EXPECT_FALSE(ended(none));
}

TEST_F(Boss45, SlotsOutsideTheSharedRecordAreRefused) {
    actor* member = spawn(boss45_role_member, 10);
    EXPECT_TRUE(ended(member));
    EXPECT_EQ(member->class_block, nullptr);
    actor* figure = spawn(boss45_role_figure, 3);
    EXPECT_TRUE(ended(figure));
    for (const actor* m : g_boss45.members) EXPECT_EQ(m, nullptr);
    for (const actor* e : g_boss45.escorts) EXPECT_EQ(e, nullptr);
    // A refused actor must not be counted, since nothing would ever count it down again and the
    // fight could not end.
    EXPECT_EQ(g_enemy_count, 0u);
}

TEST_F(Boss45, WithoutRoomForItsBodyBlockNoMemberOrChainIsMade) {
    // The trace callback is a plain function pointer, so its lambda cannot capture anything; a
    // static string is how it hands the text back.
    static std::string traced;
    for (s32 role : { s32(boss45_role_member), s32(boss45_role_chain) }) {
        actor* a = spawn(role, 2, 1);   // constructed; its set-up runs on the next walk
        std::vector<void*> held;        // every block of 1 KB or more the heap can give
        // Sizes halve from 1 MB to 1 KB, and each is taken until the heap refuses, so large gaps
        // go first and small ones after. The body block then finds no room.
        for (u32 size = 1u << 20; size >= 1024; size /= 2)
            while (void* b = task_alloc(size)) held.push_back(b);
        traced.clear();
        const TraceProc previous = wqSetTraceProc([](const char* line) { traced += line; });
        task_run_tree(task_get_root());
        wqSetTraceProc(previous);
        // Freed before the checks, so the next role's spawn has a heap to work with even when a
        // check fails.
        for (void* b : held) task_free_block(b);
        EXPECT_NE(traced.find("no room for a"), std::string::npos) << role << ": " << traced;
        EXPECT_TRUE(ended(a)) << role;
        EXPECT_EQ(a->class_block, nullptr) << role;
        // The chain enters itself as member 0 whatever its hp says, while the member made with hp
        // 2 would take slot 2.
        EXPECT_EQ(g_boss45.members[role == boss45_role_chain ? 0 : 2], nullptr) << role;
        EXPECT_EQ(g_enemy_count, 0u) << role;
    }
}

TEST_F(Boss45, AnEndedRoleLeavesTheSharedRecord) {
    actor* m = spawn(boss45_role_member, 2);
    ASSERT_FALSE(ended(m));
    ASSERT_EQ(g_boss45.members[2], m);
    EXPECT_EQ(g_enemy_count, 1u);
    // Clearing only the actor's own slot, 2, would leave this entry pointing at an ended actor, so
    // the whole list has to be searched.
    g_boss45.members[5] = m;   // a stale second entry is cleared as well
    boss45_forget(m);
    EXPECT_EQ(g_boss45.members[2], nullptr);
    EXPECT_EQ(g_boss45.members[5], nullptr);
}

// ---------------------------------------------------------------------------------------
// Body block and posing

TEST_F(Boss45, AttackFactorFollowsTheHitFrame) {
    struct Case { s32 f, h, n; u32 changes; f32 t; };
    // The factor climbs from frame 40 to the hit frame and falls to the motion's end. With h 50
    // and n 80, frame 45 gives 5/10 and frame 65 gives 15/30. A hit frame of 35 leaves no climb,
    // so frame 41 gives (80 - 41)/(80 - 35).
    const Case cases[] = {
        { 40, 50, 80, 0, 0.0f }, { 30, 35, 80, 0, 0.0f },   // up to frame 40 nothing changes
        { 45, 50, 80, 1, 0.5f }, { 50, 50, 80, 1, 1.0f }, { 65, 50, 80, 1, 0.5f },
        { 41, 35, 80, 1, 39.0f / 45.0f },                    // a hit frame of 40 or less: only the way back
        { 60, 60, 60, 1, 0.0f }, { 61, 70, 50, 1, 0.0f + 21.0f / 30.0f },   // n <= h: 0 once past h
        { 75, 70, 70, 1, 0.0f },
    };
    for (const Case& c : cases) {
        // A value the function never returns, so an output left unwritten is noticed.
        u32 changes = 9;
        const f32 t = boss45_attack_factor(c.f, c.h, c.n, &changes);
        EXPECT_EQ(changes, c.changes) << c.f << "," << c.h << "," << c.n;
        EXPECT_FLOAT_EQ(t, c.t) << c.f << "," << c.h << "," << c.n;
        // When the hit frame equals the length, the way back is zero frames long; dividing by it
        // must not let an infinity or NaN into the pose.
        EXPECT_TRUE(std::isfinite(t));
    }
}

TEST_F(Boss45, OffsetsDieAwayOverAnEightFrameReaction) {
    actor* m = spawn(boss45_role_member, 0);
    boss45_body& b = *boss45_body_of(m);
    for (s16 state : { s16(6), s16(7) }) {   // the hit reaction and the death
        for (s32 i = 0; i < b.part_count; ++i) b.ofs_x[i] = 288, b.ofs_y[i] = 516, b.ofs_z[i] = -300;
        m->state = state;
        for (s32 frame = 1; frame <= 8; ++frame) {
            // The test plays the part of the blend here, since boss45_pose_offsets reads its
            // progress from flash and does not advance it.
            m->flash = f32(frame);   // the blend counts flash up
            for (s32 i = 0; i < b.part_count; ++i) boss45_pose_offsets(m, b, i);
            if (frame < 8) {
                // The offset must still be there until the last frame; clearing it at once would
                // pass the final check but snap the body into place.
                EXPECT_NE(b.ofs_y[3], 0) << state << ", frame " << frame;
            }
        }
        for (s32 i = 0; i < b.part_count; ++i) {
            EXPECT_EQ(b.ofs_x[i], 0) << state;
            EXPECT_EQ(b.ofs_y[i], 0) << state;
            EXPECT_EQ(b.ofs_z[i], 0) << state;
        }
    }
}

TEST_F(Boss45, PathWalkStaysInsideThePointsAndWrapsToTheLoop) {
    struct Case { s32 p, step, count, loop, expected; };
    // 2311 + 4 is 2315, two past the end of 2313, so it lands at 286 + 2. A start outside the list
    // is first pulled back to the last point: 9000 of 100 becomes 99, then 102, two past, giving
    // 12. An empty list gives 0.
    const Case cases[] = {
        { 0, 3, 2313, 286, 3 },     { 2310, 3, 2313, 286, 286 }, { 2311, 4, 2313, 286, 288 },
        { 2312, 3, 2349, 221, 2315 }, { 2348, 3, 2349, 221, 223 }, { 5, 3, 4, 286, 2 },   // a loop start past the end loops to 0
        { 9000, 3, 100, 10, 12 },   { 0, 3, 0, 286, 0 },
    };
    for (const Case& c : cases) {
        const s32 q = boss45_advance_point(c.p, c.step, c.count, c.loop);
        EXPECT_EQ(q, c.expected) << c.p << "+" << c.step << " of " << c.count;
        if (c.count > 0) {
            EXPECT_LT(q, c.count);
        }
    }
}

TEST_F(Boss45, BodyWalkTakesTheBranchRuleAndStopsAtTheTree) {
    // A 6-part body: a chain 0-1-2-3 whose front end 3 carries parts 4 and 5.
    bone_tree_node nodes[6] = {};
    // The nodes only point at their child lists, so these arrays have to live as long as the walk.
    const bone_tree_node* kids[6][2] = {};
    for (s16 i = 0; i < 6; ++i) nodes[i].bone_id = i;
    for (s16 i = 0; i < 3; ++i) {
        kids[i][0] = &nodes[i + 1];
        nodes[i].child_count = 1;
        nodes[i].children = kids[i];
    }
    kids[3][0] = &nodes[4];
    kids[3][1] = &nodes[5];
    nodes[3].child_count = 2;
    nodes[3].children = kids[3];
    boss45_body b{};
    b.chain_end = 3;
    b.part_a = 4;
    b.part_b = 5;
    // The walk keeps its memory in the caller: the same pointer goes into every call and must
    // start as null.
    const bone_tree_node* remembered = nullptr;
    const bone_tree_node* n = &nodes[0];
    s32 order[8];
    s32 count = 0;
    // The count limit keeps a walk that loops from running past order.
    while (n && count < 8) {
        order[count++] = n->bone_id;
        n = boss45_walk_next(n, b, &remembered);
    }
    ASSERT_EQ(count, 6);
    for (s32 i = 0; i < 6; ++i) EXPECT_EQ(order[i], i);
}

TEST_F(Boss45, AThrowerWhoseFigureWasRefusedStillMakesItsEntrance) {
    actor* thrower = spawn(boss45_role_member, 0);
    ASSERT_FALSE(ended(thrower));
    // The test depends on this: escorts[0] is where the thrower's figure would be, and it must
    // really be empty.
    ASSERT_EQ(g_boss45.escorts[0], nullptr);
    thrower->state = 0;
    boss45_member_intro(thrower);
    EXPECT_EQ(thrower->state, 0) << "stepped on before the flag";
    // Flag 0 releases the entrance. With no figure to wait for, the same call has to go straight
    // to state 2.
    g_event_flags[0] = 1;
    boss45_member_intro(thrower);
    EXPECT_EQ(thrower->state, 2) << "held in its entrance waiting for a figure that never came";
}

// A player who leaves the fight (a scene change, a retry, a reset) drops the task heap with its
// figures still on the shared record; the next fight's thrower whose figure is refused must not
// read the old one.
TEST_F(Boss45, AFightLeftMidwayLeavesNoFigureOrMemberOnTheSharedRecord) {
    spawn(boss45_role_figure, 0);
    spawn(boss45_role_member, 0);
    boss45_banner_start();
    // Checked first, or the null checks after the clean-up could pass without anything having been
    // listed.
    ASSERT_NE(g_boss45.escorts[0], nullptr);
    ASSERT_NE(g_boss45.banner, nullptr);
    target_slots_clear();   // the scene change's way out: the word table first, then the heap
    task_free_all();
    // Freeing the heap takes the task tree with it, so a new tree is needed before anything is
    // spawned again.
    task_start_tree(nullptr);
    for (const actor* e : g_boss45.escorts) EXPECT_EQ(e, nullptr);
    for (const actor* m : g_boss45.members) EXPECT_EQ(m, nullptr);
    EXPECT_EQ(g_boss45.banner, nullptr);

    actor* thrower = spawn(boss45_role_member, 0);
    thrower->state = 0;
    g_event_flags[0] = 1;
    boss45_member_intro(thrower);
    EXPECT_EQ(thrower->state, 2) << "steps on as a thrower whose figure never came";
}

// ---------------------------------------------------------------------------------------
// Trio

class Trio : public Boss45 {
protected:
    void SetUp() override {
        Boss45::SetUp();
        for (s32 k = 0; k < 3; ++k) {
            member[k] = spawn(boss45_role_member, s16(boss45_member_slots[k]));
            ASSERT_FALSE(ended(member[k]));
            member[k]->state = 4;
            member[k]->word_class = boss45_word_decoy;
        }
        member[1]->word_class = boss45_word_real;
        g_boss45.phase = boss45_phase_fight;
    }
    // Stands in for a typed word: it sets only the flags that the hit handlers read, so no word or
    // typing has to be run.
    void finish_word(actor* m, u32 player_bits) { m->flags |= actor_hit_this_frame | player_bits; }
    actor* member[3] = {};
};

TEST_F(Trio, AttackLandsOnTheRightPlayers) {
    struct Case { s32 punished; s16 players; s32 victim; u32 view; s16 victim_state; u32 hits0, hits1; };
    // A punished player takes the hit alone, -1 means both do, and with one player only the victim
    // does. In the last case nobody is hurt although player 1 is still playing, because a victim
    // who is not playing drops the whole attack.
    const Case cases[] = {
        { -1, 2, 0, 2, player_state_playing, 1, 1 },   // both hit
        { 1, 2, 0, 2, player_state_playing, 0, 1 },    // a decoy by player 1: only player 1
        { 0, 2, 1, 2, player_state_playing, 1, 0 },
        { -1, 1, 1, 2, player_state_playing, 0, 1 },   // one player: the victim
        { -1, 2, 0, 1, player_state_playing, 0, 0 },   // not the play view: no damage
        { -1, 2, 0, 2, player_state_game_over, 0, 0 }, // victim not playing
    };
    for (const Case& c : cases) {
        g_players[0].hits_taken = g_players[1].hits_taken = 0;
        g_invulnerable_timer[0] = g_invulnerable_timer[1] = 0;
        g_player_count = c.players;
        g_view_kind = c.view;
        g_players[c.victim].state = c.victim_state;
        g_boss45.punished_player = c.punished;
        g_boss45.level = 5;
        // Typing is off, the countdown is -1 and the level is 5 before the call, so each change
        // the landing makes can be told from a value that was already there.
        g_boss45.countdown = -1;
        typing_player_set_enabled(0, 0);
        typing_player_set_enabled(1, 0);
        actor* m = member[1];
        m->victim = s8(c.victim);
        boss45_body_of(m)->attack_order = 0;
        boss45_member_attack_land(m);
        const bool landed = c.hits0 + c.hits1 > 0;
        EXPECT_EQ(g_players[0].hits_taken, c.hits0) << c.punished << "," << c.players;
        EXPECT_EQ(g_players[1].hits_taken, c.hits1) << c.punished << "," << c.players;
        // Typing comes back only with a landed attack; the countdown restarts either way.
        EXPECT_EQ(typing_player_input_off(0) == 0, landed);
        EXPECT_EQ(g_boss45.level, landed ? 2 : 5);
        EXPECT_GE(g_boss45.countdown, 600);
        EXPECT_EQ(boss45_body_of(m)->attack_order, -1);
        // Put back because the last case takes the victim out of play, and this keeps that from
        // reaching later code.
        g_players[c.victim].state = player_state_playing;
    }
}

TEST_F(Trio, ADecoySwitchesTypingOffAndMarksItsTypist) {
    finish_word(member[2], actor_hit_player1);
    boss45_member_take_hit(member[2]);
    EXPECT_NE(typing_player_input_off(0), 0u);
    EXPECT_NE(typing_player_input_off(1), 0u);
    EXPECT_EQ(g_boss45.countdown, 1);
    EXPECT_EQ(g_boss45.punished_player, 1);
    // A decoy costs the trio nothing: life stays at its full 180 and the penalty falls on the
    // players, whose attack countdown drops to 1.
    EXPECT_EQ(g_boss45.life, 180);
    EXPECT_NE(member[0]->word_class & word_class_word_off, 0u);   // the other decoy is off
    EXPECT_EQ(member[2]->state, 6);
}

TEST_F(Trio, SixRealWordsEndTheTrioInFormsZeroAndOne) {
    for (u8 form : { u8(0), u8(1) }) {
        g_boss45.form = form;
        g_boss45.life = 180;
        g_boss45.defeated = 3;
        g_boss45.phase = boss45_phase_fight;
        for (s32 word = 1; word <= 6; ++word) {
            ASSERT_EQ(g_boss45.phase, boss45_phase_fight) << word;
            // A finished word takes the member out of state 4 and may end its real mark, so both
            // are restored before the next word. The trio's 180 life has to last through five
            // words and run out on the sixth.
            member[1]->state = 4;
            member[1]->word_class |= boss45_word_real;
            finish_word(member[1], actor_hit_player0);
            boss45_member_take_hit(member[1]);
            EXPECT_LE(g_boss45.level, 15);
        }
        EXPECT_EQ(g_boss45.life, 0);
        EXPECT_EQ(g_boss45.defeated, 0);
        EXPECT_EQ(g_boss45.phase, boss45_phase_defeat);
        EXPECT_FLOAT_EQ(g_boss_gauge, 0.0f);
    }
}

TEST_F(Trio, ARealWordFreesAndForgetsTheBanner) {
    boss45_banner_start();
    ASSERT_NE(g_boss45.banner, nullptr);
    finish_word(member[1], actor_hit_player0);
    boss45_member_take_hit(member[1]);
    EXPECT_EQ(g_boss45.banner, nullptr);
    // The next frames of the round touch no freed banner (the sanitizer watches).
    for (u32 i = 0; i < 3; ++i) {
        g_boss45.deal_phase = boss45_deal_counting;
        if (g_boss45.banner) target_caption_banner_run(g_boss45.banner, 0);
    }
    boss45_words_deal();
    EXPECT_EQ(g_boss45.banner, nullptr);
}

TEST_F(Trio, PacedCountdownFollowsTheWordValue) {
    // The result depends on level and word value together. In row 15 a value of 0 gives 36 and a
    // value of 10 gives 54, so a harder word leaves more time; level 40 gives the same 54 because
    // it is held to row 15.
    EXPECT_EQ(boss45_paced_countdown(8, 10), 90);
    EXPECT_EQ(boss45_paced_countdown(0, 10), 153);
    EXPECT_EQ(boss45_paced_countdown(15, 0), 36);
    EXPECT_EQ(boss45_paced_countdown(40, 10), 54);   // levels past 15 read row 15
}

// An attack lands on its hit frame: a motion that ends before it would never land. The trio's
// attacks (motion, hit frame) and the chain's lunges (38 and 47 in form 0, 45 in form 1).
TEST_F(Trio, EveryAttackMotionOutlastsItsHitFrame) {
    struct Attack { u16 motion; s32 hit_frame; };
    const Attack attacks[] = { { 66, 50 }, { 76, 68 }, { 77, 61 }, { 79, 70 }, { 80, 61 },
                               { 62, 38 }, { 61, 47 }, { 64, 45 } };
    for (const Attack& at : attacks) {
        // Stays -1 if the motion is not in the table, so a missing motion fails instead of being
        // passed over.
        s32 frames = -1;
        for (const motion_def& d : motion_defs)
            if (d.motion == at.motion) frames = d.frame_count;
        // Frames count from 0, so a motion of n frames ends at n - 1. A hit at frame 50 needs at
        // least 51 frames, hence strictly greater.
        EXPECT_GT(frames, at.hit_frame) << "motion " << at.motion;
    }
}

TEST_F(Trio, TheDealMarksExactlyOneRealWord) {
    // The deal chooses its real word afresh each time, so it is repeated; the leftover marks of
    // one round must not survive into the next.
    for (u32 round = 0; round < 20; ++round) {
        boss45_words_deal();
        u32 real = 0;
        for (actor* m : member) {
            real += (m->word_class & boss45_word_real) ? 1 : 0;
            // Words are dealt switched off, the real one included; dealing alone must not make
            // them typeable.
            EXPECT_NE(m->word_class & word_class_word_off, 0u);
            EXPECT_EQ((m->word_class & boss45_word_real) && (m->word_class & boss45_word_decoy), false);
        }
        EXPECT_EQ(real, 1u);
    }
}

// ---------------------------------------------------------------------------------------
// Chain

TEST_F(Boss45, ChainRoutesSampleToTheirPointCounts) {
    // These totals are the point counts used in the path walk test, so a changed route table shows
    // up here first.
    EXPECT_EQ(boss45_route_samples(0), 2313u);
    EXPECT_EQ(boss45_route_samples(1), 2349u);
    EXPECT_EQ(boss45_body_route(0)[0].first_frame, -245);
}

TEST_F(Boss45, ChainSamplingStopsAtTheListsEnd) {
    actor* c = spawn(boss45_role_chain, 0);
    ASSERT_FALSE(ended(c));
    boss45_body& b = *boss45_body_of(c);
    b.path_frame = 0;
    // Both ends of a row count: 0 to 1999 is 2000 points and 0 to 999 is 1000. Together they
    // exceed boss45_point_max, so sampling must stop at the end of the points array instead of
    // writing past it.
    const boss45_route_row long_rows[2] = { { 388, 0, 1999 }, { 389, 0, 999 } };   // 3000 points
    b.body_paths = long_rows;
    b.last_path_entry = 1;
    boss45_chain_sample_path(c, 0);
    boss45_chain_sample_path(c, 1);
    EXPECT_EQ(b.path_frame, s32(boss45_point_max));
    // path_frame counts the points stored so far and each row adds to it, so it must be 0 before a
    // new route is sampled.
    b.path_frame = 0;
    b.body_paths = boss45_body_route(0);
    b.last_path_entry = 7;
    for (s32 row = 0; row < 8; ++row) boss45_chain_sample_path(c, row);
    EXPECT_EQ(b.path_frame, 2313);
}

TEST_F(Boss45, ChainLosesTwentyFourAWordAndFallsAtTheFifth) {
    actor* c = spawn(boss45_role_chain, 0);
    ASSERT_EQ(g_enemy_count, 1u);
    // With a second enemy counted, the fall must bring 2 down to 1, and lowering it again on the
    // sixth hit would show as 0.
    ++g_enemy_count;   // another enemy on stage
    c->state = 11;
    for (s32 word = 1; word <= 5; ++word) {
        // Both player bits are set in one frame, yet the loss must be 24 and not 48. Five words
        // take 120 to 0.
        c->flags |= actor_hit_this_frame | actor_hit_player0 | actor_hit_player1;   // both in one frame: one hit
        boss45_chain_take_hit(c);
        EXPECT_EQ(c->hp, 120 - 24 * word);
    }
    EXPECT_EQ(c->state, 14);
    EXPECT_EQ(g_enemy_count, 1u);
    c->flags |= actor_hit_this_frame;
    boss45_chain_take_hit(c);
    EXPECT_EQ(g_enemy_count, 1u);   // counted down once
}

// ---------------------------------------------------------------------------------------
// Mount and rider

TEST_F(Boss45, MountStagesAndRiderOffset) {
    struct Case { u8 form; s32 turn, leap, leave; bool rider_first; };
    const Case cases[] = { { 0, 110, 55, 41, true }, { 1, 71, 30, 41, true }, { 0, 110, 55, 41, false },
                           { 1, 71, 30, 41, false } };
    for (const Case& c : cases) {
        // All cases share one test, so each tears down the old tasks and builds a new tree before
        // the record is cleared.
        task_free_all();
        for (auto& e : g_target_table) e = nullptr;   // a case that failed may leave its actors listed
        task_start_tree(nullptr);
        std::memset(&g_boss45, 0, sizeof g_boss45);
        std::memset(g_event_flags, 0, sizeof g_event_flags);
        // The form is not set directly: the set-up derives it from the area, and the assertion
        // below confirms it.
        g_area = c.form == 0 ? 20 : 13;
        // Either may update first: the rider must end with the mount in both orders.
        actor* rider = c.rider_first ? spawn(boss45_role_rider, 0) : nullptr;
        actor* mount = spawn(boss45_role_mount, 0);
        if (!rider) rider = spawn(boss45_role_rider, 0);
        ASSERT_EQ(g_boss45.form, c.form);
        for (u32 i = 0; i < 30; ++i) task_run_tree(task_get_root());
        EXPECT_EQ(mount->state, 0);   // flag 3 unset: it waits, the rider stands
        EXPECT_FALSE(ended(rider));
        g_event_flags[3] = 1;
        s32 frames[4] = {};
        s32 shrinks = 0;
        EXPECT_FLOAT_EQ(rider->flash, 15.0f);
        for (u32 i = 0; i < 400 && !ended(mount); ++i) {
            // Read before the walk, so each frame is charged to the state it was run in, even when
            // that frame changes the state.
            const s16 before = mount->state;
            const f32 offset = rider->flash;
            task_run_tree(task_get_root());
            if (rider->flash != offset) {
                ++shrinks;
                // Each change must be exactly one factor of 0.95: 15 becomes 14.25, then 13.5375,
                // and after the 55 frames of the form 0 leap about 0.89.
                EXPECT_NEAR(rider->flash, 15.0f * std::pow(0.95f, f32(shrinks)), 1e-4f) << shrinks;
            }
            if (ended(mount)) {
                // The walk that ends the mount still belongs to its leaving stage, so it is
                // counted before the loop stops.
                ++frames[3];
                break;
            }
            ++frames[before];
        }
        // The offset shrinks through the whole leap in form 0 and stands in the others.
        EXPECT_EQ(shrinks, c.form == 0 ? c.leap : 0);
        EXPECT_EQ(frames[1], c.turn) << int(c.form);
        EXPECT_EQ(frames[2], c.leap) << int(c.form);
        EXPECT_EQ(frames[3], c.leave) << int(c.form);
        // A rider that updates ahead of the mount sees the mount's end only on the following walk,
        // so one more is needed before checking it.
        task_run_tree(task_get_root());
        EXPECT_TRUE(ended(rider));
        EXPECT_EQ(g_boss45.members[0], nullptr);
    }
}

} // namespace

namespace {

// A chain in mid-route, with its counters set by hand so that each test can place it at a chosen
// point and run whole frames of the task tree.
class Chain : public Boss45 {
protected:
    void SetUp() override {
        Boss45::SetUp();
        chain = spawn(boss45_role_chain, 0);
        ASSERT_FALSE(ended(chain));
        body = boss45_body_of(chain);
        body->point_count = 2313;
        body->path_frame = 100;
        chain->timer = 2;
        g_boss45.form = 0;
    }
    void frame() { task_run_tree(task_get_root()); }
    actor* chain = nullptr;
    boss45_body* body = nullptr;
};

TEST_F(Chain, AWordInTheBuildUpOrTheStrikeCostsTwentyFourAndHurtsNobody) {
    for (s16 state : { s16(11), s16(12) }) {
        chain->state = state;
        body->attack_index = 2;
        body->root_point = 1000;
        body->hit_frame = 500;   // far off: the strike is not landing this frame
        // Read afresh for each state, because the second pass goes on with the hit points the
        // first one left.
        const s16 hp = chain->hp;
        chain->flags |= actor_hit_this_frame | actor_hit_player0;
        frame();
        EXPECT_EQ(chain->hp, hp - 24) << state;
        EXPECT_EQ(chain->state, 10) << state;
        // A word breaks off the attack but does not repeat it: the chain returns to travelling,
        // state 10, with the next row of its attack list.
        EXPECT_EQ(body->attack_index, 3) << state;
        EXPECT_EQ(g_players[0].hits_taken + g_players[1].hits_taken, 0u) << state;
    }
}

TEST_F(Chain, ALandedStrikeHitsBothPlayersAndHoldsTheCamera) {
    struct Case { s16 players; s16 state0, state1; u32 hits0, hits1; };
    const Case cases[] = {
        { 2, player_state_playing, player_state_playing, 1, 1 },
        { 2, player_state_continue, player_state_playing, 1, 1 },   // either playing: both take it
        { 1, player_state_playing, player_state_game_over, 1, 0 },
        { 2, player_state_game_over, player_state_game_over, 0, 0 },
    };
    for (const Case& c : cases) {
        g_players[0].hits_taken = g_players[1].hits_taken = 0;
        g_invulnerable_timer[0] = g_invulnerable_timer[1] = 0;
        g_player_count = c.players;
        g_active_player = c.players == 2 ? 2 : 0;
        g_players[0].state = c.state0;
        g_players[1].state = c.state1;
        chain->state = 12;
        body->attack_index = 1;
        body->root_point = 700;
        // The strike lands when the motion reaches hit_frame, so copying the current frame makes
        // the next walk the landing one.
        body->hit_frame = s16(chain->model.motion_frame);   // the strike lands in this frame
        // Cleared for each case, so the 30 found afterwards comes from this strike.
        body->camera_hold = 0;
        frame();
        EXPECT_EQ(chain->state, 10);
        EXPECT_EQ(body->attack_index, 2);
        EXPECT_EQ(g_players[0].hits_taken, c.hits0) << c.players << "," << c.state0;
        EXPECT_EQ(g_players[1].hits_taken, c.hits1) << c.players << "," << c.state1;
        // The camera holds the strike's route position for 30 frames while the route goes on.
        EXPECT_EQ(body->camera_hold, 30);
        const s32 saved_frame = body->saved_camera_frame;
        for (u32 i = 0; i < 5; ++i) frame();
        EXPECT_EQ(body->camera_hold, 25);
        // Five frames on, the hold has run from 30 to 25 and the saved frame stands still, while
        // path_frame has gone ahead by the same 5; the route is not stopped by the hold.
        EXPECT_EQ(body->saved_camera_frame, saved_frame);
        EXPECT_EQ(body->path_frame, saved_frame + 5);
    }
}

// Two frames are needed from 773: the first leaves the root short of the row's end, so the
// build-up goes on, and the second reaches it and starts the strike.
TEST_F(Chain, TheBuildUpBecomesAStrikeAtTheRowsEndPoint) {
    chain->state = 11;
    body->attack_index = 1;
    body->root_point = 773;   // the row ends at 775; each frame moves the root on first
    frame();
    EXPECT_EQ(chain->state, 11);
    frame();
    EXPECT_EQ(chain->state, 12);
    EXPECT_EQ(body->hit_frame, 47);   // odd rows strike with motion 61
    // The word must stay on during the strike, since finishing it is what lets the players break
    // the attack off.
    EXPECT_EQ(chain->word_class & word_class_word_off, 0u);
}

} // namespace

namespace {

// Where a stored part matrix puts its origin (row 3).
void origin_of(const f32* m, f32 out[3]) { out[0] = m[12], out[1] = m[13], out[2] = m[14]; }

TEST_F(Boss45, ThePoserHangsBothBranchesOnTheFrontEnd) {
    for (s32 slot : { 2, 0 }) {
        actor* m = spawn(boss45_role_member, s16(slot));
        boss45_body& b = *boss45_body_of(m);
        m->state = 4;
        matrix_init_stack(32);
        boss45_body_pose(m);
        // Slot 2 holds the long body of 27 bones and slot 0 a short one of 20, so the same rules
        // are checked on two trees.
        const s32 bones = slot == 2 ? 27 : 20;
        ASSERT_EQ(b.part_count, bones);
        // The chain runs along +x one segment a bone from the actor's place.
        f32 front[3], head[3], crest[3];
        origin_of(m->parts[b.chain_end].bone_matrix, front);
        // Segments are 3.5 long, so a front end at bone 10, for example, would lie 35 along x from
        // the actor.
        EXPECT_NEAR(front[0], m->pos[0] + 3.5f * f32(b.chain_end), 1e-3f) << slot;
        origin_of(m->parts[b.part_a].bone_matrix, head);
        origin_of(m->parts[b.part_b].bone_matrix, crest);
        EXPECT_NEAR(head[0], front[0] + 4.0f, 1e-3f) << slot;
        EXPECT_NEAR(crest[0], front[0], 1e-3f) << slot;   // not on the head: on the front end
        EXPECT_NEAR(crest[1], front[1] + 3.0f, 1e-3f) << slot;
        // An empty stack shows that each push made while walking the branches was matched by a
        // pop.
        EXPECT_EQ(matrix_depth(), 0u);
    }
}

TEST_F(Boss45, ThePoserStopsWhereTheTreeEnds) {
    actor* m = spawn(boss45_role_member, 0);   // kind 73: 20 bones
    boss45_body& b = *boss45_body_of(m);
    b.part_count = 27;                          // more parts than the tree holds
    m->state = 4;
    // Zeroed so that any matrix written for parts 20 to 26, which the tree does not have, can be
    // seen. A poser that trusted part_count would fill them.
    for (u32 i = 20; i < 27; ++i) std::memset(m->parts[i].bone_matrix, 0, sizeof m->parts[i].bone_matrix);
    boss45_body_pose(m);
    for (u32 i = 20; i < 27; ++i)
        for (f32 v : m->parts[i].bone_matrix) EXPECT_EQ(v, 0.0f) << i;
    f32 crest[3];
    origin_of(m->parts[19].bone_matrix, crest);
    // Part 19 is the tree's last bone; finding it 3 above the actor's height shows that the walk
    // stopped after the last bone and not before it.
    EXPECT_NEAR(crest[1], m->pos[1] + 3.0f, 1e-3f);
}

} // namespace
