// The word-target task: one new word a frame in the whole game, Escape and release requests,
// which targets are active, the panel following its actor, and a finished word's target that
// outlives its actor until the grade has cleared.
#include "typing_play_fixture.h"

#include <cmath>

#include "panel_layout.h"
#include "target_typing.h"
#include "typing_items.h"

using namespace play_test;

namespace {

[[maybe_unused]] ::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(new HeapEnvironment);

const word_entry kaki = make_word(60, "\x8a\x60", { "KA", "KI" });
const word_entry sora = make_word(60, "\x8b\xf3", { "SO", "RA" });
const word_entry numa = make_word(60, "\x8f\xc0", { "NU", "MA" });

TEST(WordTarget, TargetsActiveInOneFrameGetTheirWordsOneFrameApart) {
    Play play({ kaki, sora, numa });
    actor* a = play.spawn();
    actor* b = play.spawn();
    word_target* ta = Play::target(a);
    word_target* tb = Play::target(b);
    play.frame();   // a child task skips its first walk
    EXPECT_EQ(ta->prompt.text_length, 0);
    play.frame();
    EXPECT_EQ(ta->prompt.text_length, 4) << "KAKI";
    EXPECT_EQ(tb->prompt.text_length, 0) << "one word a frame";
    EXPECT_EQ(g_target_new_word_frame, g_frame_count);
    EXPECT_FLOAT_EQ(ta->distance_factor, 1.0f) << "a new word's panel starts at full size";
    play.frame();
    EXPECT_EQ(tb->prompt.text_length, 4) << "SORA, one frame later";
    EXPECT_EQ(g_target_slot_first_unit[0][0], kaki.reading[0]);
    EXPECT_EQ(g_target_slot_first_unit[0][1], sora.reading[0]);
    EXPECT_EQ(g_word_timeout, word_timeout_frames(2, stage_level_current())) << "a new word reloads the time-out";
}

TEST(WordTarget, EscapeClearsTheProgressAndPlaysItsCueOnce) {
    Play play;
    play.playing(0);
    actor* a = play.spawn();
    actor* b = play.spawn();
    word_target* ta = play.give_word(a, kaki);
    play.give_word(b, sora);
    play.frame();   // first walk skipped
    press_letters(0, "KA");
    play.frame();
    ASSERT_EQ(g_target_player_lock[0], 0);
    release_keys();
    play.frame();
    ASSERT_EQ(ta->prompt.typed_length, 2) << "KA typed, shown from the next build";


    g_calls.clear();
    press(0, { key_code_escape });
    play.frame();
    EXPECT_EQ(g_target_player_lock[0], -1);
    EXPECT_EQ(g_typing_contexts[0].prompt, &typing_prompt_empty) << "the context is detached";
    EXPECT_EQ(cue_count(target_release_cue), 1u) << "two targets ran, one cue";
    release_keys();
    play.frame();
    EXPECT_EQ(ta->prompt.typed_length, 0) << "no progress shown";
    EXPECT_EQ(ta->prompt.text_length, 4) << "the word stays";

    // A release request works like Escape; a player with other requests keeps its lock.
    press(0, { key_of('K') });
    play.frame();
    ASSERT_EQ(g_target_player_lock[0], 0);
    release_keys();
    typing_player_request_release(0);
    g_typing_player_flags[0] |= typing_flag_input_off;
    play.frame();
    EXPECT_EQ(g_target_player_lock[0], 0) << "input off: the request waits";
    typing_player_set_enabled(0, 1);
    play.frame();
    EXPECT_EQ(g_target_player_lock[0], -1);
    EXPECT_EQ(g_typing_player_flags[0] & typing_flag_release, 0u);
}

TEST(WordTarget, AFinishedTargetOutlivesItsActorUntilTheGradeClears) {
    Play play;
    play.playing(0);
    actor* a = play.spawn(word_class_hit_kill, 1, dying_actor_update);
    word_target* t = play.give_word(a, kaki);
    play.frame();
    press_letters(0, "KAKI");
    play.frame();
    release_keys();
    ASSERT_TRUE(t->flags & target_flag_finished);
    ASSERT_EQ(a->hp, 0) << "hit kind 0x1 kills";

    play.frame();   // the actor ends: its target moves under the root with its grade
    const task_header* root = task_get_root();
    ASSERT_EQ(root->first_child, &t->task);
    EXPECT_EQ(target_actor(t), nullptr);
    u32 frames = 1;
    while (root->first_child == &t->task && frames < 200) {
        EXPECT_TRUE((t->flags & target_flag_finished) || frames > 85) << frames;
        play.frame();
        ++frames;
    }
    EXPECT_EQ(root->first_child, nullptr) << "the target ends once the grade has cleared";
    EXPECT_GE(frames, 88u);
    EXPECT_LE(frames, 92u);
}

TEST(WordTarget, AnUnfinishedTargetEndsWithItsActor) {
    Play play;
    actor* a = play.spawn(0, 5, dying_actor_update);
    play.give_word(a, kaki);
    play.frame();
    a->hp = 0;
    play.frame();
    EXPECT_EQ(task_get_root()->first_child, nullptr);
    EXPECT_EQ(task_get_root()->first_pre, nullptr) << "actor and target freed";
}

TEST(WordTarget, ActiveFollowsTheActorAndTheClassBits) {
    struct Case {
        u32 word_class;
        u32 flags;
        s16 hit_points;
        u32 view_kind;
        u32 onscreen_rule;
        f32 view_z;
        bool active;
    };
    const Case cases[] = {
        { 0, actor_alive, 5, 0, 0, -10, true },
        { 0, 0, 5, 0, 0, -10, false },                                  // not alive
        { 0, actor_alive, 0, 0, 0, -10, false },                        // no hit points
        { 0, actor_alive | actor_no_part_damage, 5, 0, 0, -10, false },
        { word_class_word_off, actor_alive, 5, 0, 0, -10, false },
        { 0, actor_alive, 5, 1, 0, -10, false },                        // view kind 1
        { word_class_always_active, 0, 0, 1, 0, -10, true },
        { word_class_onscreen_only, actor_alive, 5, 0, 0, -10, false }, // rule off: never
        { word_class_onscreen_only, actor_alive, 5, 0, 1, -10, true },  // on screen
        { word_class_onscreen_only, actor_alive, 5, 0, 1, 10, false },  // behind the eye
    };
    for (const Case& c : cases) {
        Play play({ kaki });
        actor* a = play.spawn(c.word_class, c.hit_points);
        a->flags = c.flags;
        a->view_pos[2] = c.view_z;
        g_view_kind = c.view_kind;
        target_set_onscreen_rule(c.onscreen_rule);
        play.frame();
        play.frame();
        EXPECT_EQ(Play::target(a)->prompt.text_length != 0, c.active) << std::hex << c.word_class << " " << c.flags;
    }
}

TEST(WordTarget, NothingRunsWithoutShotsOrAnEntryInScene6) {
    Play play({ kaki });
    actor* a = play.spawn();
    play.frame();
    g_shot_allowed = 0;
    play.frame();
    EXPECT_EQ(Play::target(a)->prompt.text_length, 0);
    g_shot_allowed = 1;
    g_target_table[a->target_index] = nullptr;
    a->target_index = -1;
    play.frame();
    EXPECT_EQ(Play::target(a)->prompt.text_length, 0);
}

TEST(WordTarget, ThePanelFollowsTheAimPointWithoutDividingByZero) {
    Play play;
    actor* a = play.spawn();
    word_target* t = play.give_word(a, kaki);
    play.frame();
    a->aim_point[0] = 50.0f;
    a->aim_point[1] = 0.0f;
    a->aim_point[2] = -5.0f;   // the depth factor's divisor is 0 here
    t->panel_position[2] = -10.0f;
    play.frame();
    EXPECT_TRUE(std::isfinite(t->panel_position[0]));
    // 10 short of 50, then 1/30 of the rest; no depth factor.
    EXPECT_FLOAT_EQ(t->panel_position[0], 40.0f + 10.0f / 30.0f);
    EXPECT_FLOAT_EQ(t->panel_position[2], 0.0f);
    // Offered to the panel list, which takes the shown flag.
    EXPECT_EQ(target_panel_count(), 1u);
    EXPECT_FALSE(t->flags & target_flag_shown);

    a->aim_point[2] = -40.0f;
    // The offset bits by what they do on screen, where y = 240 + 320 y / z: at depth -40 one
    // pixel is 1/8 of a unit of y, and y runs up: the aim moves to y -8, 12 and 6, and the panel
    // follows as x does.
    const struct {
        u32 bit;
        f32 y;
    } offsets[] = { { word_class_panel_lowered_64, -8.0f / 30.0f },
                    { word_class_panel_raised_96, 2.0f + 10.0f / 30.0f },   // 12: first 10 short of it
                    { word_class_panel_raised_48, 6.0f / 30.0f } };
    for (const auto& c : offsets) {
        t->panel_position[0] = t->panel_position[1] = 0.0f;
        t->panel_position[2] = -35.0f;
        a->word_class = c.bit;
        play.frame();
        EXPECT_FLOAT_EQ(a->aim_point[0], 50.0f) << "the actor's own aim point is left alone";
        // t = 2 - (-35) / (-35) = 1; x 10 short of 50 then 1/30 of the gap.
        EXPECT_FLOAT_EQ(t->panel_position[0], 40.0f + 10.0f / 30.0f);
        EXPECT_FLOAT_EQ(t->panel_position[1], c.y) << std::hex << c.bit;
    }
}

// A word shown closed (a boss word whose shutter is shut) takes no key; a key that can only
// have been meant for it is a miss as at any word: the miss cue, the combo gone, the key
// counted and not correct. Keys meant for an open word, stray keys beside open words, keys
// that type no character and keys of demo play or autoplay give no miss there.
const word_entry koma = make_word(60, "\x8b\xee", { "KO", "MA" });

TEST(WordTarget, AKeyAtAClosedWordIsAMissOnlyWhenItCanOnlyBeMeantForIt) {
    enum Other { none, sora_open, koma_open, sora_locked };
    struct Case {
        const char* what;
        Other other;
        bool locked_before_closing;   // the player locked the boss word while it was open
        u8 key;
        u32 flags;                    // the player's typing flags
        bool demo;
        bool miss;
        bool taken_by_other = false;  // the open word took the key: counted there, correct
    };
    const Case cases[] = {
        { "its first key, alone on screen", none, false, key_of('K'), 0, false, true },
        { "any letter, alone on screen", none, false, key_of('Z'), 0, false, true },
        { "locked on it before it closed", none, true, key_of('K'), 0, false, true },
        { "locked on it, beside an open word", sora_open, true, key_of('S'), 0, false, true },
        { "its first key, starting no open word", sora_open, false, key_of('K'), 0, false, true },
        { "the open word's first key", sora_open, false, key_of('S'), 0, false, false, true },
        { "a key starting neither word", sora_open, false, key_of('Z'), 0, false, false },
        { "a first key both words share", koma_open, false, key_of('K'), 0, false, false, true },
        { "typing on an open word", sora_locked, false, key_of('O'), 0, false, false, true },
        { "a key without a letter", none, false, key_code_enter, 0, false, false },
        { "a digit", none, false, 0x1E, 0, false, false },
        { "autoplay", none, false, key_of('K'), typing_flag_autolock, false, false },
        { "input off", none, false, key_of('K'), typing_flag_input_off, false, false },
        { "demo play", none, false, key_of('K'), 0, true, false },
    };
    for (const Case& c : cases) {
        Play play;
        play.playing(0);
        actor* boss = play.spawn(word_class_hit_on_word);
        word_target* bt = play.give_word(boss, kaki);
        actor* other = c.other == none ? nullptr : play.spawn();
        if (other) play.give_word(other, c.other == koma_open ? koma : sora);
        play.frame();   // first walk skipped
        if (c.locked_before_closing) {
            press_letters(0, "K");
            play.frame();
            ASSERT_EQ(g_target_player_lock[0], boss->target_index) << c.what;
        }
        if (c.other == sora_locked) {
            press_letters(0, "S");
            play.frame();
            ASSERT_EQ(g_target_player_lock[0], other->target_index) << c.what;
        }
        release_keys();
        boss->word_class |= word_class_not_typeable;
        play.frame();
        const s32 lock = g_target_player_lock[0];
        const u16 keys = g_players[0].keys, correct = g_players[0].correct_keys;
        g_typing_combo[0] = 4;
        g_player_signal[0] = 0;   // taken every frame in play
        g_typing_player_flags[0] |= c.flags;
        if (c.demo) g_scene = scene_demo_play;
        g_calls.clear();
        press(0, { c.key });
        play.frame();
        release_keys();
        EXPECT_EQ(cue_count(target_miss_cue[0]), c.miss ? 1u : 0u) << c.what;
        EXPECT_EQ(g_typing_combo[0], c.miss ? 0 : 4) << c.what;
        EXPECT_EQ(g_players[0].keys - keys, c.miss || c.taken_by_other ? 1 : 0) << c.what;
        EXPECT_EQ(g_players[0].correct_keys - correct, c.taken_by_other ? 1 : 0) << c.what;
        EXPECT_EQ(bt->prompt.typed_length, c.locked_before_closing ? 1 : 0) << c.what << ": the closed word took nothing";
        EXPECT_EQ(g_target_player_lock[0], c.taken_by_other ? other->target_index : lock) << c.what;
        // One key, one miss: a second closed word does not count the same key again.
        if (c.miss && c.other == none) {
            actor* second = play.spawn(word_class_hit_on_word | word_class_not_typeable);
            play.give_word(second, sora);
            play.frame();
            g_calls.clear();
            g_player_signal[0] = 0;
            press(0, { key_of('Z') });
            play.frame();
            release_keys();
            EXPECT_EQ(cue_count(target_miss_cue[0]), 1u) << c.what << ": two closed words, one miss";
        }
    }
}

TEST(WordTarget, ReleasingAllWordsDetachesBothTypists) {
    Play play;
    play.playing(0);
    actor* a = play.spawn();
    word_target* t = play.give_word(a, kaki);
    play.frame();
    press_letters(0, "K");
    play.frame();
    ASSERT_EQ(g_target_player_lock[0], 0);
    target_release_all_words();
    EXPECT_EQ(g_target_player_lock[0], -1);
    EXPECT_EQ(t->prompt.text_length, 0);
    EXPECT_EQ(g_typing_contexts[0].prompt, &typing_prompt_empty);
    EXPECT_EQ(g_target_slot_first_unit[0][0], 0);
}

TEST(WordTarget, StageSetupResetsTheLayer) {
    Play play;
    g_user_data[user_data_input_method] = 1;
    g_target_player_lock[0] = 3;
    g_stage_assist_flags = target_assist_any_key;
    target_set_onscreen_rule(1);
    g_target_slot_first_unit[1][4] = 77;
    g_words_finished_flags = 9;
    g_item_effect_stop = 1;   // event opcode 43 in the last stage
    g_stage_mode_flags = 0x40 | 0x02;   // items of the last stage: other figures, big heads
    target_stage_setup();
    EXPECT_EQ(g_item_effect_stop, 0u);
    EXPECT_EQ(g_stage_mode_flags, 0u) << "an item's state lasts for its stage";
    EXPECT_EQ(g_typing_input_mode, 'K');
    EXPECT_EQ(g_target_player_lock[0], -1);
    EXPECT_EQ(g_stage_assist_flags, 0u);
    EXPECT_EQ(g_target_onscreen_rule, 0u);
    EXPECT_EQ(g_target_slot_first_unit[1][4], 0);
    EXPECT_EQ(g_words_finished_flags, 0u);
    EXPECT_EQ(g_word_value_max, 200);
    EXPECT_EQ(g_word_value_min, 0);
    typing_set_input_mode('A');
}

} // namespace
