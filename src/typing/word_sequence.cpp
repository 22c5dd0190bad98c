// Word chains and shared words. Every copy into a block is bounded by the block's buffers: a
// chain ends before a word whose text or reading would not fit its combined caption.
#include "word_sequence.h"

#include <cstring>

#include "minigame_services.h"
#include "target_slots.h"
#include "text_font.h"
#include "typing_services.h"
#include "word_source.h"
#include "framework_services.h"
#include "wq_math.h"

namespace {

constexpr char question_mark[] = "\x81\x48";   // ？ ends a chain
constexpr s32 mark_model_large = 7976;
constexpr s32 mark_model_small = 7975;

// The count stops at `limit`, so a result equal to `limit` means that no terminator was met within
// it; target_sequence_choose relies on this to turn away a text that is too long.
u32 text_length(const char* text, u32 limit) {
    u32 n = 0;
    while (n < limit && text[n]) ++n;
    return n;
}

u32 reading_length(const u16* reading, u32 limit) {
    u32 n = 0;
    while (n < limit && reading[n]) ++n;
    return n;
}

void set_prompt(typing_prompt* prompt, const char* caption, const u16* reading) {
    typing_prompt_reset(prompt);
    typing_prompt_set_word(prompt, caption, reading);
}

typing_context* context_of(u32 player) { return player < 2 ? &g_typing_contexts[player] : nullptr; }

// The context is cleared before it begins on the target's prompt, so callers replace
// target->prompt first and attach afterwards. A player above 1 has no context and is passed over.
void attach(u32 player, word_target* target) {
    if (typing_context* c = context_of(player)) {
        typing_clear_word(c);
        typing_begin_word(c, &target->prompt);
    }
}

// The chain's end, once its countdown has run out.
void sequence_end(word_target* target, u32 player) {
    target->sequence->countdown = 0;
    typing_prompt_reset(&target->prompt);
    target_set_player_lock(-1, player);
    target_combo_count(player, target);
    if (typing_context* c = context_of(player)) typing_clear_word(c);
    const s32 entry = target_entry_of(target);
    target_slot_clear(entry);
    target->flags &= ~u32(target_flag_mistyped_p0 | target_flag_mistyped_p1);
    g_target_word_done = 1;
    // The finishing player was freed above whatever entry it was locked to; this pass also frees
    // the other player, but only from a lock on this entry.
    for (u32 p = 0; p < 2; ++p) {
        if (entry >= 0 && target_get_player_lock(p) == entry) target_set_player_lock(-1, p);
    }
}

// Prepares glyphs as for an ordinary word, but for another prompt, then widens the panel.
void prepare_glyphs_for(word_target* target, const typing_prompt& shown, s32 count) {
    // target_prepare_glyphs works on target->prompt, so the prompt to show takes its place during
    // the call and the one being typed is put back. The panel then grows by half of `count`,
    // rounded down: 5 words add 2.
    const typing_prompt kept = target->prompt;
    target->prompt = shown;
    target_prepare_glyphs(target);
    target->prompt = kept;
    target->panel_width += count / 2;
}

// `point` is the index of the next part's first unit. The range test comes first because r[point -
// 1] needs a point of at least 1, and the key claim comes last so that a point refused for its
// units never reaches it.
bool split_point_fits(word_target* target, const u16* r, s32 point, s32 lowest, s32 highest, u32 row) {
    if (point < lowest || point > highest) return false;
    const u16 before = r[point - 1];
    if (before == kana_code_sokuon || before == kana_code_space) return false;
    if (r[point] == kana_code_sokuon) return false;
    return target_first_key_claim_row(target, row, r[point]) != 0;
}

} // namespace

// ---------------------------------------------------------------------------------------
// Word chains.

