// Key steps, typing contexts, spelling preferences and the per-character statistics.
#include "typing_matcher.h"

#include <cstring>

namespace {

const u16 empty_reading[1] = { 0 };

constexpr u16 code_na = 155;   // な: its first letter is the one that a held N may also start

bool has_word(const typing_context* context) {
    return context && context->prompt && context->prompt != &typing_prompt_empty;
}

const u16* current_unit(const typing_context* context) {
    return context->reading + context->cursor;
}

void typed_set(typing_context* context, const char* keys, u32 count) {
    std::memset(context->typed, 0, sizeof context->typed);
    std::memcpy(context->typed, keys, count);
    context->typed_count = static_cast<u8>(count);
}

void typed_reset(typing_context* context) {
    typed_set(context, "", 0);
}

void typed_drop_last(typing_context* context) {
    if (context->typed_count) context->typed[--context->typed_count] = 0;
}

bool fits(u8 result) {
    return (result & (typing_result_complete | typing_result_prefix)) != 0;
}

// Stores the choice as the unit's preference, and what it implies for its neighbours: the
// doubled unit after a small tsu, the first glyph of a split compound.
void store_choice(typing_context* context, const u16* position, u32 choice) {
    const u16 code = *position;
    typing_spelling_pref_set(context, code, static_cast<u16>(choice));
    if (kana_unit_is_sokuon(code)) {
        const u16 mapped = typing_sokuon_index(static_cast<u16>(choice));
        if (mapped >= 2 && position[1] != 0) typing_spelling_pref_set(context, position[1], mapped - 2);
    } else if (kana_unit_is_compound(code)) {
        const u8 own = kana_unit_spelling_count(code);
        if (choice >= own) typing_spelling_pref_set(context, kana_unit_part(code, 0), static_cast<u16>(choice - own));
    }
}

// Matches the typed keys against the current unit: the first complete choice wins; among
// prefixes the first is returned while a preference that still fits is kept.
u8 match_unit(typing_context* context) {
    const u16* position = current_unit(context);
    const u16 code = *position;
    if (code == 0 || context->typed_count == 0) return 0;
    const u16 pref = typing_spelling_pref_get(context, code);
    const u8 count = typing_unit_spelling_count(position);
    u8 first_prefix = 0;
    for (u8 i = 0; i < count; ++i) {
        const u8 r = typing_spelling_compare(position, context->typed, i);
        if (r == typing_result_miss) continue;
        if ((r & typing_result_prefix) && first_prefix && i != pref) continue;
        store_choice(context, position, i);
        if (r & typing_result_complete) return r;
        if (!first_prefix) first_prefix = r;
    }
    if (first_prefix) return first_prefix;

    // ん was completed by a single N, and this N makes it NN after all.
    if (context->cursor > 0 && context->typed[0] == 'N' && position[-1] == kana_code_syllabic_n &&
        typing_spelling_pref_get(context, kana_code_syllabic_n) == 1) {
        if (context->typed_count == 1) {
            --context->cursor;
            typing_spelling_pref_set(context, kana_code_syllabic_n, 0);
            return typing_result_complete;
        }
        // N, N before a unit that starts with N: the first N finishes ん, the second starts the
        // unit. Only a second N may be dropped so; any other key is a miss.
        if (context->typed_count == 2 && context->typed[1] == 'N' &&
            kana_unit_spelling(code, 0)[0] == kana_unit_spelling(code_na, 0)[0]) {
            typed_drop_last(context);
            typing_spelling_pref_set(context, kana_code_syllabic_n, 0);
            return typing_result_prefix;
        }
    }
    return typing_result_miss;
}

void advance_unit(typing_context* context, u32 choice) {
    u16* unit = context->reading + context->cursor;
    const u16 code = *unit;
    if (kana_unit_is_compound(code) && choice >= kana_unit_spelling_count(code)) {
        u32 end = context->cursor;
        while (context->reading[end]) ++end;
        // The copy holds at most 31 units, so a split always has room (see the header).
        if (end + 1 < typing_reading_copy_size) {
            std::memmove(unit + 2, unit + 1, (end - context->cursor) * sizeof(u16));
            unit[0] = kana_unit_part(code, 0);
            unit[1] = kana_unit_part(code, 1);
        }
    }
    ++context->cursor;
}

// The glyph the kana-mode typist is on: compounds count as their two glyphs. 0 past the end.
u16 kana_glyph_at(const typing_context* context, u32 glyph_index) {
    for (const u16* unit = context->reading; *unit; ++unit) {
        const u32 glyphs = kana_unit_is_compound(*unit) ? 2 : 1;
        if (glyph_index < glyphs) return glyphs == 2 ? kana_unit_part(*unit, glyph_index) : *unit;
        glyph_index -= glyphs;
    }
    return 0;
}

char key_upper7(char c) {
    const char k = static_cast<char>(c & 0x7F);
    return (k >= 'a' && k <= 'z') ? static_cast<char>(k - 'a' + 'A') : k;
}

} // namespace

