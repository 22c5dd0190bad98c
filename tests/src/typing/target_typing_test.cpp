// Locking and typing a word target: the locking key judged again and counted once, every key of
// a frame judged, forced misses, the hit kinds of the word class, the hit parts and the aim.
#include "typing_play_fixture.h"

#include "clone_typist.h"
#include "target_typing.h"
#include "typing_kana_table.h"
#include "typing_score.h"

using namespace play_test;

namespace {

[[maybe_unused]] ::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(new HeapEnvironment);

const word_entry kaki = make_word(60, "\x8a\x60", { "KA", "KI" });
const word_entry kame = make_word(60, "\x8b\x54", { "KA", "ME" });

// One player playing on one target that holds KAKI, past its first (skipped) walk.
struct OneTarget : Play {
    actor* a;
    word_target* t;
    explicit OneTarget(u32 word_class = 0, s16 hit_points = 5) {
        playing(0);
        a = spawn(word_class, hit_points);
        t = give_word(a, kaki);
        frame();
    }
    void type(const char* letters) {
        press_letters(0, letters);
        frame();
        release_keys();
    }
};

TEST(TargetTyping, TheLockingKeyIsJudgedAgainAndCountedOnce) {
    OneTarget s;
    s.type("K");
    EXPECT_EQ(g_target_player_lock[0], 0);
    EXPECT_EQ(g_players[0].keys, 1) << "the trial step counts nothing";
    EXPECT_EQ(g_players[0].correct_keys, 1);
    EXPECT_EQ(g_typing_contexts[0].typed_count, 1) << "K typed for real after the lock";
    EXPECT_TRUE(s.t->flags & target_flag_correct_p0);
    EXPECT_EQ(s.t->frames[0], 1);
    // A wrong first key locks nothing and counts nothing.
    OneTarget w;
    w.type("S");
    EXPECT_EQ(g_target_player_lock[0], -1);
    EXPECT_EQ(g_players[0].keys, 0);
}

TEST(TargetTyping, EveryKeyOfAFrameIsJudgedInThatFrame) {
    struct Case {
        const char* keys;
        u8 cursor;
        u16 keys_counted;
        u16 correct;
    };
    const Case cases[] = {
        { "KA", 1, 2, 2 },     // lock, then the held A
        { "KAK", 1, 3, 3 },    // three keys: K of KI waits in the context
        { "KXA", 1, 3, 2 },    // a miss between two right keys
    };
    for (const Case& c : cases) {
        OneTarget s;
        s.type(c.keys);
        EXPECT_EQ(g_typing_contexts[0].cursor, c.cursor) << c.keys;
        EXPECT_EQ(g_players[0].keys, c.keys_counted) << c.keys;
        EXPECT_EQ(g_players[0].correct_keys, c.correct) << c.keys;
    }
}

TEST(TargetTyping, AForcedMissCountsOnARightKey) {
    OneTarget s;
    s.type("K");
    g_typing_combo[0] = 7;
    typing_player_force_miss(0);
    g_calls.clear();
    s.type("A");
    EXPECT_EQ(g_players[0].keys, 2);
    EXPECT_EQ(g_players[0].correct_keys, 1) << "the right key counted as a miss";
    EXPECT_EQ(g_typing_combo[0], 0);
    EXPECT_TRUE(s.t->flags & target_flag_mistyped_p0);
    EXPECT_EQ(cue_count(target_miss_cue[0]), 1u);
    EXPECT_EQ(g_typing_player_flags[0] & typing_flag_force_miss, 0u) << "used once";
}

TEST(TargetTyping, AFinishedWordHitsTheActorByItsHitKind) {
    struct Case {
        u32 word_class;
        s16 hit_points;
        u32 flags;   // alive, hit bits after the word
        bool signal;
    };
    const Case cases[] = {
        { 0, 1, actor_alive | actor_hit_player0 | actor_hit_this_frame, false },      // no hit kind: 1 HP left
        { word_class_hit_every_key, 5, actor_alive | actor_hit_player0 | actor_hit_this_frame, true },
        { word_class_hit_on_word, 5, actor_alive | actor_hit_player0 | actor_hit_this_frame, true },
        { word_class_hit_kill, 0, actor_hit_player0 | actor_hit_this_frame | actor_killed, true },
        { word_class_hit_key_sound, 0, actor_hit_player0 | actor_hit_this_frame | actor_killed, false },
    };
    for (const Case& c : cases) {
        OneTarget s(c.word_class, 5);
        g_word_timeout = 0;
        s.type("KAKI");
        EXPECT_EQ(s.a->hp, c.hit_points) << std::hex << c.word_class;
        EXPECT_EQ(s.a->flags, c.flags) << std::hex << c.word_class;
        EXPECT_EQ(g_player_signal[0] != 0, c.signal) << std::hex << c.word_class;
        EXPECT_EQ(g_target_player_lock[0], -1);
        EXPECT_TRUE(s.t->flags & target_flag_finished) << "the grade task marks it";
        EXPECT_EQ(g_target_word_done, 1u);
        EXPECT_EQ(g_typing_combo[0], 1);
        EXPECT_EQ(g_target_slot_first_unit[0][0], 0) << "the entry's values cleared";
        EXPECT_NE(g_word_timeout, 0) << "the time-out reloaded";
        EXPECT_EQ(g_players[0].keys, 4);
    }
}

TEST(TargetTyping, KindTenIsSparedWhileViolenceIsOn) {
    for (u8 violence : { u8(0), u8(4) }) {
        OneTarget s(word_class_hit_kill | word_class_part_marked, 5);
        s.a->model.model_type = 10;
        g_user_data[user_data_violence] = violence;
        g_word_timeout = 0;
        s.type("KAKI");
        if (violence == 0) {
            EXPECT_EQ(s.a->hp, 5);
            EXPECT_EQ(s.a->part_hit[0], 1);
            EXPECT_TRUE(s.a->parts[1].part_flags & actor_part_hit_this_frame);
            EXPECT_EQ(g_word_timeout, 0) << "a spared actor does not reload the time-out";
        } else {
            EXPECT_EQ(s.a->hp, 0);
            EXPECT_EQ(s.a->part_hit[0], target_part_head);
        }
    }
}

TEST(TargetTyping, HitPartsBeyondTheActorsSixteenAreNeverIndexed) {
    struct Case {
        u32 word_class;
        u8 class_byte;
        s32 part;
    };
    const Case cases[] = {
        { word_class_part_1, 0, 1 },
        { word_class_part_17_24, 2, 17 },
        { word_class_part_17_24, 0, 24 },
        { word_class_part_head, 0, 2 },
        { 0, 0, 1 },
    };
    for (const Case& c : cases) {
        OneTarget s(word_class_hit_every_key | word_class_part_marked | c.word_class, 5);
        s.a->class_byte = c.class_byte;
        s.type("K");
        EXPECT_EQ(s.a->part_hit[0], c.part) << std::hex << c.word_class;
        // The aim stays on the actor's aim point for a part it has no record of.
        EXPECT_EQ(g_input_aims[0].x, 0);
    }
    // The random pick takes a group's second part unless it is lost, and marks what it takes.
    OneTarget s(word_class_hit_every_key | word_class_has_target, 5);
    s.a->pos[2] = -10.0f;   // near: groups of the first three
    for (u32 i = 0; i < 40; ++i) {
        const s32 part = target_pick_hit_part(s.a);
        EXPECT_TRUE(part >= 1 && part <= 9) << part;
        EXPECT_TRUE(s.a->parts[part].part_flags & actor_part_lost);
    }
}

TEST(TargetTyping, TheAimPointIsKeptWithinSixteenBits) {
    OneTarget s(word_class_hit_every_key, 5);
    s.a->aim_point[0] = 1.0e6f;
    s.a->aim_point[1] = -3.0f;
    s.a->aim_point[2] = -1.0e-3f;
    s.type("K");
    EXPECT_EQ(g_input_aims[0].x, 32767);
    EXPECT_EQ(g_input_aims[0].y, -32768);
    s.a->aim_point[2] = 0.0f;
    s.type("A");
    EXPECT_EQ(g_input_aims[0].x, 32767) << "a zero depth leaves the aim where it was";
}

TEST(TargetTyping, ComboCountsCleanWordsOnly) {
    struct Case {
        u32 mode;
        u16 area;
        bool mistyped;
        bool input_off;
        s32 before;
        s32 after;
    };
    const Case cases[] = {
        { 0, 0, false, false, 3, 4 },
        { 0, 0, true, false, 3, 0 },
        { 0, 0, false, true, 3, 3 },
        { 8, 1, true, false, 3, 4 },     // the course counts every word
        { 0, 0, false, false, 999, 999 },
    };
    for (const Case& c : cases) {
        Play play;
        actor* a = play.spawn();
        word_target* t = play.give_word(a, kaki);
        t->word_flags = 0x0105;
        g_game_mode = c.mode;
        g_area = c.area;
        t->flags = c.mistyped ? u32(target_flag_mistyped_p0) : 0u;
        typing_player_set_enabled(0, c.input_off ? 0 : 1);
        g_typing_combo[0] = c.before;
        g_words_finished_flags = 0;
        target_combo_count(0, t);
        EXPECT_EQ(g_typing_combo[0], c.after) << c.mode << " " << c.mistyped;
        EXPECT_EQ(g_words_finished_flags, 5u) << "the low byte of the word's flags";
    }
}

TEST(TargetTyping, AutoLockTypesTheExpectedKeyAndFinishesTheWord) {
    OneTarget s;
    typing_player_request_autolock(0);
    g_typing_player_flags[0] |= typing_flag_whole_word;
    s.frame();
    EXPECT_EQ(g_target_player_lock[0], -1) << "locked and finished in the same frame";
    EXPECT_TRUE(s.t->flags & target_flag_finished);
    EXPECT_EQ(g_typing_player_flags[0] & (typing_flag_autolock | typing_flag_autokey | typing_flag_whole_word), 0u);

    // An actor that takes no assists refuses the auto-lock; the request waits for another.
    OneTarget n(word_class_no_assists);
    typing_player_request_autolock(0);
    n.frame();
    EXPECT_EQ(g_target_player_lock[0], -1);
    EXPECT_TRUE(g_typing_player_flags[0] & typing_flag_autolock);
}

// Holds every block the task heap can have, so that no task can be made until it lets go.
struct FullTaskHeap {
    std::vector<void*> blocks;
    FullTaskHeap() {
        for (u32 size = 1u << 20; size >= 16; size /= 2)
            while (void* b = task_alloc(size)) blocks.push_back(b);   // ends with the pool
    }
    ~FullTaskHeap() {
        for (void* b : blocks) task_free_block(b);
    }
};

TEST(TargetTyping, AWordTypedWithoutRoomForItsTasksStaysTypable) {
    Play play({ kame });
    play.playing(0);
    actor* a = play.spawn();
    word_target* t = play.give_word(a, kaki);
    play.frame();
    {
        FullTaskHeap full;
        ASSERT_EQ(task_create(actor_update, sizeof(task_header)), nullptr);
        press_letters(0, "KAKI");   // locked and finished in one frame: neither the flash nor the grade is made
        play.frame();
        release_keys();
        EXPECT_EQ(g_target_word_done, 1u);
        EXPECT_EQ(t->flags & (target_flag_finished | target_flag_lock_effect), 0u) << "no task would ever clear them";
    }
    play.frame();   // the next word is dealt as when a grade ends
    ASSERT_NE(t->prompt.reading, nullptr);
    ASSERT_NE(t->prompt.reading[0], 0);
    const char first = kana_unit_spelling(t->prompt.reading[0], 0)[0];
    press(0, { key_of(first) });
    play.frame();
    release_keys();
    EXPECT_EQ(g_target_player_lock[0], 0) << "the target takes keys again";
}

TEST(TargetTyping, TwoTargetsWithTheSameFirstKey) {
    Play play;
    play.playing(0);
    actor* a = play.spawn();
    actor* b = play.spawn();
    play.give_word(a, kaki);
    play.give_word(b, kame);
    play.frame();
    press_letters(0, "K");
    play.frame();
    EXPECT_EQ(g_target_player_lock[0], 0) << "the target visited first locks";
    EXPECT_EQ(g_players[0].keys, 1);
}

// In a special fight with both marks about, which mark the player locks is counted for the
// recorded clone; the keys of a boss duel count as the duel's.
TEST(TargetTyping, ASpecialFightsMarkedLocksAreCountedForTheClone) {
    struct Case {
        const char* what;
        u32 stage, area, event, duel;
        u32 locked_mark, other_mark;   // the word class marks of the target that locks and of the other
        u32 choices, first;
    };
    const Case cases[] = {
        { "the first-choice mark in a boss duel", 2, 0, 1, 1, typist_mark_first_choice, typist_mark_second_choice, 1, 1 },
        { "the second-choice mark", 2, 0, 1, 1, typist_mark_second_choice, typist_mark_first_choice, 1, 0 },
        { "stage 5's second area", 5, 2, 0, 0, typist_mark_first_choice, typist_mark_second_choice, 1, 1 },
        { "no second-choice mark about", 2, 0, 1, 1, typist_mark_first_choice, 0, 0, 0 },
        { "an unmarked target", 2, 0, 1, 1, 0, typist_mark_second_choice, 0, 0 },
        { "outside a special fight", 2, 0, 1, 0, typist_mark_first_choice, typist_mark_second_choice, 0, 0 },
    };
    for (const Case& c : cases) {
        Play play;
        play.playing(0);
        g_stage = c.stage;
        g_area = c.area;
        g_event_value = c.event;
        g_boss_duel_flag = c.duel;
        play.give_word(play.spawn(c.locked_mark), kaki);   // visited first, so K locks it
        play.give_word(play.spawn(c.other_mark), kame);
        play.frame();
        press_letters(0, "K");
        play.frame();
        release_keys();
        g_event_value = g_boss_duel_flag = 0;
        ASSERT_EQ(g_target_player_lock[0], 0) << c.what;
        EXPECT_EQ(g_players[0].stage_mark_choices, c.choices) << c.what;
        EXPECT_EQ(g_players[0].stage_first_mark_choices, c.first) << c.what;
        EXPECT_EQ(g_players[0].stage_situations[typing_situation_duel].keys, c.event && c.duel ? 1u : 0u) << c.what;
    }
}

TEST(TargetTyping, AMissOnAStrikingEnemyReleasesEveryWord) {
    OneTarget s(word_class_miss_strikes);
    actor* other = s.spawn();
    word_target* t2 = s.give_word(other, kame);
    s.type("K");
    s.type("X");
    EXPECT_EQ(g_target_miss_player, 0);
    EXPECT_NE(t2->prompt.caption, kame.text) << "released (and given the deck's next word in the same frame)";
    EXPECT_EQ(s.t->prompt.text_length, 0);
    EXPECT_TRUE(s.a->flags & actor_no_part_damage);
    EXPECT_EQ(g_target_player_lock[0], -1);
}

} // namespace
