/*
 * Runs the buzz-in answer of a two-player quiz on one shared record, g_quiz. Each call of
 * minigame_quiz_answer_step reads the players' keys in turn: Enter moves an idle player to
 * answering, later keys feed the kana line, and a second Enter compares that line with the
 * accepted answers and ends in right or locked. The computer's key is written into player 1's key
 * record first, so it takes the same path as a person's key. The lock counter and the computer's
 * key timer are compared and cleared here but not advanced.
 */
#include "minigame_quiz.h"

#include <cstring>

#include "keyboard_input.h"
#include "sound_cues.h"
#include "text_font.h"
#include "typing_player.h"
#include "wq_math.h"

quiz_state g_quiz = {};

namespace {

constexpr u32 cue_release = 0x3e16a9;
constexpr u32 cue_buzz = 0x630a9;
constexpr u32 cue_right = 0x1530a9;
constexpr u32 cue_wrong = 0x1430a9;
constexpr u32 cue_typed = 0x736a9;
constexpr u32 cue_nothing = 0x200a9;
constexpr u8 key_language_1 = 144, key_language_2 = 145;
// Codes that stand for E and Z in typed text and in the key search. typed_char and
// minigame_quiz_answer_glyphs turn them back into letters, and minigame_quiz_char_to_key looks for
// them in place of the letters.
constexpr u8 shift_e = 0x12, shift_z = 0x13;
constexpr u32 pad_first = 112, pad_last = 126;

// The full-width forms of ASCII 0x20..0x7E. The space is the ideographic one, the comma the
// ideographic comma, the backslash the yen sign, the quotes the curly ones.
const char fullwidth_table[95][3] = {
    "\x81\x40", "\x81\x49", "\x81\x68", "\x81\x94", "\x81\x90", "\x81\x93", "\x81\x95", "\x81\x66", "\x81\x69", "\x81\x6a",
    "\x81\x96", "\x81\x7b", "\x81\x41", "\x81\x7c", "\x81\x44", "\x81\x5e", "\x82\x4f", "\x82\x50", "\x82\x51", "\x82\x52",
    "\x82\x53", "\x82\x54", "\x82\x55", "\x82\x56", "\x82\x57", "\x82\x58", "\x81\x46", "\x81\x47", "\x81\x83", "\x81\x81",
    "\x81\x84", "\x81\x48", "\x81\x97", "\x82\x60", "\x82\x61", "\x82\x62", "\x82\x63", "\x82\x64", "\x82\x65", "\x82\x66",
    "\x82\x67", "\x82\x68", "\x82\x69", "\x82\x6a", "\x82\x6b", "\x82\x6c", "\x82\x6d", "\x82\x6e", "\x82\x6f", "\x82\x70",
    "\x82\x71", "\x82\x72", "\x82\x73", "\x82\x74", "\x82\x75", "\x82\x76", "\x82\x77", "\x82\x78", "\x82\x79", "\x81\x6d",
    "\x81\x8f", "\x81\x6e", "\x81\x4f", "\x81\x51", "\x81\x65", "\x82\x81", "\x82\x82", "\x82\x83", "\x82\x84", "\x82\x85",
    "\x82\x86", "\x82\x87", "\x82\x88", "\x82\x89", "\x82\x8a", "\x82\x8b", "\x82\x8c", "\x82\x8d", "\x82\x8e", "\x82\x8f",
    "\x82\x90", "\x82\x91", "\x82\x92", "\x82\x93", "\x82\x94", "\x82\x95", "\x82\x96", "\x82\x97", "\x82\x98", "\x82\x99",
    "\x82\x9a", "\x81\x6f", "\x81\x62", "\x81\x70", "\x81\x60",
};
const char middle_dot[3] = "\x81\x45";

// Characters that count as equal either way round: the small kana and their large forms, and
// the long-vowel mark and the full-width minus.
constexpr u16 kana_pairs[][2] = {
    { 0x82A0, 0x829F }, { 0x82A2, 0x82A1 }, { 0x82A4, 0x82A3 }, { 0x82A6, 0x82A5 }, { 0x82A8, 0x82A7 },
    { 0x82E2, 0x82E1 }, { 0x82E4, 0x82E3 }, { 0x82E6, 0x82E5 }, { 0x815B, 0x817C },
};

const char vowels[] = "aiueo";
const char consonants[] = "kstnhmyrw";

// Shift-JIS byte ranges. A trail byte can have an ASCII value such as 0x41, so text has to be
// walked by whole characters from its start.
bool is_lead(u8 b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }
bool is_trail(u8 b) { return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC); }
u16 pair_code(const char* p) { return u16(u8(p[0]) << 8 | u8(p[1])); }