s32 target_sequence_choose(word_target* target) {
    if (!target || !target->sequence) return -1;
    word_sequence_block& b = *target->sequence;
    target->word_value = 0;
    target->word_flags = 0;
    std::memset(&b, 0, sizeof b);
    // The start is a multiple of 16: 100 words give 100 / 16 = 6, a draw of 0 to 5 and a start of
    // at most 80. With fewer than 16 words the range is empty and the start is 0.
    b.start = word_random_index_b(0, word_count(0) / 16) * 16;

    u32 text_used = 0, reading_used = 0;
    for (u32 i = 0; i < word_sequence_max; ++i) {
        const word_entry* w = minigame_word_deck_next();
        if (!w || !w->text || std::strcmp(w->text, question_mark) == 0) break;
        // The two limits differ on purpose of the test below: an overlong text measures
        // word_copy_text_size and ends the chain, while an overlong reading is cut to
        // word_reading_size - 1 units.
        const u32 tl = text_length(w->text, word_copy_text_size);
        const u32 rl = reading_length(w->reading, word_reading_size - 1);
        // The combined caption and reading keep their terminators.
        if (text_used + tl >= word_copy_text_size || reading_used + rl >= word_copy_reading_size) break;
        std::memcpy(b.texts[i], w->text, tl);
        std::memcpy(b.readings[i], w->reading, rl * sizeof(u16));
        set_prompt(&b.prompts[i], b.texts[i], b.readings[i]);
        std::memcpy(b.combined_text + text_used, w->text, tl);
        std::memcpy(b.combined_reading + reading_used, w->reading, rl * sizeof(u16));
        text_used += tl;
        reading_used += rl;
        // The sum is taken in 32 bits and held at 65535, since word_value is a 16-bit field: 65500
        // + 100 is stored as 65535 and does not wrap to 64.
        const u32 value = u32(target->word_value) + w->value;
        target->word_value = value > 0xFFFF ? 0xFFFF : u16(value);
        ++b.count;
    }
    set_prompt(&b.combined_prompt, b.combined_text, b.combined_reading);

    s32 marked = -1;
    if (b.count > 0) {
        // The search for a word to mark starts at a random word and wraps round: with 5 words and
        // k = 3 it looks at 3, 4, 0, 1, 2 and stops at the first that qualifies. If none does, the
        // result stays -1.
        const s32 k = word_random_index_a(0, b.count);
        for (s32 n = 0; n < b.count; ++n) {
            const s32 j = (k + n) % b.count;
            // The cast matters where char is signed: lead bytes from 0x80 up would be negative
            // there and fail the comparison.
            if (static_cast<u8>(b.texts[j][0]) >= 0x88) {   // begins with a kanji
                b.marks[j] = 1;
                marked = j;
                break;
            }
        }
        target->prompt = b.prompts[0];
    } else {
        typing_prompt_reset(&target->prompt);
    }
    return marked;
}

void target_sequence_prepare_glyphs(word_target* target) {
    if (!target || !target->sequence) return;
    text_make_char_model(question_mark, mark_model_large, 2);
    text_make_char_model(question_mark, mark_model_small, 1);
    prepare_glyphs_for(target, target->sequence->combined_prompt, target->sequence->count);
}

u32 target_sequence_counting(const word_target* target) {
    return target && target->sequence && target->sequence->countdown > 0 ? 1 : 0;
}

u32 target_sequence_step(word_target* target, u32 player) {
    if (!target || !target->sequence || player > 1) return 0;
    word_sequence_block& b = *target->sequence;
    // While the countdown runs no keys are stepped and the result is 0. From 270, the 269th call
    // brings it to 1 and ends the chain in that same call.
    if (b.countdown > 0) {
        if (b.countdown > 1) --b.countdown;
        if (b.countdown == 1) sequence_end(target, player);
        return 0;
    }
    return target_type_step_keys(player, target);
}

void target_sequence_restart(word_target* target) {
    if (!target || !target->sequence || target->sequence->countdown > 0) return;
    word_sequence_block& b = *target->sequence;
    b.current = 0;
    if (b.count > 0) {
        target->prompt = b.prompts[0];
        typing_prompt_build(&target->prompt, nullptr);
    }
}