typing_game_words g_typing_game_words = {};
u8 g_typing_input_mode = 'A';
u16 g_typing_key_stats[kana_unit_count];
typing_context g_typing_contexts[2];
const typing_prompt typing_prompt_empty = { "", empty_reading, {}, 0, 0 };

void typing_context_init(typing_context* context) {
    if (!context) return;
    *context = typing_context{};
    typing_clear_word(context);
    typing_miss_stats_reset();
}

void typing_begin_word(typing_context* context, const typing_prompt* prompt) {
    if (!context || !prompt) return;
    context->prompt = prompt;
    u32 n = 0;
    if (prompt->reading) {
        for (; n < typing_reading_max_units && prompt->reading[n]; ++n) context->reading[n] = prompt->reading[n];
    }
    std::memset(context->reading + n, 0, (typing_reading_copy_size - n) * sizeof(u16));
    context->cursor = 0;
}

void typing_clear_word(typing_context* context) {
    if (!context) return;
    context->prompt = &typing_prompt_empty;
    std::memset(context->reading, 0, sizeof context->reading);
    context->cursor = 0;
    typed_reset(context);
    context->kana_position = 0;
    context->kana_glyphs_done = 0;
}

u8 typing_set_input_mode(char mode) {
    g_typing_input_mode = mode == 'K' ? 'K' : 'A';
    return g_typing_input_mode;
}

u8 typing_input_key(typing_context* context, char key) {
    return g_typing_input_mode == 'K' ? typing_match_key_kana(context, key) : typing_match_key_romaji(context, key);
}

u8 typing_spelling_compare(const u16* position, const char* typed, u32 choice) {
    const u32 typed_count = static_cast<u32>(std::strlen(typed));
    if (*position == 0 || typed_count == 0) return 0;
    const char* text = typing_unit_spelling(position, choice);
    // strncmp stops at the end of the spelling, so more keys than letters is a mismatch.
    if (std::strlen(text) < typed_count || std::strncmp(text, typed, typed_count) != 0) return typing_result_miss;
    const u8 bits = text[typed_count] == 0 ? typing_result_complete : typing_result_prefix;
    return static_cast<u8>(bits | (choice & typing_result_choice_mask));
}

u16 typing_spelling_choose(const typing_context* context, const char* typed, const u16* position) {
    if (!context) return 0;
    const u8 count = typing_unit_spelling_count(position);
    u16 pref = typing_spelling_pref_get(context, *position);
    if (pref >= count) pref = 0;   // a damaged saved preference must not hide the unit
    if (!typed[0] || typing_spelling_compare(position, typed, pref) != typing_result_miss) return pref;
    for (u16 i = 0; i < count; ++i) {
        if (i != pref && typing_spelling_compare(position, typed, i) != typing_result_miss) return i;
    }
    return 0;
}