// The next character of a typed text as two full-width bytes; the bytes it took.
u32 typed_char(const char* text, u16* out) {
    const u8 b = u8(text[0]);
    // The terminating zero is no trail byte, so a lead byte at the very end is taken alone, as a
    // middle dot, and the walk does not step past the text.
    if (is_lead(b) && is_trail(u8(text[1]))) {
        *out = pair_code(text);
        return 2;
    }
    u8 c = b;
    if (c == shift_e) c = 'E';
    if (c == shift_z) c = 'Z';
    // Only the typed side is folded to capitals: a typed a becomes 0x8260, which matches an
    // accepted full-width A but not an accepted full-width a.
    if (c >= 'a' && c <= 'z') c = u8(c - 'a' + 'A');
    *out = pair_code(minigame_quiz_fullwidth(c));
    return 1;
}

bool chars_match(u16 a, u16 b) {
    if (a == b) return true;
    for (const auto& p : kana_pairs)
        if ((a == p[0] && b == p[1]) || (a == p[1] && b == p[0])) return true;
    return false;
}

u8 table_char(u32 key, u8 modifiers) {
    // Keys 112 to 126 are treated as giving no character, so the search for a letter or digit
    // cannot settle on one of them.
    if (key >= pad_first && key <= pad_last) return key_no_char;
    return key_to_ascii(u8(key), modifiers);
}

bool ignored_key(u8 key) {
    return key == 0 || key == key_code_home || key == key_code_end || key == key_code_right || key == key_code_left ||
           key == key_language_1 || key == key_language_2;
}

void rebuild_line(u32 p) {
    // The cut to the limit comes first, so that no glyph is made for a character that is dropped.
    kana_input_truncate(&g_quiz.players[p].line, g_quiz.length_limit);
    minigame_quiz_answer_glyphs(p);
}

bool is_alnum_fullwidth(u16 c) {
    return (c >= 0x824F && c <= 0x8258) || (c >= 0x8260 && c <= 0x8279) || (c >= 0x8281 && c <= 0x829A);
}

// The accepted answer's character at a character position, 0 past its end.
u16 accepted_char_at(const char* accepted, u32 position) {
    const size_t n = strnlen(accepted, quiz_accepted_size);
    // Both bytes must lie before the end: with 6 bytes, position 2 passes (5 < 6) and position 3
    // gives 0 (7 is not below 6).
    return 2 * position + 1 < n ? pair_code(accepted + 2 * position) : 0;
}

void begin_answer(u32 p) {
    quiz_player& q = g_quiz.players[p];
    // A lock of -1 means there is none, so the release cue sounds only when a target is really
    // given up.
    if (g_quiz.releases_target_lock && target_get_player_lock(p) != -1) {
        sound_play_cue(cue_release);
        target_set_player_lock(-1, p);
        typing_player_flags_clear(p);
    }
    sound_play_cue(cue_buzz);
    quiz_set_state(p, quiz_answering);
    kana_input_reset(&q.line);
    std::memset(q.glyphs, 0, sizeof q.glyphs);
}

