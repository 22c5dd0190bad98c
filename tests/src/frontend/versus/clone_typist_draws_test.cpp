// The typist's draws and target searches on a fake target table.
#include <algorithm>

#include "typist_fixture.h"

namespace {

using typist_test::Typist;

// Checks the clone_ai_* functions from the bottom up: the bounded random draw first, then the key
// interval, misses and waits built on ranges, then the searches that return a table index or -1.
// The tests write the parameter block, the fake target table and game globals such as g_stage,
// then call one function and read its result or the slot it updated. Ranges one value wide, or
// equal at both ends, make most draws exact; elsewhere the generator is reseeded so that the
// expected draw can be computed beforehand.
struct RangeCase {
    u32 low, high;
};

TEST_F(Typist, EmptyAndInvertedRangesGiveTheLowEndWithoutADraw) {
    // The inverted pairs show that the low end wins even when it is the larger number: 90, 12
    // gives 90, not 12.
    for (RangeCase c : { RangeCase{ 40, 40 }, RangeCase{ 0, 0 }, RangeCase{ 90, 12 }, RangeCase{ 65535, 0 } }) {
        wqRandomize(3);
        EXPECT_EQ(clone_ai_random_range(c.low, c.high), c.low) << c.low << ", " << c.high;
        // Reseeding with 3 replays the sequence, so this value matches the one drawn below only if
        // the call left the generator where it was.
        const int next = wqRand(0, 32767);
        wqRandomize(3);
        EXPECT_EQ(next, wqRand(0, 32767)) << "no draw was taken";
    }
    // A span of one leaves a single possible remainder, 0. Later tests rely on this when they set
    // pairs such as 600, 601 and expect exactly 600.
    for (u32 i = 0; i < 50; ++i) EXPECT_EQ(clone_ai_random_range(7, 8), 7u) << "high = low + 1";
    // A wide range stays half-open and reaches both ends.
    wqRandomize(5);
    u32 lowest = 99, highest = 0;
    // With ten possible values, 2000 draws practically cannot miss either end, and 20 itself must
    // not appear.
    for (u32 i = 0; i < 2000; ++i) {
        const u32 v = clone_ai_random_range(10, 20);
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);
    }
    EXPECT_EQ(lowest, 10u);
    EXPECT_EQ(highest, 19u);
}

TEST_F(Typist, ARangeDrawsFromTheSharedGenerator) {
    wqRandomize(11);
    const u32 r = u32(wqRand(0, 32767));
    wqRandomize(11);
    // 37 is high minus low, so the result is the low end plus the remainder of one raw draw. A
    // private generator or a second draw would break the match.
    EXPECT_EQ(clone_ai_random_range(100, 137), 100 + r % 37);
}

// The speed range the key timing picks, seen through the interval it draws.
struct SpeedCase {
    const char* situation;
    // A plain function pointer, so the lambdas in the table capture nothing and reach the fixture
    // through their parameter.
    void (*set)(Typist&, word_target&);
    f32 interval;
};

