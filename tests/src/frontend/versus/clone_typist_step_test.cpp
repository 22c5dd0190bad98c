// The typist's decisions and the controller's per-frame update, on a fake target table with
// the computer as player 1 on roster slot 3.
#include "typist_fixture.h"

namespace {

using typist_test::Typist;

// One frame of the match as the controller runs it.
struct Match : Typist {
    // Runs the whole per-frame update, which clears the last frame's requests before the typist
    // decides. Tests that call clone_ai_step_slot directly have to clear them by hand.
    void frame() { clone_match_update_slot(&controller.task); }
    void SetUp() override {
        Typist::SetUp();
        // Equal bounds leave nothing to chance in speed and accuracy. The upper reaction bound is
        // not itself drawn, so 5 and 6 always give a wait of 5 frames.
        p()[typist_speed_low] = p()[typist_speed_high] = 300;
        p()[typist_accuracy_low] = p()[typist_accuracy_high] = 10000;
        p()[typist_reaction_low] = 5;
        p()[typist_reaction_high] = 6;
    }
};

// 60 frames a second are 3600 a minute, and 3600 / 300 = 12 frames a key. Comparing the whole flag
// word also shows that the request lasts one frame and is gone in the next.
TEST_F(Match, At300KeysAMinuteTheTypistTypesWheneverTheFrameCounterIsAMultipleOf12) {
    word(0, "abcdefghij");
    g_target_player_lock[1] = 0;
    for (u32 f = 1; f <= 120; ++f) {
        frame();
        EXPECT_EQ(work.match_frames, f);
        EXPECT_EQ(flags() == typing_flag_autokey, f % 12 == 0) << f;
        EXPECT_EQ(work.idle_frames, 0u);
    }
}

TEST_F(Match, TheKeyGapLetsAtMostOneKeyInThreeFrames) {
    p()[typist_speed_low] = p()[typist_speed_high] = 60000;   // a key due every frame
    // The counter must exceed the gap, not just reach it. After a key it reads 1, 2, 3 on the
    // following frames, so the third is the first that passes, and 30 frames hold 10 keys.
    p()[typist_key_gap] = 2;
    word(0, "abcdefghij");
    g_target_player_lock[1] = 0;
    std::vector<u32> keys;
    for (u32 f = 1; f <= 30; ++f) {
        frame();
        if (keyed()) keys.push_back(f);
    }
    ASSERT_EQ(keys.size(), 10u);
    for (size_t i = 1; i < keys.size(); ++i) EXPECT_EQ(keys[i] - keys[i - 1], 3u);
}

TEST_F(Match, ADueKeyTheGapBlocksIsLost) {
    // The key at frame 12 passes because the counter started at 10. At frame 24 it reads exactly
    // 12 and blocks the key, and at 36 it reads 24 and lets it through. A blocked key that stayed
    // due would be typed at frame 25 instead.
    p()[typist_key_gap] = 12;   // the counter reaches 12 exactly at every second due key
    word(0, "abcdefghij");
    g_target_player_lock[1] = 0;
    for (u32 f = 1; f <= 96; ++f) {
        frame();
        EXPECT_EQ(keyed(), f % 24 == 12) << f;
        if (f == 24) EXPECT_EQ(slot().key_interval, 0.0f) << "the blocked key used its interval up";
    }
}

TEST_F(Match, TheAccuracyDecidesBetweenKeyAndMiss) {
    // No draw can succeed at 0, so the first due key, at frame 12, becomes a forced miss instead
    // of a typed key.
    p()[typist_accuracy_low] = p()[typist_accuracy_high] = 0;
    word(0, "abcdefghij");
    g_target_player_lock[1] = 0;
    for (u32 f = 1; f <= 12; ++f) frame();
    EXPECT_EQ(flags(), typing_flag_force_miss);
}

TEST_F(Match, WithNothingOnScreenTheTypistDoesNothingAndItsWaitStartsAgain) {
    p()[typist_reaction_low] = 10;
    p()[typist_reaction_high] = 11;
    word_target& w = word(0, "abc");
    for (u32 f = 1; f <= 4; ++f) frame();
    EXPECT_EQ(work.idle_frames, 4u);
    EXPECT_EQ(slot().wait, 10u);
    w.flags = target_flag_finished;   // no word left
    // Planted by hand as a leftover request, to show that the flags are cleared even when there is
    // no word to decide about.
    g_typing_player_flags[1] = typing_flag_autolock;
    frame();
    EXPECT_EQ(flags(), 0u) << "last frame's requests cleared, none made";
    EXPECT_EQ(slot().wait, 0u);
    EXPECT_EQ(work.idle_frames, 0u);
    EXPECT_EQ(work.match_frames, 5u);
    // A word again: the full reaction wait, counted from its arrival.
    w.flags = 0;
    // Had the four idle frames from before been kept, the request would come on the sixth frame.
    // Nine quiet frames show that the count began again at zero.
    for (u32 f = 1; f < 10; ++f) {
        frame();
        EXPECT_EQ(flags(), 0u) << f;
    }
    frame();
    EXPECT_EQ(flags(), typing_flag_autolock);
}

TEST_F(Match, EveryFrameSetsBothLivesToThreeAndInputOffStopsTheTypist) {
    word(0, "abc");
    frame();
    EXPECT_EQ(g_players[0].lives, 3);
    EXPECT_EQ(g_players[1].lives, 3);
    // A value the update would overwrite with 3, so finding 1 afterwards shows that the frame
    // ended before that step.
    g_players[0].lives = 1;
    work.idle_frames = 4;
    g_typing_player_flags[1] = typing_flag_input_off | typing_flag_autolock;
    frame();
    // With input off only the idle count is reset. The match frame count, the lives and even the
    // pending auto-lock request stay as they were.
    EXPECT_EQ(work.idle_frames, 0u);
    EXPECT_EQ(work.match_frames, 1u);
    EXPECT_EQ(flags(), typing_flag_input_off | typing_flag_autolock) << "nothing touched";
    EXPECT_EQ(g_players[0].lives, 1);
}

TEST_F(Match, IndexesFromTheControllerAreChecked) {
    word(0, "abc");
    // A bad player index ends the update before the match frame is counted; it would otherwise
    // index the two-entry player arrays.
    for (s32 computer : { -1, 2, 99 }) {
        work.computer = computer;
        frame();
        EXPECT_EQ(work.match_frames, 0u) << computer;
    }
    work.computer = 1;
    for (s32 s : { -1, 10, 1000 }) {
        work.slot = s;
        // Twenty frames are well past the 5-frame wait, so a valid slot would have asked for an
        // auto-lock long before the check.
        for (u32 f = 0; f < 20; ++f) frame();
        EXPECT_EQ(flags(), 0u) << "slot " << s;
    }
    controller.class_block = nullptr;
    frame();
    clone_match_update(nullptr);
    clone_ai_step(controller);
    EXPECT_EQ(flags(), 0u);
}

// Without a lock: after the drawn wait the typist takes a target, by the first rule that holds.
struct FreeCase {
    const char* rule;
    // Runs after the shared words are placed, so a case can change their flags and counters or add
    // entries of its own.
    void (*set)(Typist&);
    s32 lock;   // -1: auto-lock
};

// The cases pin the order of the rules by switching on several at once: category data wins over
// the marked-enemy habit, and that habit wins over the untouched-word one. Where no rule applies
// the request is a plain auto-lock with no entry named.
TEST_F(Match, WithoutALockTheFirstRuleThatHoldsTakesTheTarget) {
    const FreeCase cases[] = {
        { "nothing special: auto-lock", [](Typist&) {}, -1 },
        { "habit 2: a word with no flags", [](Typist& t) {
              t.b().valid |= typist_valid_habits;
              t.b().habits = typist_habit_untouched;
          }, 4 },
        { "habits without their validity bit", [](Typist& t) { t.b().habits = 0xF; }, -1 },
        { "habit 8: a marked enemy of another banner", [](Typist& t) {
              t.b().valid |= typist_valid_habits;
              t.b().habits = typist_habit_marked_others | typist_habit_untouched;
          }, 3 },
        { "category data: the banner-16 enemy", [](Typist& t) {
              t.b().category_data = 1;
              t.b().valid |= typist_valid_habits;
              t.b().habits = typist_habit_marked_others;
          }, 2 },
        { "follow by frames", [](Typist& t) {
              t.b().valid |= typist_valid_follow;
              t.b().follow_mode = typist_follow_frames;
              t.b().follow_threshold = 30;
              // 30 frames against a threshold of 30 is enough, and the next case misses with 31,
              // so the bound is inclusive.
              t.targets[5].frames[0] = 30;
              g_target_player_lock[0] = 5;
          }, 5 },
        { "follow by frames, too soon", [](Typist& t) {
              t.b().valid |= typist_valid_follow;
              t.b().follow_mode = typist_follow_frames;
              t.b().follow_threshold = 31;
              t.targets[5].frames[0] = 30;
              g_target_player_lock[0] = 5;
          }, -1 },
        { "follow by typed length", [](Typist& t) {
              t.b().valid |= typist_valid_follow;
              t.b().follow_mode = typist_follow_typed;
              t.b().follow_threshold = 2;
              t.spelled(6, { "KA", "KI", "KU" });
              // Two keys typed against a threshold of 2 still allows following; the third key in
              // the next case rules it out.
              t.type(0, 6, "KA");
          }, 6 },
        { "follow by typed length, too far on", [](Typist& t) {
              t.b().valid |= typist_valid_follow;
              t.b().follow_mode = typist_follow_typed;
              t.b().follow_threshold = 2;
              t.spelled(6, { "KA", "KI", "KU" });
              t.type(0, 6, "KAK");
          }, -1 },
        { "follow by a sure chance", [](Typist& t) {
              t.b().valid |= typist_valid_follow;
              t.b().follow_mode = typist_follow_chance;
              t.b().follow_threshold = 99;
              g_target_player_lock[0] = 5;
          }, 5 },
        { "an overdue word: a random open word", [](Typist& t) {
              t.b().valid |= typist_valid_follow | typist_valid_habits;
              t.b().follow_mode = typist_follow_chance;
              t.b().follow_threshold = 99;
              g_target_player_lock[0] = 5;
              t.p()[typist_overdue_low] = 5;
              t.p()[typist_overdue_high] = 6;
              t.targets[1].draw_count = 301;
              // With every other entry finished the random pick has a single candidate, so the
              // result does not depend on the draw.
              for (u32 e = 0; e < 16; ++e)
                  if (e != 1) t.targets[e].flags = target_flag_finished;
          }, 1 },
    };
    for (const FreeCase& c : cases) {
        // Each case needs a full reset, since the previous one left behaviour bits, locks and
        // words behind. It also empties the target table before word() frees the actors of the
        // last round.
        SetUp();
        word(1, "ab").flags = target_flag_shown;
        word(2, "ab", typist_mark_category4).flags = target_flag_shown;
        actors[2]->banner_kind = typist_banner_category4;
        word(3, "ab", typist_mark_category4).flags = target_flag_shown;
        word(4, "ab").flags = 0;
        // Shown already, so the untouched-word habit must pass over it, as it must over entry 7,
        // which has no flags but no text either. Entry 4 is the one that qualifies.
        word(5, "ab").flags = target_flag_locked_p0;
        word(7, "").flags = 0;                        // no text
        c.set(*this);
        for (u32 f = 1; f <= 5; ++f) {
            // Checked before the frame runs, so the request must appear in the fifth frame and not
            // earlier.
            EXPECT_EQ(flags(), 0u) << c.rule << " waits, frame " << f;
            frame();
        }
        EXPECT_EQ(work.idle_frames, 0u) << c.rule;
        if (c.lock < 0) {
            EXPECT_EQ(flags(), typing_flag_autolock) << c.rule;
        } else {
            SCOPED_TRACE(c.rule);
            expect_lock(c.lock);
        }
    }
}

TEST_F(Match, AnOverdueWordMakesTheTypistTakeAnyOpenWordAtRandom) {
    p()[typist_overdue_low] = 5;
    p()[typist_overdue_high] = 6;
    std::vector<u32> taken(target_table_size, 0);
    for (u32 round = 0; round < 60; ++round) {
        Typist::SetUp();
        // Has to follow the reset, which seeds the generator with 7 and would make every round
        // draw alike.
        wqRandomize(round + 1);
        word(2, "ab").draw_count = 301;
        word(3, "");
        // A lock held by the other player does not take a word out of the draw.
        word(5, "ab").flags = target_flag_locked_p0;
        word(9, "a");
        word(11, "ab").flags = target_flag_finished;
        for (u32 f = 1; f <= 5; ++f) frame();
        ASSERT_TRUE(flags() & typing_flag_lock_index);
        // The value is used as an index below, and the -1 of an absent request would turn into a
        // huge one.
        ASSERT_GE(g_typing_lock_request, 0);
        ++taken[u32(g_typing_lock_request)];
    }
    EXPECT_EQ(taken[2] + taken[5] + taken[9], 60u) << "only words with text that are not finished";
    // An even draw would give about 20 each. The loose bound rules out a fixed choice without
    // depending on the exact sequence.
    for (u32 e : { 2u, 5u, 9u }) EXPECT_GT(taken[e], 5u) << e;
}

// With a lock: the habits that give a word up.
TEST_F(Match, Habit4SwitchesToAFreshOneKeyWord) {
    p()[typist_speed_low] = p()[typist_speed_high] = 60000;
    b().habits = typist_habit_fresh_short;
    word(0, "abcdef");
    // Short and fresh from the start, so on the first frame the missing validity bit is the only
    // thing that holds the switch back. The second frame then sets the bit and takes the freshness
    // away.
    word(2, "a").distance_factor = 0.05f;
    g_target_player_lock[1] = 0;
    frame();
    EXPECT_EQ(flags(), typing_flag_autokey) << "habits need their validity bit";
    b().valid = typist_valid_habits;
    targets[2].distance_factor = 0.5f;
    frame();
    EXPECT_EQ(flags(), typing_flag_autokey) << "the one-key word is not fresh yet";
    targets[2].distance_factor = 0.05f;
    frame();
    // The current word has to be let go first, so the release flag comes together with the lock
    // request.
    expect_lock(2, true);
    EXPECT_EQ(work.idle_frames, 0u);
}

// The lead is the other player's typed length minus the computer's single key. KAK gives 3 - 1 =
// 2, which only equals the margin, and KAKI gives 4 - 1 = 3, which passes it. An untouched word
// must also be there to switch to; otherwise the typist goes on typing.
TEST_F(Match, Habit1GivesUpASharedWordWhenTheOtherPlayerLeadsByMoreThanTheMargin) {
    p()[typist_speed_low] = p()[typist_speed_high] = 60000;
    p()[typist_steal_margin] = 2;
    b().valid = typist_valid_habits;
    b().habits = typist_habit_steal_back;
    spelled(0, { "KA", "KI", "KU", "KE", "KO" }).flags = target_flag_locked_p0 | target_flag_locked_p1;
    word(4, "xyz", typist_mark_second_choice);   // untouched, but not a word to switch to
    type(1, 0, "K");
    struct Case {
        const char* state;
        const char* other_keys;
        u32 untouched_flags;
        bool switched;
    } cases[] = {
        { "ahead by the margin", "KAK", 0, false },
        { "ahead by more", "KAKI", 0, true },
        { "the only untouched word carries the computer's mark", "KAKI", target_flag_correct_p1, false },
        { "the other player's mark does not count", "KAKI", target_flag_correct_p0, true },
    };
    for (const Case& c : cases) {
        word(5, "pqr").flags = c.untouched_flags;
        type(0, 0, c.other_keys);
        clear_requests();
        // Put back before each step so that a key typed in the previous case cannot block the one
        // due now.
        g_typist_key_counter = 10;
        clone_ai_step_slot(controller);
        SCOPED_TRACE(c.state);
        if (c.switched) expect_lock(5, true);
        else EXPECT_EQ(flags(), typing_flag_autokey);
    }
    // Not on the same target: no reason to give up.
    type(0, 4, "");
    clear_requests();
    word(5, "pqr");
    g_typist_key_counter = 10;
    clone_ai_step_slot(controller);
    EXPECT_EQ(flags(), typing_flag_autokey);
}

// The special fight (stage 5, area 2).
TEST_F(Match, InTheSpecialFightTheHoldBackModeKeepsTheLastKeyWhileASecondChoiceIsAbout) {
    g_stage = 5;
    g_area = 2;
    // A key is due on every frame, so the silence further down comes from the hold and not from
    // the speed.
    p()[typist_speed_low] = p()[typist_speed_high] = 60000;
    // The wait is drawn from this range in the special fight; the usual reaction range would give
    // 5 frames instead of 3.
    p()[typist_duel_low] = 3;
    p()[typist_duel_high] = 4;
    p()[typist_mark_preference] = 100;
    b().special_fight_mode = typist_fight_hold_back;   // read whatever the validity bits say
    word(1, "ab", typist_mark_first_choice);
    word(2, "cd", typist_mark_second_choice);
    for (u32 f = 1; f <= 2; ++f) frame();
    EXPECT_EQ(flags(), 0u) << "the duel wait";
    frame();
    EXPECT_EQ(slot().hold, 1u);
    expect_lock(1);   // preference 100: the first choice
    // Locked with one key left: held while the second choice is there.
    g_target_player_lock[1] = 1;
    // One of the two keys of "ab" is typed, which leaves the last one, the key this mode keeps
    // back.
    targets[1].prompt.typed_length = 1;
    for (u32 f = 0; f < 5; ++f) {
        frame();
        EXPECT_EQ(flags(), 0u);
    }
    // Without its mark the enemy is no second choice, so the hold ends and the key goes out in the
    // same frame.
    actors[2]->word_class = 0;
    frame();
    EXPECT_EQ(slot().hold, 0u);
    EXPECT_EQ(flags(), typing_flag_autokey);
}

TEST_F(Match, InTheSpecialFightTheFollowModeTakesPlayer0sTarget) {
    g_stage = 5;
    g_area = 2;
    p()[typist_duel_low] = 2;
    p()[typist_duel_high] = 3;
    p()[typist_mark_preference] = 100;
    b().special_fight_mode = typist_fight_follow;
    word(1, "ab", typist_mark_first_choice);
    // Carries no mark, while entry 1 is a first choice. Taking this one shows that player 0's
    // target comes before the mark preference.
    word(4, "ab");
    g_target_player_lock[0] = 4;
    frame();
    frame();
    expect_lock(4);
    // Player 0 free: a marked enemy by the mark preference.
    word(6, "cd", typist_mark_second_choice);
    g_target_player_lock[0] = -1;
    clear_requests();
    frame();
    frame();
    expect_lock(1);
    EXPECT_EQ(slot().hold, 0u) << "the hold flag belongs to mode 1";
    // No marked enemy: nothing, and the idle counter keeps counting.
    actors[1]->word_class = actors[6]->word_class = 0;
    clear_requests();
    // Twice the drawn wait of 2. Entry 4 is still open but unmarked, so no target is taken, and
    // the idle count is not reset as it would be with nothing on screen.
    for (u32 f = 1; f <= 4; ++f) frame();
    EXPECT_EQ(flags(), 0u);
    EXPECT_EQ(work.idle_frames, 4u);
}

TEST_F(Match, TheStateResetClearsTheRosterSlotsButNotTheClones) {
    // The first and last roster slots stand for the whole array, next to the clone's separate
    // slot, which the reset must leave alone. The fixture therefore clears that slot field by
    // field.
    for (clone_typist_slot* s : { &g_typist_slots[0], &g_typist_slots[9], &g_clone_typist }) {
        s->wait = 7;
        s->key_interval = 3;
        s->carry = 0.5f;
        s->hold = 1;
    }
    clone_ai_state_reset();
    for (const clone_typist_slot* s : { &g_typist_slots[0], &g_typist_slots[9] }) {
        EXPECT_EQ(s->wait, 0u);
        EXPECT_EQ(s->key_interval, 0.0f);
        EXPECT_EQ(s->carry, 0.0f);
        EXPECT_EQ(s->hold, 0u);
    }
    EXPECT_EQ(g_clone_typist.wait, 7u);
    EXPECT_EQ(clone_ai_slots(), g_typist_slots);
    // A slot reaches its figures through pointers, and each must lead to the block and record of
    // its own index, or two opponents would share one set.
    EXPECT_EQ(g_typist_slots[6].params, g_typist_params[6]);
    EXPECT_EQ(g_typist_slots[6].behaviour, &g_typist_behaviours[6]);
}

} // namespace
