// The keyboard tutorial's rules: lessons opened by progress, the part lists and the sections
// their items start, grading by reaction time, the slowest keys, key lists, the keys' Shift
// and quarters, and the 3D keyboard that saves the progress once as it leaves.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "key_prompt.h"
#include "keyboard_3d.h"
#include "keyboard_3d_motion.h"
#include "tutorial_grading.h"
#include "tutorial_keys.h"
#include "tutorial_display.h"
#include "tutorial_instructor.h"
#include "tutorial_lessons.h"
#include "tutorial_menu.h"
#include "tutorial_practice.h"
#include "word_source.h"
#include "tutorial_state.h"
#include "wq_math.h"

namespace {

// The answer is a count of open lessons, not a mask. Lesson 0 has to reach 4 before lesson 1's
// progress counts: { 3, 4 } still opens one lesson, { 4, 0 } opens two and { 4, 4 } three.
TEST(TutorialLessons, ProgressOpensLessons) {
    struct Case { s8 p[4]; u32 open; };
    const Case cases[] = {
        { { 0, 0, 0, 0 }, 1 }, { { 3, 4, 0, 0 }, 1 }, { { 4, 0, 0, 0 }, 2 }, { { 4, 4, 0, 0 }, 3 },
        { { 0, 0, 1, 0 }, 4 },   // lesson 2's progress opens all four alone
    };
    for (const Case& c : cases) EXPECT_EQ(tutorial_lessons_open(c.p), c.open) << int(c.p[0]) << int(c.p[1]) << int(c.p[2]);
}

// Items up to the progress value are shown, and the last item is shown whatever the progress. The
// cursor may rest only on shown items, so a move skips the hidden ones and stays where it is when
// nothing shown lies further that way.
TEST(TutorialLessons, PartListShowsAndReachesOnlyWhatProgressAllows) {
    // Progress 0: only the first and the last of five items.
    EXPECT_TRUE(tutorial_part_shown(0, 5, 0));
    EXPECT_FALSE(tutorial_part_shown(1, 5, 0));
    EXPECT_TRUE(tutorial_part_shown(4, 5, 0));
    EXPECT_EQ(tutorial_part_cursor_move(0, 1, 5, 0), 4u) << "down jumps past hidden items to the last";
    EXPECT_EQ(tutorial_part_cursor_move(4, -1, 5, 0), 0u) << "up from the last goes back to the first";
    EXPECT_EQ(tutorial_part_cursor_move(4, 1, 5, 0), 4u) << "down stops at the last";
    EXPECT_EQ(tutorial_part_cursor_move(0, -1, 5, 0), 0u);
    EXPECT_EQ(tutorial_part_cursor_move(1, 1, 5, 2), 2u);
    // With progress 2 the shown items are 0, 1, 2 and 4, so a step down from 2 passes hidden item
    // 3.
    EXPECT_EQ(tutorial_part_cursor_move(2, 1, 5, 2), 4u);
}

TEST(TutorialLessons, KanaLessonOneListsFourItemsStartingSections7856) {
    ASSERT_EQ(tutorial_part_count(1, true), 4u);
    EXPECT_EQ(tutorial_part_count(1, false), 5u);
    EXPECT_EQ(tutorial_part_picture(1, 0, true), 3649u) << "the list starts at its second picture";
    // The kana list is not in section order, so an item's section has to come from the remap and
    // not from adding an offset as the plain list does (item + 2).
    const s16 kana[4] = { 7, 8, 5, 6 };
    for (u32 i = 0; i < 4; ++i) EXPECT_EQ(tutorial_part_section(1, i, true), kana[i]) << i;
    for (u32 i = 0; i < 5; ++i) EXPECT_EQ(tutorial_part_section(1, i, false), s16(i + 2)) << i;
    EXPECT_EQ(tutorial_part_section(0, 0, true), 2) << "only lesson 1 remaps";
    // In the kana list section 8 opens at level 1 while section 7 stays at level 0. The level
    // depends on the input mode as well as the section, so both must be passed together.
    EXPECT_EQ(tutorial_part_level(1, 8, true), 1);
    EXPECT_EQ(tutorial_part_level(1, 8, false), 0);
    EXPECT_EQ(tutorial_part_level(1, 7, true), 0);
}

// The raise changes p in place and returns 1 only when the stored value really changed. Section 4
// stores 3; section 3 would store 2, which is lower, so p is left alone and 0 comes back.
TEST(TutorialLessons, ProgressRisesToSectionMinusOneAndNeverFalls) {
    s8 p = 0;
    EXPECT_EQ(tutorial_progress_raise(p, 4), 1u);
    EXPECT_EQ(p, 3);
    EXPECT_EQ(tutorial_progress_raise(p, 3), 0u);
    EXPECT_EQ(p, 3) << "a lower part leaves it";
    EXPECT_EQ(tutorial_progress_raise(p, 4), 0u) << "the same part again changes nothing";
}

// A section or level without an entry falls back to the lesson's own picture, as 0/9 gives 3550
// just like 0/1. A lesson number past the four lessons gives 0, no picture at all.
TEST(TutorialLessons, SectionPictures) {
    struct Case { u32 lesson; s32 section; u32 level; u32 picture; };
    const Case cases[] = {
        { 0, 1, 0, 3550 }, { 0, 2, 0, 3551 }, { 0, 6, 0, 3552 }, { 0, 9, 0, 3550 },
        { 1, 0, 0, 3634 }, { 1, 2, 0, 3631 }, { 1, 2, 5, 3633 }, { 1, 5, 2, 3641 },
        { 1, 6, 0, 3634 }, { 1, 8, 1, 3634 },   // past its table: the lesson's picture
        { 2, 4, 0, 3688 }, { 3, 2, 0, 3708 }, { 4, 2, 0, 0 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(tutorial_section_picture(c.lesson, c.section, c.level), c.picture) << c.lesson << "/" << c.section;
}

// The lesson cards round their ring: a step right (or the wrap from the last lesson to the
// first) brings them in from the right, a step left (or the wrap back) from the left, a card's
// width in ten frames; the card two places off stands out of sight.
TEST(TutorialLessons, CarouselSlidesFromTheSideOfTheMove) {
    // The offset is measured after the first step, which already moves the card a tenth of its 210
    // width: 210 - 21 = 189. The sign tells the side it enters from, positive for the right.
    struct Case { s32 from, to; f32 first_offset; };
    const Case cases[] = { { 0, 1, 189.0f }, { 3, 0, 189.0f }, { 1, 0, -189.0f }, { 0, 3, -189.0f } };
    for (const Case& k : cases) {
        lesson_carousel c = lesson_carousel_at(k.from);
        // The caller only writes the new cursor; the next step finds the change and starts the
        // slide. The wraps 3 to 0 and 0 to 3 must be taken as single steps, not as moves across
        // three cards.
        c.cursor = k.to;
        lesson_carousel_step(c);
        EXPECT_FLOAT_EQ(lesson_card_x(c, k.to) - lesson_card_centre_x, k.first_offset) << k.from << " to " << k.to;
        EXPECT_FALSE(lesson_carousel_still(c));
        // One step was made above and eight follow here, so nine tenths of the slide are done and
        // the carousel must still be moving. The tenth step brings it to rest.
        for (u32 f = 0; f < 8; ++f) lesson_carousel_step(c);
        EXPECT_FALSE(lesson_carousel_still(c)) << "a slide ends in ten frames";
        lesson_carousel_step(c);
        EXPECT_TRUE(lesson_carousel_still(c));
        EXPECT_FLOAT_EQ(lesson_card_x(c, k.to), lesson_card_centre_x);
        // The mask wraps the lesson number round the four cards. Adding 3 is the same as going
        // back one, so lesson 0 has lesson 3 on its left.
        EXPECT_FLOAT_EQ(lesson_card_x(c, (k.to + 1) & 3), lesson_card_centre_x + 210.0f);
        EXPECT_FLOAT_EQ(lesson_card_x(c, (k.to + 3) & 3), lesson_card_centre_x - 210.0f);
        EXPECT_FALSE(lesson_card_in_sight(c, (k.to + 2) & 3));
    }
}

// The classes begin at 0, 45, 90, 180, 270 and 360 frames. The inputs stand on both sides of each
// bound, so a comparison that is off by one frame shows up.
TEST(TutorialGrading, ReactionClassesAtTheirBounds) {
    const s32 frames[] = { 0, 44, 45, 89, 90, 179, 180, 269, 270, 359, 360, 100000 };
    const u32 classes[] = { 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5 };
    for (u32 i = 0; i < std::size(frames); ++i) EXPECT_EQ(drill_reaction_class(frames[i]), classes[i]) << frames[i];
}

TEST(TutorialGrading, A269FrameKeyPassesAnd270Fails) {
    for (s32 frames : { 269, 270 }) {
        drill_stats s{};
        drill_stats_reset(s);
        drill_slowest_clear(s);
        drill_grade_reaction(s, frames, 'A', 1, 0);
        // A quick second key gives the ranking something to order: A has to come before S in the
        // slowest list.
        drill_grade_reaction(s, 30, 'S', 1, 0);
        // The reaction time is the mean with the old one: a first answer counts half.
        EXPECT_EQ(s.reaction['A'], u32(frames / 2));
        // The stored mean of a first answer of 270 is only 135, far below the failing bound. The
        // full time is written over it so that the ranking and the pass check see 269 or 270
        // itself.
        s.reaction['A'] = u32(frames);
        drill_slowest_keys(s);
        EXPECT_EQ(s.slowest[0].key, 'A');
        EXPECT_EQ(drill_round_fails(s), frames >= 270) << frames;
        // The histogram counts the time of the answer itself, not the halved mean: 269 goes to
        // class 3, although its mean of 134 would be class 2.
        EXPECT_EQ(s.histogram[drill_reaction_class(frames)], 1u);
    }
}

// The steps share one drill_stats, so their order matters: the key count before each answer
// decides whether it is a third key. The last step comes at count 6 and is slow as well, two
// reasons for a comment, and lesson 0 still keeps it silent.
TEST(TutorialGrading, CommentsComeOnEveryThirdKeyAndOnSlowKeysButNeverInLessonZero) {
    drill_stats s{};
    drill_stats_reset(s);
    const struct { s32 frames; u32 lesson; bool voiced; } steps[] = {
        { 10, 1, true },     // key count 0
        { 10, 1, false }, { 10, 1, false },
        { 10, 1, true },     // 3
        { 200, 1, true },    // class 3
        { 10, 1, false },
        { 400, 0, false },   // lesson 0 never comments
    };
    for (const auto& st : steps) {
        const u32 voice = drill_grade_reaction(s, st.frames, 'F', st.lesson, 7);
        EXPECT_EQ(voice != 0, st.voiced) << s.key_count;
    }
    // The low 16 bits of 0x10000 + 12 are 12, and 12 mod 10 picks comment 2. Taking the whole
    // number, 65548, would pick 8.
    EXPECT_EQ(drill_comment_voice(0, 0x10000 + 12), 0x200000d8u + 2) << "only the low 16 bits, mod 10";
    EXPECT_EQ(s.key_count, 7u);
}

// The scan runs in key code order and a later key must be strictly slower to go ahead, so A comes
// before B at 50 each even though B was set first.
TEST(TutorialGrading, SlowestKeysTakeTheHighestTimesFirstWinningTies) {
    drill_stats s{};
    drill_stats_reset(s);
    s.reaction['B'] = 50, s.reaction['A'] = 50, s.reaction['Z'] = 400, s.reaction['C'] = 10;
    s.reaction[254] = 999;   // past the scanned codes
    drill_slowest_keys(s);
    const std::string keys = { char(s.slowest[0].key), char(s.slowest[1].key), char(s.slowest[2].key), char(s.slowest[3].key) };
    EXPECT_EQ(keys, "ZABC");
    EXPECT_EQ(s.slowest[0].time, 400);
    // Ranking uses up the reaction table: Z's time is now held in the slowest list and its entry
    // is 0. Code that needs the time afterwards has to take it from the slowest list.
    EXPECT_EQ(s.reaction['Z'], 0u);
    EXPECT_EQ(s.slowest[4].key, drill_no_key) << "keys without a time are not slow";
    drill_stats none{};
    drill_slowest_keys(none);
    EXPECT_FALSE(drill_review_pending(none)) << "no review of keys answered at once";
    EXPECT_EQ(drill_rating_picture(400), 3679u);
    EXPECT_EQ(drill_rating_picture(59), 3667u);
}

// The list has five slots, and a new key is accepted even when it is full, since it overwrites the
// oldest one. Here F takes the slot of A. A key still in the list is refused until it is removed
// or overwritten.
TEST(TutorialGrading, RecentKeysRefuseRepeatsAndWrap) {
    drill_stats s{};
    drill_recent_keys_reset(s);
    for (u8 k : { 'A', 'B', 'C', 'D', 'E' }) EXPECT_EQ(drill_recent_keys_add(s, k), 1u);
    EXPECT_EQ(drill_recent_keys_add(s, 'C'), 0u) << "two walking zombies never carry one key";
    EXPECT_EQ(drill_recent_keys_add(s, 'F'), 1u);
    EXPECT_EQ(s.recent[0], 'F') << "the write position wraps to the first slot";
    drill_recent_keys_remove(s, 'C');
    EXPECT_EQ(drill_recent_keys_add(s, 'C'), 1u);
}

// The same drill_no_key marks the end of a group and the end of the list, so a caller must know
// how many groups to expect. The position is carried from call to call and moves past each mark,
// which lets the next read begin the following group.
TEST(TutorialGrading, KeyGroupsEndAtTheirMarkAndTheListStopsAtItsEnd) {
    const drill_key_list list = drill_key_groups_of(2, false);
    u32 position = 0;
    std::string first;
    for (u8 k = drill_key_groups_next(list, position); k != drill_no_key; k = drill_key_groups_next(list, position)) first += char(k);
    EXPECT_EQ(first, "ASDFJKL;");
    for (u32 group = 1; group < 3; ++group)
        while (drill_key_groups_next(list, position) != drill_no_key) {}
    // Past the third group the list holds nothing more, however often it is read.
    for (u32 n = 0; n < 5; ++n) EXPECT_EQ(drill_key_groups_next(list, position), drill_no_key);
    // Reading on after the end must not move the position past the length, or a later read would
    // index outside the list.
    EXPECT_LE(position, list.length);
    EXPECT_EQ(drill_key_groups_of(6, false).length, 0u);
    const drill_key_list kana5 = drill_key_groups_of(5, true);
    position = 0;
    EXPECT_EQ(drill_key_groups_next(kana5, position), 3) << "either Shift first";
}

TEST(TutorialGrading, PickedPositionsRespectUseCounters) {
    // With a limit of 2 only positions 2 (used once) and 4 (unused) are still free, so every
    // random number must land on one of them.
    u8 counters[8] = { 2, 2, 1, 2, 0, 2, 2, 2 };
    for (u32 r = 0; r < 10; ++r) {
        const s32 at = drill_pick_position(counters, 0, 8, 2, r);
        EXPECT_TRUE(at == 2 || at == 4) << at;
    }
    // From position 5 on, all counters stand at the limit. No position is left, which is reported
    // as -1, so the result must be checked before it is used as an index.
    EXPECT_EQ(drill_pick_position(counters, 5, 8, 2, 0), -1);
    EXPECT_EQ(drill_letters_of(4).zombie_keys, 17u);
}

// The asked character comes first and the typed one second, so the order of the arguments matters.
// A typed 0 means no key and answers nothing.
TEST(TutorialKeys, SmallLettersAnswerOnlyCapitals) {
    EXPECT_TRUE(key_prompt_matches('A', 'a', false));
    EXPECT_TRUE(key_prompt_matches('A', 'A', false));
    EXPECT_FALSE(key_prompt_matches('a', 'A', false)) << "a capital never answers a small letter";
    EXPECT_TRUE(key_prompt_matches('a', 'a', false));
    EXPECT_FALSE(key_prompt_matches('1', '!', false));
    EXPECT_FALSE(key_prompt_matches('A', 0, false));
}

// Results are 1 for the right Shift, 0 for the left and 2 for no Shift. The small letters e and z
// stand for shifted kana and so need a Shift, while the capitals A and Z are the bare keys. The
// Shift is the one of the hand that does not press the key.
TEST(TutorialKeys, ShiftSidesQuartersAndCaps) {
    const std::string right = "!\"#$%ez", left = "&'()=~|{+*}<>?`\x7f";
    for (char c : right) EXPECT_EQ(key_shift_side(u8(c)), 1) << c;
    for (char c : left) EXPECT_EQ(key_shift_side(u8(c)), 0) << c;
    for (char c : std::string("AZ1;_")) EXPECT_EQ(key_shift_side(u8(c)), 2) << c;
    const struct { char c; s32 q; } quarters[] = { { 'T', 0 }, { 'b', 1 }, { '!', 0 }, { '[', 2 }, { '_', 3 }, { '?', 3 }, { ' ', -1 } };
    for (const auto& q : quarters) EXPECT_EQ(key_quarter_of(u8(q.c)), q.q) << q.c;
    // The four quarters together hold as many keys as there are cap positions, so a key left out
    // or put in two quarters would change the sum.
    u32 total = 0;
    for (u32 q = 0; q < 4; ++q) total += key_quarter_size(q);
    EXPECT_EQ(total, 48u);
    // A shifted character shares the cap of its key, so a hint for either colours the same model.
    // A code without a cap gives -1, which must not be used to index the key colours.
    EXPECT_EQ(key_cap_index('!'), key_cap_index('1'));
    EXPECT_EQ(key_cap_index(0x7F), key_cap_index('0'));
    EXPECT_EQ(key_cap_index(0), -1);
    // Fingers are numbered 0 to 7 from left to right. G and H lie side by side but belong to
    // different hands, 3 and 4, which is where a slip in the table would show.
    const struct { char c; u32 finger; } fingers[] = { { 'A', 0 }, { 'z', 0 }, { 'G', 3 }, { 'H', 4 }, { 'N', 4 }, { 'K', 5 },
                                                      { ';', 7 }, { '_', 7 }, { '@', 7 }, { '\\', 7 } };
    for (const auto& f : fingers) EXPECT_EQ(key_finger_of(u8(f.c)), f.finger) << f.c;
}

TEST(TutorialKeys, CapLegendsShowTheKeyAndItsOwnShiftedCharacter) {
    struct Case {
        u32 position;
        u8 plain, shifted;
    };
    const Case cases[] = {
        { 0, '1', '!' }, { 9, '0', 0 },      // Shift+0 types no character of its own on the caps
        { 12, '\\', '|' }, { 13, 'Q', 0 },  // letters show their capital alone
        { 23, '@', '`' }, { 24, '[', '{' }, { 35, ':', '*' }, { 36, ']', '}' },
        { 47, '_', 0 }, { 48, 0, 0 },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(key_cap_legend(c.position, false), c.plain) << c.position;
        EXPECT_EQ(key_cap_legend(c.position, true), c.shifted) << c.position;
    }
    // Legend and cap index are checked as inverses over all positions, so two caps with the same
    // plain legend or a cap without one would fail here.
    for (u32 p = 0; p < key_cap_count; ++p) EXPECT_EQ(key_cap_index(key_cap_legend(p, false)), s32(p)) << p;
}

TEST(TutorialKeys, HintStagesNarrowAndEndOnTheKeyAlone) {
    EXPECT_EQ(key_hint_stage_at(89), key_hint_stage::none);
    EXPECT_EQ(key_hint_stage_at(90), key_hint_stage::hand);
    EXPECT_EQ(key_hint_stage_at(269), key_hint_stage::quarter);
    EXPECT_EQ(key_hint_stage_at(270), key_hint_stage::narrowing);
    EXPECT_EQ(key_hint_stage_at(360), key_hint_stage::key_only);
    // Quarter 0 has ten keys: a mark every 9 frames, nine of them before 360.
    u32 marks = 0;
    // A due frame adds 1. Nine marks are just enough for ten keys, because the asked key is the
    // one left unmarked.
    for (s32 t = 0; t < 400; ++t) marks += key_hint_narrow_due(t, 0);
    EXPECT_EQ(marks, 9u);
}

// The countdown gauge runs with the hints: full at each 90-frame round's start, empty at its
// end, ticking 3, 5, 7 and 9 times a round, and empty and silent from frame 360 on.
TEST(TutorialKeys, CountdownGaugeDrainsFourRoundsTickingFaster) {
    // The fill is what remains of the current round: frame 108 is 18 frames into the second, so 72
    // / 90 = 0.8. Ticks divide the round evenly, every 90 / 5 = 18 frames there and every 90 / 9 =
    // 10 in the fourth, which is why 280 ticks.
    struct Case { s32 frame; f32 fill; u32 tick; };
    const Case cases[] = {
        { 0, 1.0f, 1 }, { 1, 89.0f / 90.0f, 0 }, { 29, 61.0f / 90.0f, 0 }, { 30, 2.0f / 3.0f, 1 }, { 89, 1.0f / 90.0f, 0 },
        { 90, 1.0f, 1 }, { 108, 0.8f, 1 }, { 270, 1.0f, 1 }, { 280, 8.0f / 9.0f, 1 }, { 359, 1.0f / 90.0f, 0 },
        { 360, 0.0f, 0 }, { 2000, 0.0f, 0 }, { -1, 0.0f, 0 },
    };
    for (const Case& c : cases) {
        const key_gauge g = key_prompt_gauge(c.frame);
        EXPECT_FLOAT_EQ(g.fill, c.fill) << c.frame;
        EXPECT_EQ(g.tick, c.tick) << c.frame;
    }
    // Ticks are counted for whole rounds because 90 does not divide by the 7 of the third round,
    // so its tick frames are not evenly spaced whole numbers.
    u32 ticks[key_gauge_rounds] = {};
    for (s32 t = 0; t < key_gauge_round_frames * key_gauge_rounds; ++t)
        if (key_prompt_gauge(t).tick) ++ticks[t / key_gauge_round_frames];
    EXPECT_EQ(ticks[0], 3u);
    EXPECT_EQ(ticks[1], 5u);
    EXPECT_EQ(ticks[2], 7u);
    EXPECT_EQ(ticks[3], 9u);
}

// The narrowing hints from frame 270 to 359 mark every other key of the quarter: at 359 only
// the asked key is still yellow among them.
TEST(TutorialKeys, NarrowingLeavesOnlyTheAskedKeyYellow) {
    // A fixed seed gives the same random numbers on every run, so a failure here can be repeated.
    wqRandomize(5);
    for (u32 q = 0; q < 4; ++q) {
        for (u32 k = 0; k < key_quarter_size(q); k += 4) {
            const u8 asked = key_quarter_key(q, k);
            key_models_reset();
            key_hint_quarter_reset(q);
            // The narrowing is called on every frame and is told by its last argument when to mark
            // another key. Both resets have to come before the loop, or marks and colours of the
            // previous asked key would carry over.
            for (s32 t = 270; t < 360; ++t) key_hint_quarter_narrow(q, asked, key_hint_narrow_due(t, q));
            std::string yellow;
            for (u32 i = 0; i < key_quarter_size(q); ++i)
                if (g_tutorial.key_colours[key_cap_index(key_quarter_key(q, i))] == key_yellow) yellow += char(key_quarter_key(q, i));
            EXPECT_EQ(yellow, std::string(1, char(asked))) << "quarter " << q;
        }
    }
    // A reset clears the marks: the next narrowing starts with the whole quarter yellow.
    key_models_reset();
    key_hint_quarter_reset(0);
    // Not being due, this call adds no mark and only colours the quarter, so any key that is not
    // yellow kept a mark from before the reset.
    key_hint_quarter_narrow(0, 'Q', false);
    for (u32 i = 0; i < key_quarter_size(0); ++i)
        EXPECT_EQ(g_tutorial.key_colours[key_cap_index(key_quarter_key(0, i))], key_yellow) << i;
}

// The instructor's first entry: the greeting at 5, off screen until 700, a walk of 60 frames
// with the backdrop that ends exactly in its place, the second voice at 759.
TEST(TutorialInstructor, EntryWaitsWalksInAndArrivesInPlace) {
    instructor_entry e = instructor_entry_start(false);
    u32 hello = 0, arrived = 0, drawn_from = 0, backdrop = 0;
    // Frames count from 1, so each recorded number is the count of steps made when the action bit
    // came. For the drawing only the first frame is kept; the backdrop is counted over all its
    // frames.
    for (u32 f = 1; f <= 800; ++f) {
        const u32 a = instructor_entry_step(e);
        if (a & instructor_do_hello) hello = f;
        if (a & instructor_do_arrived) arrived = f;
        if ((a & instructor_do_draw) && !drawn_from) drawn_from = f;
        backdrop += (a & instructor_do_backdrop) ? 1 : 0;
        if (f == 730) {
            EXPECT_GT(e.pos[2], -21.0f) << "on its way";
        }
    }
    EXPECT_EQ(hello, 5u);
    EXPECT_EQ(arrived, 759u);
    EXPECT_EQ(drawn_from, 701u);
    EXPECT_EQ(backdrop, 60u);
    EXPECT_TRUE(instructor_arrived(e));
    // The comparison is exact, not within a tolerance. A walk that only adds up its steps could
    // stop a rounding error away, so the arrival has to land on the place itself.
    for (u32 k = 0; k < 3; ++k) EXPECT_EQ(e.pos[k], instructor_place[k]) << k;
    EXPECT_EQ(e.yaw, instructor_yaw);
    // Skipped (any lesson but 0, or with progress): there at once, drawn, silent.
    instructor_entry s = instructor_entry_start(true);
    EXPECT_TRUE(instructor_arrived(s));
    // The whole action word is compared, so a greeting, arrival or backdrop bit next to the draw
    // bit would fail.
    EXPECT_EQ(instructor_entry_step(s), instructor_do_draw);
    EXPECT_EQ(s.pos[0], instructor_place[0]);
}

// Motion 2 is replaced by 6, which therefore comes up for two remainders out of eight. Sixteen
// numbers go round twice, so 10 must give 6 just as 2 does.
TEST(TutorialInstructor, IdleMotionsSkipTheThirdForTheSeventh) {
    for (u32 r = 0; r < 16; ++r) {
        const u32 want = r % 8 == 2 ? 6 : r % 8;
        EXPECT_EQ(instructor_idle_motion(r), instructor_motion_first + s32(want)) << r;
    }
}

// Lesson 3's settings: moves, wrap-around of each setting, back to the last row and out.
TEST(TutorialPractice, SettingsRowsWrapAndChoose) {
    // All steps below work on the same settings and cursor, so each relies on the row the ones
    // before it reached. Adding or removing a move shifts every later check.
    practice_settings p{};
    u32 cursor = 0;
    const practice_keys up{ true, false, false, false, false, false }, down{ false, true, false, false, false, false };
    const practice_keys left{ false, false, true, false, false, false }, right{ false, false, false, true, false, false };
    const practice_keys confirm{ false, false, false, false, true, false }, back{ false, false, false, false, false, true };
    EXPECT_EQ(practice_step(p, cursor, left), practice_choice::changed);
    EXPECT_EQ(p.level, 4u) << "left from level 0 wraps to 4";
    EXPECT_EQ(practice_step(p, cursor, right), practice_choice::changed);
    EXPECT_EQ(p.level, 0u);
    practice_step(p, cursor, down);
    practice_step(p, cursor, right);
    practice_step(p, cursor, right);
    EXPECT_EQ(p.numbers, 0u) << "on and off again";
    practice_step(p, cursor, down);
    practice_step(p, cursor, down);
    // The count setting starts at index 0, which is 10 zombies, and three steps reach index 3,
    // which is 50. The fifth value, 99, is the last before the wrap.
    for (u32 n = 0; n < 3; ++n) practice_step(p, cursor, right);
    EXPECT_EQ(practice_zombie_count(p.count_index), 50u);
    practice_step(p, cursor, right);
    EXPECT_EQ(practice_zombie_count(p.count_index), 99u);
    practice_step(p, cursor, right);
    EXPECT_EQ(practice_zombie_count(p.count_index), 10u) << "and round to 10";
    EXPECT_EQ(practice_step(p, cursor, confirm), practice_choice::none) << "a setting row takes no confirm";
    practice_step(p, cursor, down);
    EXPECT_EQ(cursor, practice_row_start);
    EXPECT_EQ(practice_step(p, cursor, left), practice_choice::none) << "start has no value";
    EXPECT_EQ(practice_step(p, cursor, confirm), practice_choice::start);
    practice_step(p, cursor, up);
    // Back takes two presses to leave from any other row: the first only moves the cursor and
    // reports moved, the second confirms the last row.
    EXPECT_EQ(practice_step(p, cursor, back), practice_choice::moved);
    EXPECT_EQ(cursor, practice_row_last) << "back jumps to the last row";
    EXPECT_EQ(practice_step(p, cursor, down), practice_choice::none) << "down stops at the last row";
    EXPECT_EQ(practice_step(p, cursor, back), practice_choice::leave) << "and there confirms";
}

// List 1 takes the keys a word must have and list 2 the keys it must not have. Turning a setting
// on puts its keys in the first, turning it off puts them in the second; the symbols also differ
// between the plain and the kana input.
TEST(TutorialPractice, FilterRequiresOrRefusesDigitsAndSymbols) {
    practice_settings p{};
    p.numbers = 1;
    practice_filter_apply(p, false);
    EXPECT_STREQ(g_word_key_filter.lists[1], practice_digit_keys);
    EXPECT_STREQ(g_word_key_filter.lists[2], "\"&()\\.,?!_[]=%'$#@");
    EXPECT_EQ(std::strlen(g_word_key_filter.lists[2]), 18u);
    p.numbers = 0, p.symbols = 1;
    practice_filter_apply(p, true);
    EXPECT_STREQ(g_word_key_filter.lists[1], "ZE#$%&<>") << "the filter starts empty each time";
    EXPECT_STREQ(g_word_key_filter.lists[2], practice_digit_keys);
    word_filter_add_keys(0, nullptr);
}

// Each level takes the random number modulo the size of its own range. Level 1 has 99 entries from
// 201, so 98 gives 299 and 99 wraps to 201; level 0 ignores the number. A level past 4 uses the
// range of level 4.
TEST(TutorialPractice, WordSourcesByLevel) {
    struct Case { u32 level; u32 random; s32 index; };
    const Case cases[] = { { 0, 77, 200 }, { 1, 0, 201 }, { 1, 98, 299 }, { 1, 99, 201 }, { 2, 99, 399 },
                           { 3, 399, 799 }, { 4, 0, 800 }, { 4, 1199, 1999 }, { 9, 0, 800 } };
    for (const Case& c : cases) EXPECT_EQ(drill_word_source_index(c.level, c.random), c.index) << c.level << "/" << c.random;
}

TEST(TutorialDisplay, KanaTwinsAndFades) {
    // Two pictures may share one kana twin, as 3582 and 3583 do. A picture without a twin, or one
    // that is a twin already, comes back unchanged, so applying the mapping again does no harm
    // here.
    struct Twin { u32 picture, kana; };
    const Twin twins[] = { { 3573, 3574 }, { 3575, 3589 }, { 3582, 3593 }, { 3583, 3593 }, { 3571, 3572 },
                           { 3698, 3699 }, { 3574, 3574 }, { 3600, 3600 } };
    for (const Twin& t : twins) {
        EXPECT_EQ(tutorial_picture_for_input(t.picture, true), t.kana) << t.picture;
        EXPECT_EQ(tutorial_picture_for_input(t.picture, false), t.picture) << t.picture;
    }
    struct Fade { s32 frame, frames; bool hold; f32 alpha; };
    // Both fades last ten frames and the lower one wins: at frame 5 of 8 the fade in gives 0.5 and
    // the fade out (8 - 5) / 10 = 0.3. Hold drops the fade out.
    const Fade fades[] = { { 0, 100, false, 0.0f }, { 5, 100, false, 0.5f }, { 10, 100, false, 1.0f },
                           { 95, 100, false, 0.5f }, { 99, 100, false, 0.1f }, { 99, 100, true, 1.0f },
                           { 5, 8, false, 0.3f } };   // a short object fades out before it is in
    for (const Fade& f : fades)
        EXPECT_FLOAT_EQ(tutorial_display_alpha(f.frame, f.frames, f.hold), f.alpha) << f.frame << "/" << f.frames;
    EXPECT_FLOAT_EQ(tutorial_sprite_alpha(0), 0.0f);
    EXPECT_FLOAT_EQ(tutorial_sprite_alpha(15), 0.5f);
    EXPECT_FLOAT_EQ(tutorial_sprite_alpha(400), 1.0f);
}

// The keyboard's whole life: in, open, ready, then out when the round is given up.
u32 run_keyboard(u32 progress_changed, u32* saves, u32 ready_frames) {
    keyboard_3d_motion k = keyboard_3d_start();
    u32 frames = 0, ready = 0;
    *saves = 0;
    while (k.state != keyboard_gone && frames < 2000) {
        // Decided before the ready count goes up, so the keyboard stands ready for ready_frames
        // whole steps and is given up on the next. The frame limit in the loop keeps a keyboard
        // that never leaves from hanging the test.
        const bool give_up = ready >= ready_frames;
        if (k.state == keyboard_ready) ++ready;
        *saves += (keyboard_3d_step(k, give_up, progress_changed) & keyboard_do_save) ? 1 : 0;
        ++frames;
    }
    // Steps made after the keyboard is gone must not ask for a save again; any that did would
    // raise the count above one.
    for (u32 n = 0; n < 10; ++n) *saves += (keyboard_3d_step(k, true, progress_changed) & keyboard_do_save) ? 1 : 0;
    return k.state;
}

TEST(Keyboard3d, SavesOnceWhenProgressChangedAndOnlyThen) {
    u32 saves = 0;
    EXPECT_EQ(run_keyboard(1, &saves, 50), u32(keyboard_gone));
    EXPECT_EQ(saves, 1u);
    EXPECT_EQ(run_keyboard(0, &saves, 50), u32(keyboard_gone));
    EXPECT_EQ(saves, 0u);
}

TEST(Keyboard3d, SlidesInOpensAndReadiesInTime) {
    keyboard_3d_motion k = keyboard_3d_start();
    u32 changed = 0, frames = 0;
    while (k.state != keyboard_ready && frames < 1000) {
        keyboard_3d_step(k, false, changed);
        ++frames;
    }
    EXPECT_EQ(frames, 36u + 30u + 64u + 30u) << "36 to slide, 30 waiting, 64 to open, 30 waiting";
    EXPECT_FLOAT_EQ(k.pos[2], keyboard_rest_z);
    EXPECT_EQ(k.lid, 0x8000u);
    // Time alone must not move the keyboard out of the ready state; only the give_up argument,
    // false here, may do that.
    for (u32 n = 0; n < 100; ++n) keyboard_3d_step(k, false, changed);
    EXPECT_EQ(k.state, s32(keyboard_ready)) << "it stays until the round is given up";
}

} // namespace

// The wide keys (both Shifts, Enter) lie on the board and clear of every cap of their row.
TEST(TutorialKeyboard, WideKeysStayOnTheBoardAndOffTheCaps) {
    for (u32 s = 0; s < key_special_count; ++s) {
        f32 x = 0, z = 0, half = 0;
        keyboard_special_place(s, x, z, half);
        // The place is the centre of the key and half is half its width, so the outer edge lies at
        // |x| + half.
        EXPECT_LE(std::fabs(x) + half, keyboard_body_half) << "wide key " << s << " past the board's edge";
        u32 row_caps = 0;
        for (u32 p = 0; p < key_cap_count; ++p) {
            f32 cx = 0, cz = 0;
            keyboard_cap_place(p, cx, cz);
            // A cap belongs to the wide key's row when their centres are less than half a row
            // pitch apart in z. Caps of other rows may overlap it in x and are left out.
            if (std::fabs(cz - z) >= keyboard_row_pitch / 2) continue;
            ++row_caps;
            EXPECT_GE(std::fabs(cx - x), half + keyboard_cap_half) << "wide key " << s << " over cap " << p;
        }
        // Without a cap in its row the overlap check above would never run and a misplaced wide
        // key would pass unnoticed.
        EXPECT_GT(row_caps, 0u) << "wide key " << s << " on no row of caps";
    }
}