TEST_F(Typist, TheKeyIntervalComesFromTheSituationsSpeedRange) {
    // Intervals are 3600 divided by the keys per minute: 600 gives 6 frames, 360 gives 10, and 600
    // less a penalty of 300 gives 12. At typed length 4 both positions have been reached and the
    // second range wins, 3600 / 900 = 4; at length 2 only the first applies, 3600 / 720 = 5.
    const SpeedCase cases[] = {
        { "the parameter block", [](Typist&, word_target&) {}, 6.0f },
        { "category 4", [](Typist& t, word_target&) {
              t.b().valid |= typist_valid_category;
              g_word_category = 4;
          }, 10.0f },
        { "category bit without category 4", [](Typist& t, word_target&) { t.b().valid |= typist_valid_category; }, 6.0f },
        { "stage-4 fight on a marked enemy", [](Typist& t, word_target&) {
              t.b().valid |= typist_valid_stage4;
              g_stage = 4;
              g_event_value = 1;
              t.word(5, "abc", typist_mark_stage4);
          }, 12.0f },
        { "stage-4 fight, the mark's word off", [](Typist& t, word_target&) {
              t.b().valid |= typist_valid_stage4;
              g_stage = 4;
              g_event_value = 1;
              t.word(5, "abc", typist_mark_stage4 | typist_mark_word_off);
          }, 6.0f },
        { "second range from its position", [](Typist& t, word_target& w) {
              t.b().valid |= typist_valid_speed_a | typist_valid_speed_b;
              w.prompt.typed_length = 4;
          }, 4.0f },
        { "first range from its position", [](Typist& t, word_target& w) {
              t.b().valid |= typist_valid_speed_a | typist_valid_speed_b;
              w.prompt.typed_length = 2;
          }, 5.0f },
        { "before either position", [](Typist& t, word_target& w) {
              t.b().valid |= typist_valid_speed_a | typist_valid_speed_b;
              w.prompt.typed_length = 1;
          }, 6.0f },
        { "a weak key next", [](Typist& t, word_target& w) {
              t.b().valid |= typist_valid_weak_keys;
              w.prompt.typed_length = 1;   // "q"
          }, 12.0f },
        { "a plain key next", [](Typist& t, word_target&) { t.b().valid |= typist_valid_weak_keys; }, 6.0f },
        { "a penalty above the speed stops at 0", [](Typist& t, word_target& w) {
              t.b().valid |= typist_valid_weak_keys;
              t.b().weak_speed_penalty = 5000;
              w.prompt.typed_length = 1;
          }, 360000.0f },
        { "slowdown kind 2", [](Typist& t, word_target&) {
              t.b().valid |= typist_valid_slowdown;
              t.b().slowdown_kind = 2;
          }, 7.5f },
    };
    for (const SpeedCase& c : cases) {
        // The cases OR bits into the valid mask and change globals and table entries, so the
        // fixture is set up afresh each time; otherwise one case's situation would leak into the
        // next.
        SetUp();
        p()[typist_speed_low] = 600;
        p()[typist_speed_high] = 601;
        b().category_speed_low = b().category_speed_high = 360;
        b().stage4_speed_low = b().stage4_speed_high = 300;
        b().speed_a = { 720, 720, 2 };
        b().speed_b = { 900, 900, 4 };
        b().weak_speed_penalty = 300;
        // The lower-case q stands last, so the lookup must go through the whole list to find the
        // key that follows the "a" in the word below.
        std::strcpy(b().weak_keys, "Q!q");
        word_target& w = word(0, "aqbcdefg");
        c.set(*this, w);
        // Frame 1 lies before the end of all these intervals, so no key is due; the call is made
        // for the interval it leaves in the slot.
        EXPECT_EQ(clone_ai_key_due(slot(), 1, w.prompt), 0u) << c.situation;
        EXPECT_FLOAT_EQ(slot().key_interval, c.interval) << c.situation;
    }
}

TEST_F(Typist, At300KeysAMinuteAKeyIsDueEveryTwelfthFrame) {
    p()[typist_speed_low] = p()[typist_speed_high] = 300;
    word_target& w = word(0, "abcdef");
    for (u32 frame = 1; frame <= 120; ++frame)
        EXPECT_EQ(clone_ai_key_due(slot(), frame, w.prompt), frame % 12 == 0 ? 1u : 0u) << frame;
    // 3600 / 300 is a whole 12 frames, so ten keys in a row leave no fraction behind.
    EXPECT_EQ(slot().carry, 0.0f);
}

TEST_F(Typist, TheFractionOfAnIntervalCarriesIntoTheNext) {
    p()[typist_speed_low] = p()[typist_speed_high] = 288;   // 12.5 frames
    word_target& w = word(0, "abcdef");
    // The whole part of 12.5 is 12, and 24 is a multiple of it, so the key is due and the half
    // frame is kept.
    EXPECT_EQ(clone_ai_key_due(slot(), 24, w.prompt), 1u);
    EXPECT_FLOAT_EQ(slot().carry, 0.5f);
    EXPECT_EQ(clone_ai_key_due(slot(), 25, w.prompt), 0u);
    EXPECT_FLOAT_EQ(slot().key_interval, 13.0f) << "12.5 + the half frame left over";
    // This comes only two frames after the previous key: the frame number is tested as a multiple
    // of the interval, here 2 times 13, and not as time since the last key.
    EXPECT_EQ(clone_ai_key_due(slot(), 26, w.prompt), 1u);
    EXPECT_FLOAT_EQ(slot().carry, 0.0f);
}

TEST_F(Typist, ASpeedOfZeroStillGivesAnInterval) {
    word_target& w = word(0, "abc");
    EXPECT_EQ(clone_ai_key_due(slot(), 7, w.prompt), 0u);
    // The same ceiling as for a penalty that uses up the whole speed. It keeps the division
    // finite, at the price of one key in 360000 frames.
    EXPECT_FLOAT_EQ(slot().key_interval, 360000.0f);
    EXPECT_EQ(clone_ai_key_due(slot(), 360000, w.prompt), 1u);
}

