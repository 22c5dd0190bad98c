// Building the text a word is shown and typed by: romaji that follows the typist's preferences
// and keys, or the JIS kana-key characters. Every write is bounded by the text buffer.
#include "typing_matcher.h"

#include <cstring>

namespace {

constexpr u32 kana_text_buffer_size = 128;

// Appends to a fixed buffer and drops what would not fit, so the text always ends inside it.
struct text_writer {
    char* out;
    u32 capacity;   // including the terminator
    u32 length = 0;

    void put(const char* text, u32 count) {
        if (length + count >= capacity) return;   // whole pieces only: a glyph or a spelling is never cut
        std::memcpy(out + length, text, count);
        length += count;
    }
    void put(const char* text) { put(text, static_cast<u32>(std::strlen(text))); }
    void finish() { out[length] = 0; }
};

// The preferred choice of the unit at a position, as shown: 0 without a context, and 0 for a
// saved preference that the unit does not have.
u16 shown_pref(const typing_context* context, const u16* position) {
    const u16 pref = typing_spelling_pref_get(context, *position);
    return pref < typing_unit_spelling_count(position) ? pref : 0;
}

void write_unit(text_writer& w, const typing_context* context, const u16* position, u16 choice, bool current) {
    const u16 code = *position;
    if (kana_unit_is_sokuon(code) && choice == 0) {
        // Doubling shows the first letter of the next unit as that unit will be shown.
        const char* next = typing_unit_spelling(position + 1, shown_pref(context, position + 1));
        w.put(next, next[0] ? 1 : 0);
        return;
    }
    const u8 own = kana_unit_spelling_count(code);
    if (!kana_unit_is_compound(code) || choice < own) {
        w.put(typing_unit_spelling(position, choice));
        return;
    }
    // Split form: the first glyph's spelling, then the small kana's.
    const char* first = kana_unit_spelling(kana_unit_part(code, 0), choice - own);
    w.put(first);
    const u16 second[2] = { kana_unit_part(code, 1), 0 };
    u16 second_choice = shown_pref(context, second);
    if (current) {
        const u32 first_length = static_cast<u32>(std::strlen(first));
        const char* beyond = context->typed_count > first_length ? context->typed + first_length : "";
        second_choice = typing_spelling_choose(context, beyond, second);
    }
    w.put(kana_unit_spelling(second[0], second_choice));
}

u32 game_word(const u32* word) { return word ? *word : 0; }

} // namespace

void typing_prompt_reset(typing_prompt* prompt) {
    if (prompt) *prompt = typing_prompt_empty;
}

void typing_prompt_set_word(typing_prompt* prompt, const char* caption, const u16* reading) {
    if (!prompt || !caption || !reading) return;
    prompt->caption = caption;
    prompt->reading = reading;
    typing_prompt_build(prompt, nullptr);
}

void typing_prompt_build(typing_prompt* prompt, const typing_context* context) {
    if (!prompt) return;
    if (g_typing_input_mode == 'K') typing_prompt_build_kana(prompt, context);
    else typing_prompt_build_romaji(prompt, context);
}

void typing_prompt_build_romaji(typing_prompt* prompt, const typing_context* context) {
    const bool typing_this = context && context->prompt == prompt;
    const u16* reading = typing_this ? context->reading : prompt->reading;
    if (!reading) return;
    // The working copy was cut at 31 units when the word began; the prompt's own reading is cut here.
    const u32 limit = typing_this ? typing_reading_copy_size - 1 : typing_reading_max_units;
    text_writer w{ prompt->text, typing_text_capacity };
    u32 typed_length = 0;
    bool cursor_seen = false;
    for (u32 i = 0; i < limit && reading[i]; ++i) {
        const u16* position = reading + i;
        const bool current = typing_this && i == context->cursor;
        u16 choice = shown_pref(context, position);
        if (current) {
            choice = typing_spelling_choose(context, context->typed, position);
            typed_length = w.length + context->typed_count;
            cursor_seen = true;
        }
        write_unit(w, context, position, choice, current);
    }
    w.finish();
    prompt->text_length = static_cast<u8>(w.length);
    // A finished word (cursor on the end) has all of its text typed.
    prompt->typed_length = static_cast<u8>(!typing_this ? 0 : cursor_seen ? typed_length : w.length);
}

void typing_prompt_build_kana(typing_prompt* prompt, const typing_context* context) {
    if (!prompt->reading) return;
    text_writer w{ prompt->text, typing_text_capacity };
    char keys[4];
    for (u32 i = 0; i < typing_reading_max_units && prompt->reading[i]; ++i) {
        const u16 code = prompt->reading[i];
        char* end = keys;
        if (kana_unit_is_compound(code)) {
            end = kana_key_chars(kana_unit_part(code, 0), end);
            end = kana_key_chars(kana_unit_part(code, 1), end);
        } else {
            end = kana_key_chars_alt(code, end);
        }
        w.put(keys, static_cast<u32>(end - keys));
    }
    w.finish();
    prompt->text_length = static_cast<u8>(w.length);
    if (w.length == 1 && game_word(g_typing_game_words.game_mode) == 8 && g_typing_game_words.area &&
        *g_typing_game_words.area == 5) {
        prompt->text_length = 2;
    }
    prompt->typed_length = context ? context->kana_position : 0;
}

const char* typing_prompt_text(const typing_prompt* prompt) {
    if (g_typing_input_mode != 'K') return prompt->text;
    static char hiragana[kana_text_buffer_size];
    text_writer w{ hiragana, kana_text_buffer_size };
    for (u32 i = 0; prompt->reading && i < typing_reading_max_units && prompt->reading[i]; ++i) {
        const u16 code = prompt->reading[i];
        char glyphs[4];
        char* end = glyphs;
        if (kana_unit_is_compound(code)) {
            end = kana_glyph_to_sjis(kana_unit_part(code, 0), end);
            end = kana_glyph_to_sjis(kana_unit_part(code, 1), end);
        } else {
            end = kana_glyph_to_sjis(code, end);
        }
        w.put(glyphs, static_cast<u32>(end - glyphs));
    }
    w.finish();
    return hiragana;
}

u8 typing_kana_glyphs_done(const typing_prompt* prompt, const typing_context* context) {
    if (g_typing_input_mode != 'K' || !context || context->prompt != prompt) return 0;
    return context->kana_glyphs_done;
}