// True when the player answered right.
bool answering_key(u32 p, u8 key, u8 c) {
    quiz_player& q = g_quiz.players[p];
    q.line.kind = g_typing_input_mode == 'A' ? 0 : 1;
    q.line.charset = 0;
    // A lone n before a consonant, a key without a character or Enter becomes ん first.
    if (c != 0 && kana_input_fold_n(&q.line, c == key_no_char ? 0 : char(c)) != kana_input_no_key) rebuild_line(p);
    // Enter is handled after the fold above, so an answer ending in a lone n is compared with ん at
    // its end and not with the letter N.
    if (key == key_code_enter) {
        q.lock_counter = 0;
        for (u32 i = 0; i < g_quiz.accepted_count && i < quiz_answer_max; ++i) {
            // An answer of no characters (a question the tables lack) is never right.
            if (!g_quiz.accepted[i][0] || !minigame_quiz_match_answer(g_quiz.accepted[i], q.line.text)) continue;
            sound_play_cue(cue_right);
            q.state = quiz_right;
            ++q.right_answers;
            g_quiz.matched_index = s32(i);
            g_quiz.answered_by = s32(p);
            return true;
        }
        // Enter on an empty line costs nothing and the player goes on answering. After a wrong
        // answer the lock counts from the zero set above, and shooting input stays off until
        // quiz_set_state makes the player idle.
        if (q.line.length > 0) {
            sound_play_cue(cue_wrong);
            q.state = quiz_locked;
        }
        return false;
    }
    const u8 r = kana_input_key(&q.line, p, kana_input_mode_any);
    if (r == kana_input_escape) {
        sound_play_cue(cue_release);
        quiz_set_state(p, quiz_idle);
    } else if (r & 0xA0) {
        sound_play_cue(cue_typed);
        rebuild_line(p);
    } else {
        sound_play_cue(cue_nothing);
    }
    return false;
}

} // namespace

// The table starts at the space, so '0' (0x30) takes entry 16, 0x824F. Any byte outside the table
// becomes the middle dot, so the result is never null.
const char* minigame_quiz_fullwidth(u8 c) { return c >= 0x20 && c <= 0x7E ? fullwidth_table[c - 0x20] : middle_dot; }

void quiz_players_reset() {
    for (quiz_player& q : g_quiz.players) {
        const u16 right = q.right_answers;
        q = quiz_player{};
        q.right_answers = right;
    }
}

void quiz_set_state(u32 player, u32 state) {
    if (player > 1) return;
    g_quiz.players[player].state = state;
    typing_player_set_enabled(player, state == quiz_idle ? 1 : 0);
}

u32 minigame_quiz_match_answer(const char* accepted, const char* typed) {
    if (!accepted || !typed) return 0;
    // Each turn takes two bytes of the accepted answer and one or two of the typed text, and both
    // must run out together. Two empty texts give 1, which is why answering_key skips empty
    // accepted answers beforehand.
    while (*accepted || *typed) {
        if (!*accepted || !accepted[1] || !*typed) return 0;
        const u16 want = pair_code(accepted);
        accepted += 2;
        u16 got = 0;
        typed += typed_char(typed, &got);
        if (!chars_match(want, got)) return 0;
    }
    return 1;
}

u8 minigame_quiz_char_to_key(u8 c, u8* modifiers) {
    if (c == 'E') c = shift_e;
    if (c == 'Z') c = shift_z;
    // All keys are tried without shift before any is tried with it, so a character found both ways
    // is returned with modifiers 0.
    for (u32 key = 0; key < 256; ++key) {
        if (table_char(key, 0) != c) continue;
        if (modifiers) *modifiers = 0;
        return u8(key);
    }
    for (u32 key = 0; key < 256; ++key) {
        if (table_char(key, quiz_modifier_shift) != c) continue;
        if (modifiers) *modifiers = quiz_modifier_shift;
        return u8(key);
    }
    return quiz_no_key;
}

void minigame_quiz_answer_glyphs(u32 player) {
    if (player > 1) return;
    quiz_player& q = g_quiz.players[player];
    std::memset(q.glyphs, 0, sizeof q.glyphs);
    const char* text = q.line.text;
    // Unlike the comparison, this keeps lower case as typed. The array was cleared first, so a
    // shorter line leaves zeros behind its last glyph.
    for (u32 i = 0; i < quiz_glyph_count && *text; ++i) {
        char ch[2];
        const u8 b = u8(text[0]);
        if (is_lead(b) && is_trail(u8(text[1]))) {
            ch[0] = text[0], ch[1] = text[1];
            text += 2;
        } else {
            const char* w = b == shift_e ? "\x82\x64" : b == shift_z ? "\x82\x79" : minigame_quiz_fullwidth(b);
            ch[0] = w[0], ch[1] = w[1];
            text += 1;
        }
        // Player 1's ids start 32 above player 0's. The limits of 10 and 17 from
        // minigame_quiz_limit_for keep the two ranges apart.
        const s32 id = g_quiz.glyph_base + 32 * s32(player) + s32(i);
        text_make_char_model(ch, id, 1);
        q.glyphs[i] = u16(id);
    }
}