u32 misses_in(Typist& t, const typing_prompt& prompt, u32 n) {
    u32 misses = 0;
    // Each call adds 0 or 1, so the sum is the number of missed keys out of n.
    for (u32 i = 0; i < n; ++i) misses += clone_ai_key_misses(t.slot(), prompt);
    return misses;
}

struct AccuracyCase {
    u16 low, high;
    u32 fewest, most;   // misses in 10000 keys
};

// The second draw is taken modulo 10000 from 0..32767, which favours its low values: an
// accuracy of 9000 misses 4000 / 32768 of the keys, about one in eight.

TEST_F(Typist, MissesFollowTheAccuracy) {
    word_target& w = word(0, "abc");
    // A key misses when the reduced draw is below 10000 minus the accuracy. At 9000 that is 0 to
    // 999, each hit by four raw values, so about 1220 misses are expected. From 9000 to 9999 the
    // accuracy averages about 9500, which halves that to about 610. The limits leave room for
    // chance on both sides.
    for (AccuracyCase c : { AccuracyCase{ 10000, 10000, 0, 0 }, AccuracyCase{ 9000, 9000, 1100, 1350 },
                            AccuracyCase{ 0, 0, 10000, 10000 }, AccuracyCase{ 9000, 9999, 540, 700 },
                            AccuracyCase{ 10000, 3000, 0, 0 } }) {   // inverted: the low end
        p()[typist_accuracy_low] = c.low;
        p()[typist_accuracy_high] = c.high;
        const u32 m = misses_in(*this, w.prompt, 10000);
        EXPECT_GE(m, c.fewest) << c.low << "-" << c.high;
        EXPECT_LE(m, c.most) << c.low << "-" << c.high;
    }
}

TEST_F(Typist, TheSituationPicksTheAccuracyRange) {
    // Every range here is either 0 or 10000, so each situation gives no misses or nothing but
    // misses, and the count tells which range was used.
    p()[typist_accuracy_low] = p()[typist_accuracy_high] = 10000;
    b().valid = typist_valid_weak_keys | typist_valid_stage4 | typist_valid_category;
    b().weak_accuracy_low = b().weak_accuracy_high = 0;
    b().category_accuracy_low = b().category_accuracy_high = 0;
    b().stage4_accuracy_low = b().stage4_accuracy_high = 10000;
    std::strcpy(b().weak_keys, "Q");
    word_target& w = word(0, "aQ");
    EXPECT_EQ(misses_in(*this, w.prompt, 100), 0u) << "a plain key next";
    w.prompt.typed_length = 1;
    EXPECT_EQ(misses_in(*this, w.prompt, 100), 100u) << "a weak key next";
    // The next character is now the terminating zero, which a search such as strchr would find at
    // the end of any key list, so the end of the word needs its own test.
    w.prompt.typed_length = 2;
    EXPECT_EQ(misses_in(*this, w.prompt, 100), 0u) << "the end of the word is no weak key";
    g_word_category = 4;
    EXPECT_EQ(misses_in(*this, w.prompt, 100), 100u) << "category 4 before the weak keys";
    g_stage = 4;
    g_event_value = 1;
    // Category 4 is still set and alone would miss every key, so a count of 0 shows that the
    // marked enemy's range takes precedence.
    word(3, "zz", typist_mark_stage4);
    EXPECT_EQ(misses_in(*this, w.prompt, 100), 0u) << "the marked stage-4 enemy before category 4";
}

TEST_F(Typist, TheWaitComesFromTheSituation) {
    u16* q = p();
    // Each pair that is filled in spans one value, so the wait equals its low figure and
    // identifies the pair that was chosen. Pairs left at 0 count as not given.
    const u16 values[18] = { 0, 0, 0, 0, 40, 41, 20, 21, 100, 101, 0, 0, 0, 0, 70, 71, 80, 81 };
    std::memcpy(q, values, sizeof values);
    struct Case {
        const char* situation;
        u32 stage, area;
        s16 section;
        bool overdue;
        u32 kind;
        u32 wait;
    } cases[] = {
        { "the special fight", 4, 0, 5, true, typist_wait_duel, 100 },
        { "nothing overdue", 4, 0, 5, false, typist_wait_normal, 40 },
        { "overdue", 0, 0, 0, true, typist_wait_normal, 20 },
        { "overdue in stage 4's spot", 4, 0, 5, true, typist_wait_normal, 70 },
        { "overdue before stage 4's spot", 4, 0, 4, true, typist_wait_normal, 20 },
        { "overdue in stage 5's spot", 5, 3, 3, true, typist_wait_normal, 70 },
        { "overdue in stage 3's spot", 3, 1, 2, true, typist_wait_normal, 80 },
    };
    for (const Case& c : cases) {
        g_stage = c.stage;
        g_area = u16(c.area);
        g_script_section = c.section;
        // The reaction range is 40 to 41, so a draw count of 41 is not yet overdue and 42 is.
        word(0, "abcd").draw_count = c.overdue ? 42 : 41;   // overdue: above reaction high
        EXPECT_EQ(clone_ai_pick_wait(slot(), c.kind), c.wait) << c.situation;
    }
    // Without overdue figures, half the reaction range; without spot figures, the overdue one.
    g_stage = 3;
    g_area = 1;
    g_script_section = 2;
    // Clearing the low figure alone is enough to disable the spot's pair, although its high figure
    // is still 81. The choice then falls to the overdue pair, also empty, and ends at half of 40
    // to 42, which is 20 to 21 and draws 20.
    q[typist_area_b_low] = 0;
    q[typist_overdue_low] = q[typist_overdue_high] = 0;
    q[typist_reaction_high] = 42;
    word(0, "abcd").draw_count = 45;
    EXPECT_EQ(clone_ai_pick_wait(slot(), typist_wait_normal), 20u);
}

