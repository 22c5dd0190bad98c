// The word drill's rules: when a zombie may come and when the word source changes, the doors'
// cycle, the camera's climb and return, the looks by category and the room's hold on x; and the
// demonstration zombies' walk and strikes; where the letter drill's zombies come on and how
// their keys are picked.
#include <gtest/gtest.h>

#include "tutorial_demo.h"
#include "tutorial_word_rules.h"

namespace {

// Several rows sit in pairs around the live limit: with 4 of 10 spawned, category 1 still spawns
// at 3 live and waits at 4. A live count of 1, not 0, is what counts as every earlier zombie
// having fallen.
TEST(TutorialWordRules, SpawnsWaitForRoomAndTheEleventhForEveryEarlierToFall) {
    struct Case {
        u32 category, live, spawned, count;
        word_spawn want;
    };
    // Having spawned the whole count wins over the new word source: 10 of 10 ends the phase, 10 of
    // 20 brings the source. The end phase does not wait for the floor to empty, as the row with 3
    // live shows.
    const Case cases[] = {
        { 0, 1, 0, 10, word_spawn::spawn },
        { 1, 3, 4, 10, word_spawn::spawn },              // categories 0 and 1: up to 3 live
        { 1, 4, 4, 10, word_spawn::wait },
        { 2, 2, 4, 20, word_spawn::spawn },              // from category 2: up to 2
        { 2, 3, 4, 20, word_spawn::wait },
        { 0, 2, 10, 20, word_spawn::wait },              // the 11th waits for every earlier one
        { 0, 1, 10, 20, word_spawn::spawn_new_source },  // and brings a new word source
        { 0, 1, 20, 30, word_spawn::spawn_new_source },
        { 0, 2, 11, 20, word_spawn::spawn },
        { 0, 3, 10, 10, word_spawn::end_phase },         // all have come: the end phase
        { 4, 3, 10, 10, word_spawn::wait },              // but only on an attempt
        { 0, 1, 0, 0, word_spawn::end_phase },
    };
    for (const Case& c : cases)
        EXPECT_EQ(word_spawn_due(c.category, c.live, c.spawned, c.count), c.want)
            << "category " << c.category << " live " << c.live << " spawned " << c.spawned << " of " << c.count;
}

TEST(TutorialWordRules, DoorOpensStaysOpen120FramesAndCloses) {
    word_door d = {};
    word_door_start(d);
    // The counter measures a phase and also caps its loop, so a door stuck in one state fails on
    // the count instead of hanging the run.
    u32 frames = 0;
    while (d.state == word_door_opening && frames < 100) word_door_step(d), ++frames;
    EXPECT_EQ(frames, 15u) << "0.0667 a frame";
    // Fifteen steps of 0.0667 make 1.0005, so an exact 1 needs the fraction clamped; closing needs
    // the same clamp at 0.
    EXPECT_EQ(d.fraction, 1.0f);
    frames = 0;
    while (d.state == word_door_open && frames < 500) word_door_step(d), ++frames;
    EXPECT_EQ(frames, 120u);
    frames = 0;
    while (d.state == word_door_closing && frames < 100) word_door_step(d), ++frames;
    EXPECT_EQ(frames, 15u);
    EXPECT_EQ(d.state, word_door_closed);
    EXPECT_EQ(d.fraction, 0.0f);
    d.state = 9;   // damaged: closed
    word_door_step(d);
    EXPECT_EQ(d.state, word_door_closed);
}

TEST(TutorialWordRules, CameraMovesForwardThenRisesAndComesBack) {
    word_camera c = word_camera_rest;
    word_camera_step(c, true);
    EXPECT_FLOAT_EQ(c.eye_z, -40.0f + word_camera_forward);
    EXPECT_EQ(c.eye_y, 3.0f) << "forward first";
    // The loop ends on an exact match, so the last step must land on the near limit and not run
    // past. The height check after it shows that even the arriving step does not rise yet.
    for (u32 f = 0; f < 100 && c.eye_z != word_camera_near_z; ++f) word_camera_step(c, true);
    EXPECT_EQ(c.eye_y, 3.0f);
    word_camera_step(c, true);
    EXPECT_FLOAT_EQ(c.eye_y, 3.0f + word_camera_rise) << "then up";
    EXPECT_FLOAT_EQ(c.target_y, 3.0f + word_camera_rise);
    for (u32 f = 0; f < 100; ++f) word_camera_step(c, true);
    EXPECT_EQ(c.eye_z, word_camera_near_z);
    EXPECT_EQ(c.eye_y, word_camera_high_y);
    EXPECT_EQ(c.target_y, word_camera_high_y);
    EXPECT_FALSE(word_camera_at_rest(c));
    for (u32 f = 0; f < 40; ++f) word_camera_step(c, false);
    EXPECT_TRUE(word_camera_at_rest(c));
}

TEST(TutorialWordRules, DoorsTakeTurnsLooksFollowTheCategoryAndTheRoomHoldsX) {
    f32 p[3];
    // Six spawns are two rounds of the three doors: spawn 3 is back at x 24.8102, so word_door_of
    // has to wrap.
    for (u32 n = 0; n < 6; ++n) {
        word_door_place(word_door_of(n), p);
        const f32 want_x[3] = { 24.8102f, 0.0f, -24.8102f };
        EXPECT_EQ(p[0], want_x[n % 3]) << n;
    }
    word_door_place(7, p);   // out of range: the first door
    EXPECT_EQ(p[2], 45.6062f);
    EXPECT_EQ(word_look_of(0).word_flags, 0x2000u) << "row 1";
    EXPECT_EQ(word_look_of(3).kind, 14) << "row 0";
    EXPECT_EQ(word_look_of(2).word_flags, 0x800u) << "row 3";
    EXPECT_EQ(word_zombie_x(30.0f, 40.0f, 1), word_room_half_width);
    EXPECT_EQ(word_zombie_x(-30.0f, 40.0f, 1), -word_room_half_width);
    // The drift is 0.01 towards 6 on the zombie's own side, inwards or outwards: 10 becomes 9.99,
    // and -2 becomes -2.01 on its way to -6. It needs both the right frame and a near z; frame 6,
    // or z -7, leaves x alone.
    EXPECT_FLOAT_EQ(word_zombie_x(10.0f, -8.0f, 5), 9.99f) << "near ones drift to 6 every 5th frame";
    EXPECT_EQ(word_zombie_x(10.0f, -8.0f, 6), 10.0f);
    EXPECT_EQ(word_zombie_x(10.0f, -7.0f, 5), 10.0f);
    EXPECT_FLOAT_EQ(word_zombie_x(-2.0f, -20.0f, 10), -2.01f);
    EXPECT_EQ(word_remaining(10, 3), 7u);
    // More gone than the total must give 0; a plain unsigned 10 - 12 would wrap to 4294967294.
    EXPECT_EQ(word_remaining(10, 12), 0u);
}

} // namespace

