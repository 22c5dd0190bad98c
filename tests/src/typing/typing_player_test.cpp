// Typing players: the key step that turns a player's key into a character for the matcher, the
// request flags, the demo autoplay and the auto-shot task, the level hold and the word history.
#include "typing_play_fixture.h"

using namespace play_test;

namespace {

// Each test builds a Play or a Typist, which puts the shared globals into a known stage state,
// then sets the few globals it is about, calls the player functions directly and reads the globals
// back. Typist adds a word attached to player 0 and sends one key per step, so successive steps
// move through the same word. The auto-shot test instead runs whole frames of the task tree.
// Because the state is global, values must be set after the Play is constructed, or its
// constructor overwrites them.
[[maybe_unused]] ::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(new HeapEnvironment);

// HID code of the minus key; key_of reaches letters only, counting up from 0x04 for A.
constexpr u8 key_minus = 0x2D;
constexpr u8 key_f = 0x09;

// A typist attached to a word at its start.
struct Typist : Play {
    // The prompt and the word are members because typing_begin_word gets the prompt's address,
    // which must stay valid for every later step.
    typing_prompt prompt{};
    word_entry word;
    // The Play base runs first with an empty deck and clears both typing contexts, so the word has
    // to be attached here, after it.
    explicit Typist(const word_entry& w) : word(w) {
        typing_prompt_reset(&prompt);
        typing_prompt_set_word(&prompt, word.text, word.reading);
        typing_begin_word(&g_typing_contexts[0], &prompt);
    }
    // press wipes the whole key record first, so each step is a frame with this one key. Key 0
    // leaves pressed_flag at 0, which makes a frame without a key.
    u8 step(u8 key, u8 modifiers, s32 mode = typing_step_normal) {
        press(0, { key }, modifiers);
        return typing_player_key_step(&g_typing_contexts[0], 0, mode);
    }
};

TEST(TypingPlayerKeyStep, CharactersAndTheShiftRules) {
    struct Case {
        // One unit of the reading: spell turns a string starting with A to Z into a kana unit and
        // anything else, such as "-", into a glyph.
        const char* unit;
        u8 key;
        u8 modifiers;
        bool correct;
    };
    const Case cases[] = {
        { "A", key_of('A'), 0, true },
        { "A", key_of('A'), key_mod_left_shift, true },    // Shift+A matches like A
        { "A", key_of('A'), key_mod_right_shift, true },
        { "A", key_of('A'), key_mod_left_ctrl, true },     // Ctrl does not matter
        { "-", key_minus, key_mod_left_shift, true },      // Shift+- is =: the unshifted - is tried
        { "-", key_minus, 0, true },
        { "A", key_of('S'), key_mod_left_shift, false },
        { "E", key_of('E'), key_mod_left_shift, true },    // the kana layout's small i reads as E
        { "ZA", key_of('Z'), key_mod_left_shift, true },   // and small tsu as Z
    };
    for (const Case& c : cases) {
        // A new typist for each case, so a unit finished or missed by one case cannot affect the
        // next. The text is the same throughout; only the reading varies.
        Typist s(make_word(10, "\x82\xa0", { c.unit }));
        const u8 r = s.step(c.key, c.modifiers);
        // The top three bits are set when the character was accepted, whether it finished the unit
        // or only began it: Z for ZA passes as a prefix.
        EXPECT_EQ((r & 0xE0) != 0, c.correct) << c.unit << " key " << int(c.key) << " mods " << int(c.modifiers);
        // The mask alone cannot tell a miss from no result at all, so a wrong key is also checked
        // for the exact miss value.
        if (!c.correct) {
            EXPECT_EQ(r, typing_result_miss);
        }
    }
}

TEST(TypingPlayerKeyStep, KeysThatGiveNothing) {
    Typist s(make_word(10, "\x82\xa0", { "A" }));
    EXPECT_EQ(s.step(key_code_pause, 0), 0) << "Pause";
    EXPECT_EQ(s.step(key_code_ime_a, 0), 0) << "a miss of these keys counts as nothing";
    EXPECT_EQ(s.step(key_code_ime_b, key_mod_right_shift), 0);
    EXPECT_EQ(s.step(0, 0), 0) << "a frame without a key";
    // An ordinary wrong letter does miss here, which shows the word was attached and waiting while
    // the keys above gave 0.
    EXPECT_EQ(s.step(key_of('K'), 0), typing_result_miss);
    typing_clear_word(&g_typing_contexts[0]);
    EXPECT_EQ(s.step(key_of('A'), 0), 0) << "no word attached";
}

TEST(TypingPlayerKeyStep, ExpectedAndAnyKeyModes) {
    // One typist goes through all modes in order: K is typed by the expected mode, Q stands for A
    // and completes KA, Escape misses, and the K of KI is then the next character.
    Typist s(make_word(10, "\x82\xa0", { "KA", "KI" }));
    EXPECT_EQ(s.step(key_of('Z'), 0, typing_step_none), 0);
    EXPECT_EQ(s.step(0, 0, typing_step_expected) & 0xE0, typing_result_prefix) << "K typed without a key";
    EXPECT_EQ(s.step(key_of('Q'), 0, typing_step_any_key) & 0xE0, typing_result_complete) << "any character types A";
    EXPECT_EQ(s.step(key_code_escape, 0, typing_step_any_key), typing_result_miss) << "no character: the normal step";
    EXPECT_EQ(typing_expected_char(&g_typing_contexts[0]), 'K');
}

TEST(TypingPlayerKeyStep, KanaTwinTriesTheOtherShift) {
    Play play;
    // Must follow the Play, whose constructor sets mode 'A'.
    typing_set_input_mode('K');
    // ぁ is the shifted 3 key on the kana layout; unshifted 3 is あ.
    const word_entry small_a = make_word(10, "\x82\x9f", { "XA" });
    typing_prompt prompt{};
    typing_prompt_reset(&prompt);
    typing_prompt_set_word(&prompt, small_a.text, small_a.reading);
    typing_context& c = g_typing_contexts[0];
    typing_begin_word(&c, &prompt);
    press(0, { 0x20 }, 0);   // the 3 key without Shift
    // The first try yields あ, which the word refuses, so an accepted bit can only come from the
    // second try with the other shift.
    EXPECT_NE(typing_player_key_step_kana(&c, 0, typing_step_normal) & 0xE0, 0) << "fed again under right Shift";
    typing_set_input_mode('A');
}

TEST(TypingPlayerAutoplay, GivesUpOnThe61stCallWithoutALock) {
    Play play;
    for (u32 i = 1; i <= 60; ++i) {
        // ASSERT stops at the first wrong call and prints its number; calls 1 to 60 return 0 and
        // raise all three flags.
        ASSERT_EQ(typing_player_autoplay_step(0), 0u) << i;
        ASSERT_EQ(g_typing_player_flags[0] & (typing_flag_autolock | typing_flag_autokey | typing_flag_whole_word),
                  typing_flag_autolock | typing_flag_autokey | typing_flag_whole_word);
    }
    EXPECT_EQ(typing_player_autoplay_step(0), 1u);
    EXPECT_EQ(g_typing_player_flags[0] & (typing_flag_autolock | typing_flag_autokey | typing_flag_whole_word), 0u);
    // The counter is a single value for both players, so it has to be back at 0 before player 1 is
    // tried below.
    EXPECT_EQ(g_typing_autoplay_frames, 0);
    // While locked the counter stands; demo play asks no whole words.
    g_target_player_lock[1] = 3;
    g_scene = scene_demo_play;
    // 100 calls are well past the limit of 60, so a counter that ran on under the lock would show
    // up as a 1.
    for (u32 i = 0; i < 100; ++i) ASSERT_EQ(typing_player_autoplay_step(1), 0u);
    EXPECT_EQ(g_typing_player_flags[1] & typing_flag_whole_word, 0u);
}

TEST(TypingPlayerAutoShot, LocksFinishesAndGivesTheInputBack) {
    Play play({ make_word(60, "\x8a\x60", { "KA", "KI" }) });
    // Play zeroes the player records, so the playing state has to be set before the auto-shot
    // starts.
    play.playing(0);
    actor* a = play.spawn();
    typing_player_auto_shot(0);
    EXPECT_TRUE(typing_player_input_off(0));
    u32 frames = 0;
    // The limit of 30 frames turns a word that never finishes into a failed check instead of an
    // endless loop.
    while (!(Play::target(a)->flags & target_flag_finished) && frames < 30) {
        play.frame();
        ++frames;
    }
    EXPECT_TRUE(Play::target(a)->flags & target_flag_finished) << "the word finished by the auto-shot";
    // KA KI takes four letters, yet only two keys are counted, because the second one finishes the
    // rest of the word.
    EXPECT_EQ(g_players[0].keys, 2) << "the lock's auto-key, then one that finished the word";
    for (u32 i = 0; i < 10; ++i) play.frame();
    EXPECT_FALSE(typing_player_input_off(0)) << "input back after the task";
    // With the auto-shot task gone, the actor is the only task left in this list under the root.
    EXPECT_EQ(task_get_root()->first_pre, &a->task);
    EXPECT_EQ(a->task.next, nullptr) << "the auto-shot task has ended";
}

TEST(TypingPlayerLevel, OverrideSavesOnceAndRestores) {
    Play play;
    g_typing_level = 9;
    typing_level_override(1);
    g_typing_level = 3;
    // The level is 3 now, but the saved 9 must survive this second call, as the restore below
    // shows.
    typing_level_override(1);   // a level is saved already
    g_typing_level = 20;
    typing_level_override(0);
    EXPECT_EQ(g_typing_level, 9);
    EXPECT_EQ(g_typing_level_saved, -1);
    g_typing_level = 22;
    typing_level_override(0);   // nothing saved: only the clamp
    EXPECT_EQ(g_typing_level, 15);
    typing_level_override(1);
    // The call before saved the clamped 15; had it not been dropped here, the last restore would
    // give 15 instead of 4.
    typing_level_override(2);   // forgets
    g_typing_level = 4;
    typing_level_override(0);
    EXPECT_EQ(g_typing_level, 4);
}

TEST(TypingPlayerHistory, StopsAt128) {
    word_history_reset();
    // The same value is pushed 200 times, so repeats take entries too, and the count stays at 128
    // instead of wrapping.
    for (u32 i = 0; i < 200; ++i) word_history_push(0);
    EXPECT_EQ(word_history_count(), 128u);
    word_history_reset();
    EXPECT_EQ(word_history_count(), 0u);
}

TEST(TypingPlayerFlags, RequestsAndReset) {
    Play play;
    typing_player_request_lock_index(1, 7);
    typing_player_request_release(1);
    typing_player_set_enabled_pair(1, 1, 1);
    EXPECT_EQ(g_typing_player_flags[1], u32(typing_flag_lock_index | typing_flag_release | typing_flag_input_off));
    // The requested index lies in one global, not one per player; the flag of player 1 tells whose
    // request it is.
    EXPECT_EQ(g_typing_lock_request, 7);
    typing_player_set_enabled_pair(0, 1, 1);
    EXPECT_EQ(typing_player_input_off(0), 0u) << "force-off is for player 1 only";
    g_target_player_lock[1] = 4;
    g_typing_combo[1] = 12;
    g_target_miss_player = 1;
    typing_player_reset(1);
    EXPECT_EQ(g_typing_player_flags[1], 0u);
    EXPECT_EQ(g_target_player_lock[1], -1);
    EXPECT_EQ(g_typing_combo[1], 0);
    EXPECT_EQ(g_target_miss_player, -1);
    // Players other than 0 and 1 are ignored.
    typing_player_force_miss(2);
    target_set_player_lock(3, 5);
    // Reading the lock of a player out of range gives -1, the same as no lock.
    EXPECT_EQ(target_get_player_lock(5), -1);
}

TEST(TypingPlayerPrefs, SavedPreferencesLoadAndSave) {
    Play play;
    const u16 shi = kana_unit_from_romaji("SHI", 3);
    // The saved preferences are two bytes apart, so unit n has its value at the base plus 2 * n.
    g_user_data[user_data_spelling_prefs + 2 * shi] = 1;
    typing_player_init(0);
    EXPECT_EQ(g_typing_contexts[0].spelling_prefs[shi], 1);
    g_typing_contexts[0].spelling_prefs[shi] = 2;
    typing_spelling_prefs_save();
    EXPECT_EQ(g_user_data[user_data_spelling_prefs + 2 * shi], 2);
    (void)key_f;
}

TEST(TypingPlayerMissAlert, MarkerBlinksEightFramesOnEightOff) {
    Play play;
    actor a{};
    target_miss_alert(&a, 1);
    EXPECT_EQ(g_target_miss_player, 1);
    EXPECT_TRUE(a.flags & actor_no_part_damage);
    u32 shown = 0;
    for (g_frame_count = 0; g_frame_count < 32; ++g_frame_count) {
        // Emptied every frame, so the count below covers this frame's drawing only.
        g_calls.clear();
        hud_draw_forced_target_marker();
        if (count_calls("sprite_draw", 3347)) ++shown;
        EXPECT_EQ(count_calls("sprite_draw", 3347) != 0, (g_frame_count & 8) == 0) << g_frame_count;
    }
    // Bit 8 of the frame count is clear in frames 0 to 7 and 16 to 23, which makes 16 of the 32.
    EXPECT_EQ(shown, 16u);
}

TEST(TypingPlayerFlags, UnlockAllKeepsOtherRequests) {
    Play play;
    g_target_player_lock[0] = 2;
    g_target_player_lock[1] = 5;
    g_typing_player_flags[0] = typing_flag_autolock | typing_flag_autokey | typing_flag_input_off;
    target_set_onscreen_rule(1);
    g_level_override_count = 2;
    typing_players_unlock_all();
    EXPECT_EQ(g_target_player_lock[0], -1);
    EXPECT_EQ(g_target_player_lock[1], -1);
    // Only the two automatic requests go; the input-off flag has to outlive the unlock.
    EXPECT_EQ(g_typing_player_flags[0], u32(typing_flag_input_off));
    EXPECT_EQ(g_target_onscreen_rule, 0u);
    EXPECT_EQ(g_level_override_count, 0u);
}

TEST(PlayerSeed, ScenesThatPlayThemselvesRepeat) {
    Play play;
    // The two numbers drawn after seed 0 are the reference for every scene below.
    wqRandomize(0);
    const int first = wqRand(0, 32767);
    const int second = wqRand(0, 32767);
    for (u32 scene : { u32(scene_demo_play), u32(scene_timeline), u32(scene_attract), u32(scene_attract_2) }) {
        g_scene = scene;
        // Moves the generator off seed 0, so a player_random_seed that did nothing would not
        // repeat the reference numbers.
        wqRandomize(77);
        player_random_seed();
        EXPECT_EQ(wqRand(0, 32767), first) << scene;
        EXPECT_EQ(wqRand(0, 32767), second) << scene;
    }
}

} // namespace