TEST_F(Typist, TheWaitIsDrawnOnceAndClearedWhenItHasPassed) {
    p()[typist_reaction_low] = 5;
    p()[typist_reaction_high] = 6;
    word(0, "abc");
    // A stored wait of 0 means none has been drawn, so this call draws 5 and starts waiting.
    EXPECT_EQ(clone_ai_wait_elapsed(slot(), 0, typist_wait_normal), 0u);
    EXPECT_EQ(slot().wait, 5u);
    p()[typist_reaction_low] = 50;   // not drawn again while it runs
    p()[typist_reaction_high] = 51;
    EXPECT_EQ(clone_ai_wait_elapsed(slot(), 4, typist_wait_normal), 0u);
    // The limit is inclusive: 5 frames satisfy a wait of 5. Clearing it makes the next call draw
    // from the range as it stands then, hence 50 below.
    EXPECT_EQ(clone_ai_wait_elapsed(slot(), 5, typist_wait_normal), 1u);
    EXPECT_EQ(slot().wait, 0u);
    EXPECT_EQ(clone_ai_wait_elapsed(slot(), 6, typist_wait_normal), 0u);
    EXPECT_EQ(slot().wait, 50u);
}

// Searches: in each table the found word comes last, after words that fail one test each.
TEST_F(Typist, SearchesSkipWordsThatFailOneTest) {
    // Entry 0 is never usable: an actor without a word target carrying every mark.
    const auto bare = [this] {
        actors[0] = std::make_unique<actor>();
        actors[0]->word_class = 0xFFFFFFFF & ~typist_mark_word_off;
        g_target_table[0] = actors[0].get();
    };
    bare();
    word(1, "a").distance_factor = 0.5f;                 // not fresh
    word(2, "a").flags = target_flag_finished;           // done
    // A distance of 0 makes the entry fresh, so only its finished flag can reject it.
    targets[2].distance_factor = 0.0f;
    word(3, "ab").distance_factor = 0.0f;                // two keys
    word(4, "a").distance_factor = 0.05f;
    EXPECT_EQ(clone_ai_find_fresh_short_word(1), 4);
    EXPECT_EQ(clone_ai_find_fresh_short_word(2), -1) << "players 0 and 1 only";

    SetUp();
    bare();
    word(1, "");                                         // no text
    // The lock belongs to player 0 while the search is for player 1: a word begun by either player
    // is no longer untouched.
    word(2, "ab").flags = target_flag_locked_p0;         // begun
    word(3, "ab", typist_mark_untypable);
    word(4, "ab", typist_mark_second_choice);
    word(5, "ab", typist_mark_word_off);
    word(6, "ab").flags = target_flag_correct_p1;        // a side mark is no progress
    EXPECT_EQ(clone_ai_find_untouched_word(1), 6);

    SetUp();
    bare();
    word(1, "abc").draw_count = 300;                     // not above the limit
    word(2, "abc").draw_count = 400;
    targets[2].flags = target_flag_finished;
    word(3, "a").draw_count = 151;                       // one key: half the limit
    EXPECT_EQ(clone_ai_find_overdue_word(300), 3);
    // Half of 300 is 150, and as with longer words the count must exceed the limit, not just reach
    // it.
    targets[3].draw_count = 150;
    EXPECT_EQ(clone_ai_find_overdue_word(300), -1);

    SetUp();
    bare();
    word(1, "ab", typist_mark_stage4 | typist_mark_word_off);
    word(2, "ab", typist_mark_stage4);
    EXPECT_EQ(clone_ai_find_stage4_mark(), 2);
    EXPECT_EQ(clone_ai_second_mark_exists(), 0u);
    word(3, "ab", typist_mark_second_choice | typist_mark_word_off);
    EXPECT_EQ(clone_ai_second_mark_exists(), 0u);
    word(4, "ab", typist_mark_second_choice);
    EXPECT_EQ(clone_ai_second_mark_exists(), 1u);

    SetUp();
    bare();
    word(1, "ab", typist_mark_category4);
    actors[1]->view_pos[2] = 10;                         // behind the camera
    word(2, "ab", typist_mark_category4);
    actors[2]->banner_kind = 16;
    word(3, "ab", typist_mark_category4);
    actors[3]->banner_kind = 3;
    word(4, "ab").flags = 0;
    word(5, "").flags = 0;
    // With 1 the entry of banner kind 16 is accepted; with 0 it is passed over and the next marked
    // entry, of kind 3, is found.
    EXPECT_EQ(clone_ai_find_category_target(1), 2);
    EXPECT_EQ(clone_ai_find_category_target(0), 3);
    // Any flag, even just the shown one, disqualifies a word here, so the search moves on to entry
    // 4.
    targets[1].flags = targets[2].flags = targets[3].flags = target_flag_shown;
    EXPECT_EQ(clone_ai_find_blank_word(), 4);
}