namespace {

TEST(TutorialDemo, LessonZerosZombieWalksAcrossAndStrikesAgainAndAgain) {
    const tutorial_prop_record* records = nullptr;
    ASSERT_EQ(tutorial_demo_records(0, &records), 2u);
    EXPECT_EQ(records[1].kind, demo_kind_figure);
    // The walk gets its own copy of the first record's place and heading, so the steps move w and
    // leave the shared table as it is.
    demo_walk w = { demo_walking, { records[0].pos[0], records[0].pos[1], records[0].pos[2] }, records[0].yaw };
    u32 frames = 0;
    demo_actions act = {};
    while (w.phase == demo_walking && frames < 1000) act = tutorial_demo_walk_step(w, 0, false, 0), ++frames;
    // 96 steps cover the 24 units, and the walk ends on the 97th, which passes the stop; x is then
    // put back to demo_stop_x exactly. The actions checked next come from that same step, so
    // arrival and first strike are reported together.
    EXPECT_EQ(frames, 97u) << "24 units and a step past at 0.25 a frame";
    EXPECT_EQ(act.motion, demo_motion_strike);
    EXPECT_EQ(act.cues[0], demo_cue_arrive);
    EXPECT_EQ(w.pos[0], demo_stop_x) << "held at the stop";
    EXPECT_NEAR(w.pos[2], 43.0f, 1e-3f) << "across, not towards the camera";
    // The third argument tells that the current motion has ended; while it is false no new motion
    // is given.
    act = tutorial_demo_walk_step(w, 0, false, 0);
    EXPECT_EQ(act.motion, 0) << "the strike plays out";
    // The last argument picks the strike: 3 gives the alternative one and 0 the plain one, and the
    // hit cue in the second place changes with it.
    act = tutorial_demo_walk_step(w, 0, true, 3);
    EXPECT_EQ(act.motion, demo_motion_strike_alt);
    EXPECT_EQ(act.cues[0], demo_cue_swing);
    EXPECT_EQ(act.cues[1], demo_cue_hit_alt);
    EXPECT_FALSE(act.show_over) << "lesson 0 strikes on";
    act = tutorial_demo_walk_step(w, 0, true, 0);
    EXPECT_EQ(act.motion, demo_motion_strike);
    EXPECT_EQ(act.cues[1], demo_cue_hit);
}

TEST(TutorialDemo, LessonTwosZombieWalksUpStrikesOnceAndEndsTheShow) {
    const tutorial_prop_record* records = nullptr;
    ASSERT_EQ(tutorial_demo_records(2, &records), 1u);
    EXPECT_EQ(tutorial_demo_records(1, &records), 0u);
    ASSERT_EQ(tutorial_demo_records(2, &records), 1u);
    demo_walk w = { demo_walking, { records[0].pos[0], records[0].pos[1], records[0].pos[2] }, records[0].yaw };
    u32 frames = 0;
    while (w.phase == demo_walking && frames < 1000) tutorial_demo_walk_step(w, 2, false, 0), ++frames;
    EXPECT_EQ(frames, 165u);
    EXPECT_EQ(w.pos[2], demo_stop_z);
    EXPECT_NEAR(w.pos[0], 0.0f, 1e-3f);
    demo_actions act = tutorial_demo_walk_step(w, 2, true, 0);
    EXPECT_TRUE(act.show_over);
    EXPECT_EQ(act.cues[0], demo_cue_swing);
    EXPECT_EQ(act.cues[1], demo_cue_hit);
    // The flag comes with a single step, so a caller has to act on it there; the same arguments a
    // step later give neither flag nor motion.
    act = tutorial_demo_walk_step(w, 2, true, 0);
    EXPECT_FALSE(act.show_over) << "once";
    EXPECT_EQ(act.motion, 0);
}

// A letter zombie comes on across by its key's column, with the look of its key's row.
TEST(TutorialWordRules, LetterZombiesComeOnByTheirKeysColumnWithTheirRowsLook) {
    struct Case {
        u8 key;
        f32 x;
        s8 kind;
        u32 word_flags;
    };
    // x falls by 6.5 a column from 25: column 3 gives 25 - 19.5 = 5.5 and column 9 gives 25 - 58.5
    // = -33.5. The look follows the row alone, so '1' and '0' share theirs.
    const Case cases[] = {
        { '1', 25.0f, 14, 0x1000 },    // row 0, column 0
        { '0', -33.5f, 14, 0x1000 },   // row 0, column 9
        { 'Q', 25.0f, 7, 0x2000 },     // row 1
        { 'F', 5.5f, 16, 0 },          // row 2, column 3
        { 'f', 5.5f, 16, 0 },          // a small letter shares its capital's key
        { 'Z', 25.0f, 11, 0x800 },     // row 3
        { '/', -33.5f, 11, 0x800 },
    };
    for (const Case& c : cases) {
        letter_zombie_place p{};
        ASSERT_TRUE(letter_zombie_place_of(c.key, p)) << c.key;
        EXPECT_FLOAT_EQ(p.x, c.x) << c.key;
        EXPECT_EQ(p.look.kind, c.kind) << c.key;
        EXPECT_EQ(p.look.word_flags, c.word_flags) << c.key;
    }
    letter_zombie_place p{};
    EXPECT_FALSE(letter_zombie_place_of(' ', p)) << "no key of its own";
    EXPECT_FALSE(letter_zombie_place_of(2, p)) << "Enter has no zombie";
}

// The pick retries refused keys, but not for ever: when every key walks already it gives up.
TEST(TutorialWordRules, LetterZombieKeyPickIsBounded) {
    u32 n = 0, tries = 0;
    // Takes the random source's place with 0, 1, 2 and so on, which makes the tried keys
    // predictable; n runs on into the later picks.
    auto counting = [&n] { return n++; };
    EXPECT_EQ(letter_zombie_pick(17, counting, [&tries](u32 at) { return ++tries, at == 5; }), 5);
    EXPECT_EQ(tries, 6u) << "random 0..5, the sixth accepted";
    tries = 0;
    EXPECT_EQ(letter_zombie_pick(17, counting, [&tries](u32) { return ++tries, false; }), -1);
    EXPECT_EQ(tries, 255u);
    // The predicate would take any key, so -1 can come from the zero count alone.
    EXPECT_EQ(letter_zombie_pick(0, counting, [](u32) { return true; }), -1) << "no keys";
}

} // namespace