u8 target_sequence_word_done(word_target* target, u32 player, u8 result) {
    if (!target || !target->sequence || !(result & typing_result_done)) return result;
    word_sequence_block& b = *target->sequence;
    // With 3 words, finishing words 0 and 1 moves on and swaps the done bit for the complete bit;
    // finishing word 2 starts the countdown and leaves the result as it came, done bit included.
    if (b.current >= 0 && b.current < b.count - 1) {
        b.marks[b.current] = 0;
        ++b.current;
        target->prompt = b.prompts[b.current];
        attach(player, target);
        return u8((result & ~typing_result_done) | typing_result_complete);
    }
    b.countdown = word_sequence_countdown_start;
    b.current = 0;
    return result;
}

// ---------------------------------------------------------------------------------------
// Shared words.

void target_shared_split(word_target* target) {
    if (!target || !target->shared) return;
    shared_word_block& b = *target->shared;
    const char* caption = target->prompt.caption ? target->prompt.caption : "";
    const u16* reading = target->prompt.reading;
    const u32 tl = text_length(caption, word_copy_text_size - 1);
    const s32 n = reading ? s32(reading_length(reading, typing_reading_max_units)) : 0;
    std::memset(b.whole_caption, 0, sizeof b.whole_caption);
    std::memset(b.whole_reading, 0, sizeof b.whole_reading);
    std::memcpy(b.whole_caption, caption, tl);
    if (n > 0) std::memcpy(b.whole_reading, reading, u32(n) * sizeof(u16));
    set_prompt(&b.whole_prompt, b.whole_caption, b.whole_reading);
    const u16* r = b.whole_reading;

    // A full-width space is not typed; a small tsu is typed with the unit after it.
    s32 typeable = 0;
    // A small tsu joins its two neighbours into one typeable unit, hence the decrement: き, っ, て
    // count 1 - 1 + 1 = 1 and stay in one part, while か, き, っ, て count 2. At the start of the
    // reading there is nothing before it to join, so nothing is taken off.
    for (s32 i = 0; i < n; ++i) {
        if (r[i] == kana_code_space) continue;
        if (r[i] == kana_code_sokuon) {
            if (i > 0) --typeable;
            continue;
        }
        ++typeable;
    }
    const s32 parts = typeable >= 2 ? 2 : 1;
    b.count = parts;

    const s32 entry = target_entry_of(target);
    // Part p covers the units from starts[p] up to, but not including, starts[p + 1]; a word in
    // one part keeps the whole range 0 to n.
    s32 starts[shared_word_parts + 1] = { 0, n, n };
    for (s32 p = 0; p + 1 < parts; ++p) {
        const s32 remaining = n - starts[p];
        const s32 left = parts - p;
        // An odd length is rounded up or down at random, so neither part is favoured: 5 units give
        // a first part of 2 or 3.
        s32 length = remaining / left;
        if (remaining % left != 0 && word_random_index_a(0, 2) == 0) ++length;
        if (length < 1) length = 1;
        const s32 ideal = starts[p] + length;
        const s32 lowest = starts[p] + 1;
        // The upper bound leaves at least one unit for each part still to come.
        const s32 highest = n - (left - 1);
        const u32 row = b.players[p + 1] == 1 ? 1 : 0;
        s32 point = -1;
        if (split_point_fits(target, r, ideal, lowest, highest, row)) {
            point = ideal;
        } else {
            const s32 first_step = (static_cast<u32>(wqRand(0, 32767)) & 1) ? 1 : -1;
            // The search widens from the ideal point to both sides in turn. With n = 6, ideal = 3
            // and a first step of 1 it tries 4, 2, 5, 1 and ends when both sides are out of range.
            for (s32 d = 1; point < 0 && (ideal - d >= lowest || ideal + d <= highest); ++d) {
                if (split_point_fits(target, r, ideal + first_step * d, lowest, highest, row)) point = ideal + first_step * d;
                else if (split_point_fits(target, r, ideal - first_step * d, lowest, highest, row)) point = ideal - first_step * d;
            }
        }
        if (point < 0) {
            // No point was accepted, so the word is cut near the ideal regardless of the unit
            // rules, and the first unit of the next part is written to its player's row here.
            point = ideal < lowest ? lowest : ideal > highest ? highest : ideal;
            if (entry >= 0 && point < n) g_target_slot_first_unit[row][entry] = r[point];
        }
        starts[p + 1] = point;
    }
    starts[parts] = n;

    for (s32 p = 0; p < parts; ++p) {
        shared_word_block::part_copy& part = b.parts[p];
        std::memset(&part, 0, sizeof part);
        // Each part carries the whole caption but its own slice of the reading: starts of 0, 3, 5
        // give units 0 to 2 and 3 to 4. The cleared buffer supplies the terminators.
        std::memcpy(part.caption, b.whole_caption, tl);
        const s32 count = starts[p + 1] - starts[p];
        if (count > 0) std::memcpy(part.reading, r + starts[p], u32(count) * sizeof(u16));
        set_prompt(&b.part_prompts[p], part.caption, part.reading);
    }
    b.current = 0;
    target->prompt = b.part_prompts[0];
    // Only the first part's slot becomes active here; target_shared_advance activates the next one
    // when its turn comes.
    if (entry >= 0) g_target_slot_active[b.players[0] == 1 ? 1 : 0][entry] = 1;
}