void minigame_quiz_com_type_key() {
    quiz_computer& com = g_quiz.com;
    const quiz_player& q = g_quiz.players[1];
    // The computer types only while player 1 is already answering, so the Enter chosen below
    // submits an answer and never claims the turn.
    if (q.state != quiz_answering || com.key_timer < com.key_interval) return;
    com.key_timer = 0;
    const u32 length = com.prompt.text_length < typing_text_capacity ? com.prompt.text_length : 0;
    u8 key = key_code_enter, modifiers = 0;
    if (com.typed < length) {
        char c = com.prompt.text[com.typed];
        const bool upper = c >= 'A' && c <= 'Z';
        if (upper) c = char(c - 'A' + 'a');
        const u32 left = length - com.typed;
        if (com.wrong_left > 0) {
            // Spreads the planned wrong letters over the rest of the prompt: 3 wrong with 10
            // characters left gives 30 percent. Once as many are planned as characters remain, the
            // chance is 100, so none is left over unless the plan exceeded the prompt.
            const u32 chance = com.wrong_left >= left ? 100 : com.wrong_left * 100 / left;
            if (u32(wqRand(0, 32767) % 100) < chance) {
                --com.wrong_left;
                // strchr also finds the terminating zero, hence the test for c. A vowel is
                // replaced from the vowels and anything else from the consonants.
                const bool vowel = c != 0 && std::strchr(vowels, c);
                const char* list = vowel ? vowels : consonants;
                const u32 n = vowel ? sizeof vowels - 1 : sizeof consonants - 1;
                c = list[u32(wqRand(0, 32767)) % n];
            }
        }
        const u32 answer = com.answer < quiz_answer_max ? com.answer : 0;
        // A capital in the prompt is typed in lower case unless the accepted answer has a
        // full-width letter or digit at the line's present position.
        if (upper && is_alnum_fullwidth(accepted_char_at(g_quiz.accepted[answer], q.line.length)) && c >= 'a' &&
            c <= 'z')
            c = char(c - 'a' + 'A');
        // The prompt advances even when no key gives the character. That turn then sends key 0,
        // which the step ignores, so the computer cannot get stuck.
        ++com.typed;
        key = minigame_quiz_char_to_key(u8(c), &modifiers);
        if (key == quiz_no_key) key = 0, modifiers = 0;
    }
    key_set_modifiers(1, modifiers);
    key_set_pressed(1, key);
}

u32 minigame_quiz_answer_step() {
    key_save_records();
    u32 right = 0;
    // Player 0 goes first, and a right answer ends the loop before player 1's key is looked at.
    for (u32 p = 0; p < 2 && !right; ++p) {
        quiz_player& q = g_quiz.players[p];
        if (q.state == quiz_locked) {
            // The frame that ends the lock still skips the player's key, so a new claim is
            // possible from the next call on.
            if (q.lock_counter >= quiz_lock_frames) {
                quiz_set_state(p, quiz_idle);
                g_quiz.com.key_timer = 0;
            }
            continue;
        }
        if (g_quiz.com.on && p == 1) {
            key_clear_record(1);
            minigame_quiz_com_type_key();
        }
        const u8 key = key_get_pressed(p);
        const u8 modifiers = key_get_modifiers(p);
        const u8 c = key_to_ascii(key, modifiers);
        if (ignored_key(key)) continue;
        if (q.state == quiz_idle) {
            if (key == key_code_enter) begin_answer(p);
        } else if (q.state == quiz_answering) {
            right = answering_key(p, key, c) ? 1 : 0;
        }
    }
    // Puts back the records saved at the start, undoing the clearing and the computer's key in
    // player 1's record.
    key_restore_records();
    return right;
}

s32 minigame_quiz_limit_for(const char (*accepted)[quiz_accepted_size], u32 count) {
    // Lengths are in bytes, two per character: 18 bytes are 9 characters and keep the limit at 10,
    // while 20 bytes are 10 and raise it to 17.
    for (u32 i = 0; i < count; ++i)
        if (strnlen(accepted[i], quiz_accepted_size) / 2 > 9) return 17;
    return 10;
}