u8 typing_match_key_romaji(typing_context* context, char key) {
    if (!has_word(context)) return 0;
    const typing_prompt* prompt = context->prompt;
    const u8 expected = prompt->typed_length < typing_text_capacity ? static_cast<u8>(prompt->text[prompt->typed_length]) : 0;
    typing_miss_stats_add(expected, 1);   // every frame on a character counts, keyed or not
    if (key == 0) return 0;
    if (*current_unit(context) == 0) return typing_result_done;

    const u8 start = context->cursor;
    const u16* reading = context->reading;
    // A single N on ん that prefers NN is held as the start of NN, unless ん is last.
    const bool n_held = reading[start] == kana_code_syllabic_n && reading[start + 1] != 0 &&
                        typing_spelling_pref_get(context, kana_code_syllabic_n) == 0;
    if (context->typed_count + 1u >= typing_typed_capacity) {   // unreachable: no spelling is longer than three
        typing_miss_stats_add(expected, 20);
        return typing_result_miss;
    }
    context->typed[context->typed_count++] = key;
    u8 r = match_unit(context);

    if (n_held) {
        if (context->typed_count == 1 && (r & typing_result_complete)) {
            r = typing_result_prefix;
            typing_spelling_pref_set(context, kana_code_syllabic_n, 0);
        } else if (context->typed_count == 2 && r == typing_result_miss) {
            // N then a key that ん cannot take: that N was all of ん, the key starts the next unit.
            const char held[2] = { context->typed[0], context->typed[1] };
            context->cursor = static_cast<u8>(start + 1);
            typed_set(context, &held[1], 1);
            const u8 next = match_unit(context);
            if (fits(next)) {
                typing_spelling_pref_set(context, kana_code_syllabic_n, 1);
                r = next;
            } else {
                context->cursor = start;
                typed_set(context, held, 2);
            }
        }
    }

    // The second N of NN also starts a unit that begins with N (NNA for んな).
    if (r == typing_result_miss && context->cursor > 0 && context->typed_count == 1 &&
        reading[context->cursor - 1] == kana_code_syllabic_n &&
        typing_spelling_pref_get(context, kana_code_syllabic_n) == 0 &&
        kana_unit_spelling(reading[context->cursor], 0)[0] == 'N') {
        const char doubled[2] = { 'N', context->typed[0] };
        typed_set(context, doubled, 2);
        const u8 again = match_unit(context);
        if (fits(again)) {
            typing_spelling_pref_set(context, kana_code_syllabic_n, 1);
            r = again;
        } else {
            typed_set(context, &doubled[1], 1);
        }
    }

    // A full-width space may be passed over by typing the unit after it. A space typed on the
    // space completes the space itself, so only a miss looks ahead.
    if (r == typing_result_miss && reading[start] == kana_code_space) {
        const u16* next = reading + start + 1;
        const u8 count = typing_unit_spelling_count(next);
        for (u8 i = 0; i < count; ++i) {
            const u8 ahead = typing_spelling_compare(next, context->typed, i);
            if (fits(ahead)) {
                context->cursor = static_cast<u8>(start + 1);
                r = ahead;
                break;
            }
        }
    }

    if (r & typing_result_complete) {
        typed_reset(context);
        advance_unit(context, r & typing_result_choice_mask);
        return *current_unit(context) == 0 ? typing_result_done : r;
    }
    if (r == typing_result_miss) {
        typed_drop_last(context);
        typing_miss_stats_add(expected, 20);
        return typing_result_miss;
    }
    return r;
}

u8 typing_match_key_kana(typing_context* context, char key) {
    if (!has_word(context)) return 0;
    const u16 glyph = kana_glyph_at(context, context->kana_glyphs_done);
    if (glyph) typing_miss_stats_add(glyph, 1);
    if (key == 0) return 0;
    const char* text = context->prompt->text;
    u32 position = context->kana_position;
    if (position + 1 >= typing_text_capacity || text[position] == 0) return typing_result_done;

    u8 r = key_upper7(key) == key_upper7(text[position]) ? typing_result_complete : typing_result_miss;
    // A space in the key text may be passed over by typing the key after it.
    if (r == typing_result_miss && text[position] == ' ' && text[position + 1] != 0 &&
        key_upper7(key) == key_upper7(text[position + 1])) {
        ++context->kana_glyphs_done;
        ++position;
        r = typing_result_complete;
    }
    if (r == typing_result_miss) {
        if (glyph) typing_miss_stats_add(glyph, 20);
        return r;
    }
    const char after = position + 1 < typing_text_capacity ? text[position + 1] : 0;
    if (after != '@' && after != '[') ++context->kana_glyphs_done;   // a voiced glyph is done with its mark
    context->kana_position = static_cast<u8>(position + 1);
    return after == 0 ? typing_result_done : r;
}

