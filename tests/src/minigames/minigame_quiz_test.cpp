/*
 * Feeds key presses to the quiz's answer step one frame at a time and checks how they become kana,
 * how the line is compared with the accepted answers, and how a turn passes between idle,
 * answering, right and locked. The tests share the global g_quiz, so the answers have to be set,
 * which clears it, before a key is pressed. A first Enter claims the turn and a later one hands in
 * the line. The computer sits in seat 1 and types through that seat's key record.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "keyboard_input.h"
#include "minigame_quiz.h"
#include "typing_kana_table.h"
#include "typing_matcher.h"
#include "typing_player.h"
#include "wq_math.h"

namespace {

// Each name is one character of two Shift-JIS bytes. Neighbouring string literals are joined by
// the compiler, so NE KO is a single text of four bytes, and the escapes keep it independent of
// the encoding of the source.
#define NE "\x82\xcb"
#define KO "\x82\xb1"
#define KA "\x82\xa9"
#define NN "\x82\xf1"
#define JI "\x82\xb6"
#define HO "\x82\xd9"
#define NI "\x82\xc9"
#define YA "\x82\xe2"
#define SMALL_YA "\x82\xe1"
#define KI "\x82\xab"
#define KU "\x82\xad"
#define RA "\x82\xe7"
#define ME "\x82\xdf"
#define LONG "\x81\x5b"
#define MINUS "\x81\x7c"
#define KATA_NE "\x83\x6c"
#define KATA_KO "\x83\x52"
#define FW_A "\x82\x60"
#define FW_B "\x82\x61"
#define FW_C "\x82\x62"
#define FW_E "\x82\x64"
#define FW_1 "\x82\x50"

// The reading is a row of glyph codes closed by 0. The array is static, so the pointer stays valid
// after the return.
const u16* neko_reading() {
    static u16 r[3] = { kana_glyph_from_sjis(NE, nullptr), kana_glyph_from_sjis(KO, nullptr), 0 };
    return r;
}

// The key codes follow the alphabet from 0x04 for a, so e is 0x08. Only small letters may be
// passed; Enter has its own code.
u8 letter(char c) { return u8(0x04 + (c - 'a')); }

// Clears all quiz state first, so nothing of an earlier case remains. answered_by starts at -1
// because 0 is a player. strncpy copies at most one byte less than the row holds, and the zeroed
// row supplies the end of the text.
void set_answers(std::initializer_list<const char*> answers) {
    g_quiz = quiz_state{};
    g_quiz.answered_by = -1;
    g_quiz.length_limit = 10;
    g_quiz.glyph_base = 8561;
    for (const char* a : answers) std::strncpy(g_quiz.accepted[g_quiz.accepted_count++], a, quiz_accepted_size - 1);
    typing_set_input_mode('A');
    g_typing_input_mode = 'A';
}

// One frame with player p's key pressed: the step's result.
u32 press(u32 p, u8 key, u8 modifiers = 0) {
    // The key is released after the step because every step serves both players: a key left down
    // would be read again while the other player types.
    key_set_pressed(p, key);
    key_set_modifiers(p, modifiers);
    const u32 r = minigame_quiz_answer_step();
    key_set_pressed(p, 0);
    key_set_modifiers(p, 0);
    return r;
}

// Returns the result of the last key only, so a right answer shows as 1 only when its Enter ends
// the string.
u32 type(u32 p, const std::string& keys) {
    u32 r = 0;
    for (char c : keys) r = c == '\n' ? press(p, key_code_enter) : press(p, letter(c));
    return r;
}

TEST(MinigameQuiz, TypedTextFoldsOntoTheAcceptedAnswer) {
    struct Case {
        // Both texts have to end together: abcd and ab both fail against three letters. The last
        // row shows that an empty line matches an empty answer, so refusing empty lines is the
        // work of the answer step.
        const char* accepted;
        const char* typed;
        u32 match;
    } cases[] = {
        { FW_A FW_B FW_C, "abc", 1 },             // half-width letters, either case
        { FW_A FW_B FW_C, "AbC", 1 },
        { FW_A FW_B FW_C, FW_A FW_B FW_C, 1 },
        { FW_A FW_B FW_C, "abcd", 0 },            // one character more
        { FW_A FW_B FW_C, "ab", 0 },              // the typed text ends first
        { FW_E, "\x12", 1 },                      // the keyboard's code for Shift+E
        { FW_1, "1", 1 },
        { RA LONG ME NN, RA MINUS ME NN, 1 },     // the long-vowel mark and the full-width minus
        { RA MINUS ME NN, RA LONG ME NN, 1 },
        { KI SMALL_YA KU, KI YA KU, 1 },          // small and large kana, both ways
        { KI YA KU, KI SMALL_YA KU, 1 },
        { NE KO, KATA_NE KATA_KO, 0 },            // no folding between the two scripts
        { NE KO, NE KA, 0 },
        { "", "", 1 },
    };
    for (const Case& c : cases) EXPECT_EQ(minigame_quiz_match_answer(c.accepted, c.typed), c.match) << c.typed;
    EXPECT_STREQ(minigame_quiz_fullwidth(','), "\x81\x41") << "the ideographic comma";
    EXPECT_STREQ(minigame_quiz_fullwidth('\\'), "\x81\x8f") << "the yen sign";
    // A code without a printable character still gives a full-width mark and not an empty text.
    EXPECT_STREQ(minigame_quiz_fullwidth(0x7F), "\x81\x45");
}

TEST(MinigameQuiz, CharactersFindTheirKeysAndShift) {
    // 9 is no result expected here, so the 0 checked below proves that the function wrote the
    // modifiers itself.
    u8 mods = 9;
    EXPECT_EQ(minigame_quiz_char_to_key('a', &mods), letter('a'));
    EXPECT_EQ(mods, 0);
    EXPECT_EQ(minigame_quiz_char_to_key('E', &mods), letter('e'));
    EXPECT_EQ(mods, quiz_modifier_shift);
    EXPECT_EQ(minigame_quiz_char_to_key('Q', &mods), letter('q'));
    EXPECT_EQ(mods, quiz_modifier_shift);
    EXPECT_EQ(minigame_quiz_char_to_key('1', &mods), 0x1E);
    mods = 9;
    EXPECT_EQ(minigame_quiz_char_to_key(0xA5, &mods), quiz_no_key);
    EXPECT_EQ(mods, 9) << "nothing given for a character without a key";
}

TEST(MinigameQuiz, RomajiBecomesHiraganaAndALoneNBecomesN) {
    struct Case {
        // The first newline claims the turn and the last hands in the line. In kanji the n can be
        // settled only when j arrives, and in hon only at Enter; in kinya the y continues it,
        // giving ni and a small ya.
        const char* keys;
        const char* accepted;
        const char* line;
    } cases[] = {
        { "\nneko\n", NE KO, NE KO },
        { "\nkanji\n", KA NN JI, KA NN JI },   // n before a consonant
        { "\nhon\n", HO NN, HO NN },           // n left at the end when Enter comes
        { "\nkani\n", KA NI, KA NI },          // n before a vowel is the converter's
        { "\nkinya\n", KI NI SMALL_YA, KI NI SMALL_YA },   // and before y
    };
    for (const Case& c : cases) {
        set_answers({ c.accepted });
        EXPECT_EQ(type(0, c.keys), 1u) << c.keys;
        EXPECT_EQ(g_quiz.players[0].state, quiz_right) << c.keys;
        EXPECT_STREQ(g_quiz.players[0].line.text, c.line) << c.keys;
        EXPECT_EQ(g_quiz.players[0].right_answers, 1);
        EXPECT_EQ(g_quiz.answered_by, 0);
    }
}

TEST(MinigameQuiz, TheFirstOfTheAcceptedAnswersThatMatchesIsRecorded) {
    // The typed word stands at places 1 and 3, and the lower index has to be the one recorded.
    set_answers({ KA, NE KO, KO, NE KO });
    EXPECT_EQ(type(1, "\nneko\n"), 1u);
    EXPECT_EQ(g_quiz.matched_index, 1);
    EXPECT_EQ(g_quiz.answered_by, 1);
}

TEST(MinigameQuiz, AWrongAnswerLocksThePlayerFor300Frames) {
    set_answers({ NE KO });
    // This Enter only claims the turn, so its result is 0 though nothing wrong was entered.
    EXPECT_EQ(type(0, "\n"), 0u);
    EXPECT_EQ(g_quiz.players[0].state, quiz_answering);
    EXPECT_NE(g_typing_player_flags[0] & typing_flag_input_off, 0u) << "no shooting while answering";
    EXPECT_EQ(press(0, key_code_enter), 0u);
    EXPECT_EQ(g_quiz.players[0].state, quiz_answering) << "an empty line is ignored";
    g_quiz.accepted[1][0] = 0;   // a question without its answers: an empty line is not right either
    g_quiz.accepted_count = 2;
    // The line and the second answer are both empty and would match, so only the step's own
    // refusal keeps this 0. The player is not locked either and can go on typing.
    EXPECT_EQ(press(0, key_code_enter), 0u);
    EXPECT_EQ(type(0, "inu\n"), 0u);
    ASSERT_EQ(g_quiz.players[0].state, quiz_locked);
    // Locked: Enter does not claim the turn again until the counter reaches 300.
    g_quiz.players[0].lock_counter = quiz_lock_frames - 1;
    // The counter was written directly to save running 299 frames.
    press(0, key_code_enter);
    EXPECT_EQ(g_quiz.players[0].state, quiz_locked);
    EXPECT_NE(g_typing_player_flags[0] & typing_flag_input_off, 0u);
    // The other player may still answer meanwhile.
    EXPECT_EQ(type(1, "\nneko\n"), 1u);
    // Player 1 has just answered right and is put back to a fresh state before player 0's lock is
    // let run out.
    g_quiz.players[1] = quiz_player{};
    g_quiz.players[0].lock_counter = quiz_lock_frames;
    // No key is needed: the step itself frees the player once the counter stands at 300.
    minigame_quiz_answer_step();
    EXPECT_EQ(g_quiz.players[0].state, quiz_idle);
    EXPECT_EQ(g_typing_player_flags[0] & typing_flag_input_off, 0u) << "shooting input back";
    EXPECT_EQ(type(0, "\nneko\n"), 1u);
}

TEST(MinigameQuiz, EscapeGivesTheTurnBackAndTheLineKeepsItsLimit) {
    set_answers({ NE KO });
    // The limit counts kana, not bytes or keys: ne and ko fill the line and the second ko is
    // refused. The glyph numbers go by place in the line, 8561 + 0 and 8561 + 1, and a 0 closes
    // them.
    g_quiz.length_limit = 2;
    type(0, "\nnekoko");
    EXPECT_STREQ(g_quiz.players[0].line.text, NE KO);
    EXPECT_EQ(g_quiz.players[0].glyphs[0], 8561);
    EXPECT_EQ(g_quiz.players[0].glyphs[1], 8562);
    EXPECT_EQ(g_quiz.players[0].glyphs[2], 0);
    press(0, key_code_escape);
    EXPECT_EQ(g_quiz.players[0].state, quiz_idle);
    EXPECT_EQ(g_typing_player_flags[0] & typing_flag_input_off, 0u);
}

TEST(MinigameQuiz, TheComputerTypesItsAnswerAndIgnoresItsKeyboard) {
    set_answers({ NE KO });
    g_quiz.com.on = 1;
    g_quiz.com.key_interval = 2;
    typing_prompt_reset(&g_quiz.com.prompt);
    typing_prompt_set_word(&g_quiz.com.prompt, NE KO, neko_reading());
    ASSERT_STREQ(g_quiz.com.prompt.text, "NEKO");
    // Puts the computer straight into its turn, without an Enter to claim it.
    quiz_set_state(1, quiz_answering);
    u32 right = 0, frames = 0;
    for (; frames < 40 && !right; ++frames) {
        // The timer is advanced by the caller, not by the step. With an interval of 2 the keys
        // fall on 2, 4, 6 and 8, and Enter on 10.
        ++g_quiz.com.key_timer;
        // Pressed again before every step; none of these x may reach the line, which has to read
        // as the computer's word alone.
        key_set_pressed(1, letter('x'));   // a human on the computer's keyboard
        right = minigame_quiz_answer_step();
    }
    EXPECT_EQ(right, 1u);
    EXPECT_EQ(frames, 10u) << "four letters and Enter, a key every second frame";
    EXPECT_STREQ(g_quiz.players[1].line.text, NE KO);
}

TEST(MinigameQuiz, PlannedWrongLettersReplaceVowelsWithVowels) {
    set_answers({ NE KO });
    wqRandomize(5);
    g_quiz.com.on = 1;
    g_quiz.com.key_interval = 0;
    typing_prompt_set_word(&g_quiz.com.prompt, NE KO, neko_reading());
    quiz_set_state(1, quiz_answering);
    // With as many wrong letters planned as letters left, none can come out as planned by the
    // word, so the outcome does not hang on chance.
    g_quiz.com.wrong_left = 4;   // as many as letters: every letter is a wrong one
    std::string typed;
    for (u32 i = 0; i < 4; ++i) {
        // Clearing the record first makes sure that the key read below is the one typed by this
        // call.
        key_clear_record(1);
        minigame_quiz_com_type_key();
        typed += char(key_to_ascii(key_get_pressed(1), key_get_modifiers(1)));
    }
    EXPECT_EQ(g_quiz.com.wrong_left, 0u);
    ASSERT_EQ(typed.size(), 4u);
    EXPECT_NE(std::strchr("kstnhmyrw", typed[0]), nullptr) << typed;
    EXPECT_NE(std::strchr("aiueo", typed[1]), nullptr) << typed;
    EXPECT_NE(std::strchr("kstnhmyrw", typed[2]), nullptr) << typed;
    EXPECT_NE(std::strchr("aiueo", typed[3]), nullptr) << typed;
    // Wrong letters use up the word like right ones, so after four of them the next key is Enter.
    minigame_quiz_com_type_key();
    EXPECT_EQ(key_get_pressed(1), key_code_enter);
}

} // namespace