void target_shared_prepare_glyphs(word_target* target) {
    if (!target || !target->shared) return;
    prepare_glyphs_for(target, target->shared->whole_prompt, target->shared->count);
}

u32 target_shared_turn(word_target* target) {
    if (!target || !target->shared) return 1;
    const shared_word_block& b = *target->shared;
    // An index outside the parts falls back to part 0, so the reads below stay inside the block.
    const s32 part = b.current >= 0 && b.current < b.count && b.current < s32(shared_word_parts) ? b.current : 0;
    const u32 row = b.players[part] == 1 ? 1 : 0;
    const s32 entry = target_entry_of(target);
    const u16 unit = b.parts[part].reading[0];
    const s32 last = g_target_last_lock[row];
    const s32 start = last >= 0 && last < s32(target_table_size) ? last + 1 : 0;
    // The scan begins just after the row's last locked entry and wraps, so that entry is looked at
    // last. The first active slot whose first unit conflicts with this part decides: 1 if it is
    // this target's own, 0 if another's. With no conflict the result is 1.
    for (s32 k = 0; k < s32(target_table_size); ++k) {
        const s32 e = (start + k) % s32(target_table_size);
        if (g_target_slot_active[row][e] && target_units_conflict(unit, g_target_slot_first_unit[row][e])) {
            return e == entry ? 1 : 0;
        }
    }
    return 1;
}

void target_shared_advance(word_target* target, u32 player) {
    if (!target || !target->shared || player > 1) return;
    shared_word_block& b = *target->shared;
    // The last part has no successor, so the call then changes nothing: lock, slot and prompt stay
    // as they are.
    if (b.current < 0 || b.current + 1 >= b.count || b.current + 1 >= s32(shared_word_parts)) return;
    target_set_player_lock(-1, player);
    const s32 entry = target_entry_of(target);
    if (entry >= 0) {
        // The finished part's slot is emptied in the finishing player's row before the next part
        // is opened, so target_shared_turn no longer meets it there.
        g_target_slot_first_unit[player][entry] = 0;
        g_target_slot_active[player][entry] = 0;
    }
    ++b.current;
    target->prompt = b.part_prompts[b.current];
    attach(player, target);
    if (entry >= 0) g_target_slot_active[b.players[b.current] == 1 ? 1 : 0][entry] = 1;
}