u16 typing_spelling_pref_get(const typing_context* context, u16 code) {
    if (!context || code >= kana_unit_count) return 0;
    return context->spelling_prefs[code];
}

void typing_spelling_pref_set(typing_context* context, u16 code, u16 choice) {
    if (!context || code >= kana_unit_count) return;
    if (kana_unit_is_sokuon(code) && typing_sokuon_index(choice) >= 2) choice = 0;
    context->spelling_prefs[code] = choice;
}

void typing_spelling_prefs_reset(typing_context* context, bool kunrei) {
    if (!context || g_typing_input_mode != 'A') return;
    std::memset(context->spelling_prefs, 0, sizeof context->spelling_prefs);
    if (!kunrei) return;
    static const u16 kunrei_units[] = { 105, kana_code_syllabic_n, 190, 191, 192, 189, 201 };   // SYU N SI TI TU HU ZI
    for (const u16 code : kunrei_units) context->spelling_prefs[code] = 1;
}

void typing_spelling_prefs_load(u16* table, const typing_spelling_pair* pairs) {
    if (!table) return;
    if (!pairs) {
        std::memset(table, 0, kana_unit_count * sizeof(u16));
        return;
    }
    for (; pairs->code != 0; ++pairs) {
        if (pairs->code < kana_unit_count) table[pairs->code] = pairs->choice;
    }
}

void typing_spelling_prefs_copy(typing_context* context, const u16* table) {
    if (!context || !table) return;
    std::memcpy(context->spelling_prefs, table, sizeof context->spelling_prefs);
}

void typing_miss_stats_reset() {
    std::memset(g_typing_key_stats, 0, sizeof g_typing_key_stats);
}

void typing_miss_stats_add(u32 index, u32 amount) {
    if (index >= kana_unit_count) return;
    const u32 sum = g_typing_key_stats[index] + amount;
    g_typing_key_stats[index] = static_cast<u16>(sum > 0xFFFF ? 0xFFFF : sum);
}

const typing_weak_key* typing_top_weak_keys() {
    static typing_weak_key top[5];
    for (auto& entry : top) entry = {};
    const u16 first = g_typing_input_mode == 'K' ? kana_glyph_first : 0;
    for (u16 index = first; index < kana_unit_count; ++index) {
        const u16 count = g_typing_key_stats[index];
        for (u32 slot = 0; slot < 5; ++slot) {
            if (count <= top[slot].count) continue;   // strictly greater: the lower index keeps a tie
            for (u32 k = 4; k > slot; --k) top[k] = top[k - 1];
            top[slot] = { index, count };
            break;
        }
    }
    return top;
}

void typing_unit_first_keys(u16 code, u8* out) {
    out[0] = 0;
    if (code == 0 || code >= kana_unit_count) return;
    if (g_typing_input_mode == 'K') {
        const char key = static_cast<char>(kana_key_pair_table[code][0]);
        out[0] = 1;
        out[1] = static_cast<u8>((key >= 'a' && key <= 'z') ? key - 'a' + 'A' : key);
        return;
    }
    const u16 alone[2] = { code, 0 };
    const u8 count = typing_unit_spelling_count(alone);
    u8 n = 0;
    for (u8 i = 0; i < count && n + 1u < typing_first_keys_size; ++i) {
        const char first = typing_unit_spelling(alone, i)[0];
        if (first) out[1 + n++] = static_cast<u8>(first);
    }
    out[0] = n;
}

u8 typing_units_keys_disjoint(u16 a, u16 b) {
    if (a == 0 || b == 0) return 1;
    u8 keys_a[typing_first_keys_size];
    u8 keys_b[typing_first_keys_size];
    typing_unit_first_keys(a, keys_a);
    typing_unit_first_keys(b, keys_b);
    for (u8 i = 1; i <= keys_a[0]; ++i) {
        for (u8 j = 1; j <= keys_b[0]; ++j) {
            if (keys_a[i] == keys_b[j]) return 0;
        }
    }
    return 1;
}