TEST_F(Typist, TheLockedWordIsTheLockedEntrysWhileItIsUsable) {
    word(2, "ab");
    // The lock holds a table index, so it must be checked against the table's 16 entries, and the
    // entry itself must still be in use, before the word is returned.
    g_target_player_lock[1] = 2;
    EXPECT_EQ(clone_ai_locked_word(1), &targets[2]);
    EXPECT_EQ(clone_ai_locked_word(0), nullptr);
    EXPECT_EQ(clone_ai_locked_word(7), nullptr);
    g_target_player_lock[1] = 16;
    EXPECT_EQ(clone_ai_locked_word(1), nullptr) << "an entry past the table";
    g_target_player_lock[1] = 2;
    actors[2]->task.owner = 0;
    EXPECT_EQ(clone_ai_locked_word(1), nullptr) << "the word has gone";
}

TEST_F(Typist, AMarkedTargetIsTheFirstChoiceByChanceElseTheFirstOrSecondSecondChoice) {
    word(1, "ab", typist_mark_second_choice);
    word(2, "ab", typist_mark_first_choice);
    word(3, "ab", typist_mark_second_choice);
    // The first choice sits behind a second choice in the table, so it is found by its mark and
    // not by its position.
    EXPECT_EQ(clone_ai_pick_marked_target(100), 2);
    for (u32 seed = 1; seed < 40; ++seed) {
        wqRandomize(seed);
        const u32 raw = u32(wqRand(0, 32767));
        wqRandomize(seed);
        EXPECT_EQ(clone_ai_pick_marked_target(0), raw & 1 ? 3 : 1) << seed;
        wqRandomize(seed);
        // One draw decides both questions. A raw value of 130 leaves 30, below 50, and takes the
        // first choice; 175 leaves 75 and, being odd, takes the later second choice, entry 3.
        EXPECT_EQ(clone_ai_pick_marked_target(50), raw % 100 < 50 ? 2 : raw & 1 ? 3 : 1) << seed;
    }
    actors[3]->word_class = 0;   // one second choice left: an odd draw skips past it
    for (u32 seed = 1; seed < 20; ++seed) {
        wqRandomize(seed);
        const u32 raw = u32(wqRand(0, 32767));
        wqRandomize(seed);
        // An odd draw does not fall back to the one that is left, so callers can get -1 even
        // though a marked target exists.
        EXPECT_EQ(clone_ai_pick_marked_target(0), raw & 1 ? -1 : 1) << seed;
    }
}

TEST_F(Typist, TheSpecialFightIsStage2sDuelOrStage5Area2) {
    struct Case {
        u32 stage, area, event, duel, in;
    } cases[] = {
        { 2, 0, 1, 1, 1 }, { 2, 0, 0, 1, 0 }, { 2, 0, 1, 0, 0 }, { 5, 2, 0, 0, 1 }, { 5, 1, 1, 1, 0 }, { 4, 2, 1, 1, 0 },
    };
    for (const Case& c : cases) {
        g_stage = c.stage;
        g_area = u16(c.area);
        g_event_value = c.event;
        g_boss_duel_flag = c.duel;
        EXPECT_EQ(clone_ai_in_duel(), c.in) << c.stage << " " << c.area << " " << c.event << " " << c.duel;
    }
}

} // namespace
