// Word sources and word choice. Random numbers come from the mathematics library's one shared
// generator, so that the scenes that play themselves repeat exactly from their seed.
#include "word_source.h"

#include <cstring>

#include "ending_names.h"
#include "float_to_int.h"
#include "game_state.h"
#include "minigame_services.h"
#include "minigame_word_lists.h"
#include "stage_services.h"
#include "target_slots.h"
#include "typing_services.h"
#include "word_sequence.h"
#include "word_target.h"
#include "wq_math.h"

// clang-format off
const word_entry word_one_key_records[word_one_key_count] = {
    { 4, 0, "\x82\x65", { 219 } },    // Ｆ
    { 4, 0, "\x82\x69", { 223 } },    // Ｊ
    { 9, 0, "\x82\x50", { 205 } },    // １
    { 10, 0, "\x82\x51", { 206 } },   // ２
    { 10, 0, "\x82\x52", { 207 } },   // ３
    { 11, 0, "\x82\x53", { 208 } },   // ４
    { 12, 0, "\x82\x54", { 209 } },   // ５
    { 12, 0, "\x82\x55", { 210 } },   // ６
    { 11, 0, "\x82\x56", { 211 } },   // ７
    { 11, 0, "\x82\x57", { 212 } },   // ８
    { 10, 0, "\x82\x58", { 213 } },   // ９
    { 10, 0, "\x82\x4f", { 204 } },   // ０
    { 0, 0, "\x81\x75", { 288 } },    // 「
    { 0, 0, "\x81\x76", { 289 } },    // 」
    { 0, 0, "\x81\x8f", { 276 } },    // ￥
    { 12, 0, "\x81\x48", { 286 } },   // ？
    { 12, 0, "\x81\x49", { 266 } },   // ！
    { 14, 0, "\x81\x93", { 270 } },   // ％
    { 10, 0, "\x81\x42", { 278 } },   // 。
    { 10, 0, "\x81\x41", { 279 } },   // 、
    { 8, 0, "\x82\x9f", { 193 } },    // ぁ
    { 10, 0, "\x82\xa1", { 195 } },   // ぃ
    { 9, 0, "\x82\xa3", { 197 } },    // ぅ
    { 10, 0, "\x82\xa5", { 194 } },   // ぇ
    { 9, 0, "\x82\xa7", { 196 } },    // ぉ
    { 10, 0, "\x82\xe1", { 198 } },   // ゃ
    { 13, 0, "\x82\xe3", { 200 } },   // ゅ
    { 10, 0, "\x82\xe5", { 199 } },   // ょ
};
// clang-format on

s32 g_word_category = 0;
s32 g_word_index = 0;
s32 g_word_source_kind = 1;
// While this is nonzero, target_choose_word keeps g_word_source_kind and does not let an actor's
// hp or word_class replace it.
u8 g_word_source_fixed = 0;
// Both bounds are on the scale of a value already multiplied by g_word_value_factor, where 100 has
// become 10.
s32 g_word_value_max = 200;
s32 g_word_value_min = 0;
// The next index of the boss word sequence; words skipped because their first key is taken use up
// a position too.
s32 g_word_sequence_pos = 0;
f32 g_word_value_factor = 0.1f;
s32 g_word_chapter = 0;
u32 g_shared_word_mode = 0;
// Two separate histories, so that draws through one ring do not count as recent in the other. All
// callers of one ring share its history, whatever range they draw from.
word_random_ring g_word_recent_a = {};
word_random_ring g_word_recent_b = {};
// lists[1] holds letters of which a word needs at least one, lists[2] letters it must not contain.
word_key_filter g_word_key_filter = {};

namespace {

// Level adjustments of value classes by typing level 0..15.
const s8 level_add_low[16] = { -10, -5, -5, -5, 0, 0, 0, 0, 5, 5, 10, 10, 15, 15, 20, 20 };
const s8 level_add_mid[16] = { -10, -10, -5, -5, 0, 0, 0, 5, 5, 10, 10, 15, 15, 20, 20, 25 };
const f32 level_factor[16] = { -0.4f, -0.3f, -0.2f, -0.15f, -0.1f, -0.05f, 0.0f, 0.05f,
                               0.1f, 0.1f, 0.15f, 0.15f, 0.2f, 0.2f, 0.25f, 0.3f };

// The weight of the level's factor falls as the value grows.
f32 level_factor_weight(f32 v) {
    if (v <= 45) return 1.5f;
    if (v <= 65) return 1.4f;
    if (v <= 85) return 1.3f;
    if (v <= 120) return 1.2f;
    if (v <= 150) return 1.0f;
    if (v <= 180) return 0.9f;
    if (v <= 210) return 0.8f;
    if (v <= 240) return 0.7f;
    return 0.6f;
}

// A draw of the shared generator reduced to 0..n-1, as the game's callers reduce (0, 32767).
s32 random_below(s32 n) {
    // An empty range returns before the draw, so it does not advance the shared generator and the
    // replay order stays the same.
    if (n <= 0) return 0;
    return static_cast<s32>((static_cast<u32>(wqRand(0, 32767)) & 0xFFFF) % static_cast<u32>(n));
}

bool ring_holds(const word_random_ring& ring, s32 v) {
    for (s32 e : ring.entries) {
        if (e == v) return true;
    }
    return false;
}

// Draws from lo up to, but not including, hi. A value still in the ring is drawn again, at most
// word_recent_size times; after that the last draw is accepted even as a repeat, so a range
// smaller than the ring cannot loop forever.
s32 random_index(word_random_ring& ring, s32 lo, s32 hi) {
    if (hi <= lo) return lo;   // an empty range has no index to draw
    s32 v = lo;
    for (u32 draw = 0; draw < word_recent_size; ++draw) {
        v = random_below(hi - lo) + lo;
        if (!ring_holds(ring, v)) break;
    }
    // The accepted value overwrites the oldest entry, as the position moves on by one and wraps at
    // the end of the ring.
    ring.position = (ring.position + 1) % s32(word_recent_size);
    if (ring.position < 0) ring.position = 0;
    ring.entries[ring.position] = v;
    return v;
}

bool kana_mode() { return g_typing_input_mode == 'K'; }

// On these areas kana typing also keeps kind 0, which target_choose_word elsewhere turns into kind
// 1.
bool training_stage_romaji_rules() {
    return g_stage == 7 && (g_area == 1 || g_area == 7 || g_area == 23);
}

bool one_key_training_stage() {
    return training_stage_romaji_rules() || (g_stage == 10 && g_area == 7) || (g_stage == 16 && g_area == 25);
}

// Only the first unit of the reading is claimed; a null word counts as refused, so callers can
// pass a failed lookup straight in.
u32 claim(word_target* target, const word_entry* w) {
    return w ? target_first_key_claim(target, w->reading[0]) : 0;
}

const word_entry* one_key(s32 record) {
    return record >= 0 && record < s32(word_one_key_count) ? &word_one_key_records[record] : nullptr;
}

// A one-key word for a kind-0 target, or null to go on with the other rules.
const word_entry* pick_one_key() {
    if (one_key_training_stage()) {
        if (!kana_mode()) {
            // Of 62 outcomes, 26 leave the choice to the other rules, 18 give the digits 1 to 9
            // (records 2 to 10), 6 give records 11 to 13 (０, 「, 」) and 12 give records 14 to 17
            // (￥, ？, ！, ％).
            const s32 r = random_below(62);
            if (r < 26) return nullptr;
            if (r < 44) return one_key(2 + word_random_index_a(0, 9));
            if (r < 50) return one_key(11 + word_random_index_a(0, 3));
            return one_key(11 + word_random_index_a(3, 7));
        }
        // The 48 outcomes cover records 2 to 27 without a gap: two each for 2 to 13, three each
        // for 14 to 17, two each for 18 and 19, and one each for the small kana 20 to 27. For
        // example r = 30 gives 14 + 6 / 3 = 16, ！.
        const s32 r = random_below(48);
        if (r < 18) return one_key(2 + r / 2);
        if (r < 24) return one_key(11 + (r - 18) / 2);
        if (r < 36) return one_key(14 + (r - 24) / 3);
        if (r < 40) return one_key(18 + (r - 36) / 2);
        return one_key(r - 20);
    }
    // Elsewhere half of the calls give up at once. Below level 7 the rest give Ｆ or Ｊ by the
    // parity of the frame count, levels 7 to 13 give none, and from level 14 one in four of the
    // rest is a digit.
    if (random_below(2) != 0) return nullptr;
    if (g_typing_level < 7) return one_key(g_frame_count & 1);
    if (g_typing_level >= 14 && random_below(4) == 0) return one_key(2 + random_below(9));
    return nullptr;
}

void set_target_word(word_target* target, const word_entry* w) {
    typing_prompt_reset(&target->prompt);
    typing_prompt_set_word(&target->prompt, w->text, w->reading);
    target->word_value = w->value;
    target->word_flags = kana_mode() ? u16(w->flags & ~word_flag_no_caption_glyphs) : w->flags;
    target->frames[0] = 0;
    target->frames[1] = 0;
}

// Whether another target of the table shows the word now: a word no first key can be claimed
// for may still be taken, but not onto a second enemy.
bool shown_elsewhere(const word_target* target, const word_entry* w) {
    for (actor* a : g_target_table) {
        const word_target* t = target_of_actor(a);
        // The pointers are compared, not the letters: two entries with equal text at different
        // addresses count as different words.
        if (t && t != target && t->prompt.caption == w->text) return true;
    }
    return false;
}

// Only slots whose table entry has no actor are cleared; targets still standing keep their claims.
void free_slots_clear() {
    for (s32 e = 0; e < s32(target_table_size); ++e) {
        if (!g_target_table[e]) target_slot_clear(e);
    }
}

} // namespace

// ---------------------------------------------------------------------------------------
// Word lists.

// The mini games that go by entry index read their own lists on their stage.
s32 word_count(s32) {
    // A count of 0 from the mini game lists falls through to the deck size, also on stage 16. The
    // kind is ignored.
    if (const s32 n = g_stage == 16 ? minigame_word_list_count(g_word_category) : 0) return n;
    return minigame_word_deck_size();
}

// The ending's kinds read its staff names in order; every other kind deals from the deck.
const word_entry* word_get(s32 kind, s32 index) {
    // The deck ignores `index` and moves on with each call, so asking twice for the same index can
    // give two different words. Keep the returned pointer instead of fetching the word again.
    if (const word_entry* name = ending_name_get(kind, index)) return name;
    if (g_stage == 16 && minigame_word_list_count(g_word_category)) return minigame_word_list_get(g_word_category, index);
    return minigame_word_deck_next();
}

// The size is 0 for every category, so a draw over it is an empty range: word_random_index_a
// returns its lower bound without using the generator or the ring.
s32 word_category_size(s32) { return 0; }

const word_entry* word_lookup(s32, s32) { return nullptr; }

s32 word_random_index_a(s32 lo, s32 hi) { return random_index(g_word_recent_a, lo, hi); }

s32 word_random_index_b(s32 lo, s32 hi) { return random_index(g_word_recent_b, lo, hi); }

void word_random_rings_reset() {
    g_word_recent_a = {};
    g_word_recent_b = {};
}

// ---------------------------------------------------------------------------------------
// Value classes.

void word_set_value_range(s32 max, s32 min) {
    // Arguments are ten times the stored bounds, maximum first, and the division drops the
    // remainder: (2000, 305) stores 200 and 30.
    g_word_value_max = max / 10;
    g_word_value_min = min / 10;
}

// The value is scaled, shifted by typing level, held to the range and rounded to a class of 0 to
// 19. With the default factor and range, romaji typing and no event, 100 becomes 10: at level 6
// nothing is added and the class is 1, at level 15 it becomes 30 and class 3, at level 0 it falls
// to 0 and class 0.
s32 word_value_class(s32 value, u32 as_is) {
    f32 v = static_cast<f32>(value) * g_word_value_factor;
    if (kana_mode()) v = v * 1.2f;
    if (!as_is) {
        // An event centres the range on the value before the level changes it, so the level can
        // move it by at most about 20 either way: 50 gives bounds of 70 and 30. The new range
        // stays set after the call.
        if (g_event_value) word_set_value_range(float_to_int((v + 20) * 10), float_to_int((v - 20) * 10));
        s32 level = stage_level_current();
        // The level indexes tables of 16 entries, so it is held to 0 to 15.
        level = level < 0 ? 0 : level > 15 ? 15 : level;
        if (v <= 15) v += level_add_low[level];
        else if (v <= 30) v += level_add_mid[level];
        else v += v * level_factor[level] * level_factor_weight(v);
    }
    if (v > static_cast<f32>(g_word_value_max)) v = static_cast<f32>(g_word_value_max);
    if (v < static_cast<f32>(g_word_value_min)) v = static_cast<f32>(g_word_value_min);
    if (!(v >= 3)) return 0;   // also a value that is not a number
    // Adding 5 rounds to the nearest ten: values from 5 up to 15 give class 1, from 15 up to 25
    // class 2, and from 185 on class 19.
    const f32 c = (v + 5) / 10;
    return c >= 19 ? 19 : static_cast<s32>(c);
}

// ---------------------------------------------------------------------------------------
// Key filter.

void word_filter_add_keys(u32 slot, const char* letters) {
    // Slot 0 empties the lists and switches the filter off; slots 1 and 2 append to their list and
    // switch it on.
    word_key_filter& f = g_word_key_filter;
    if (slot == 0) {
        std::memset(f.lists, 0, sizeof f.lists);
        f.on = 0;
        return;
    }
    if (slot > 2 || !letters) return;
    const size_t count = std::strlen(letters);
    const size_t held = std::strlen(f.lists[slot]);
    // Letters are appended whole or not at all, with room kept for the terminator that count + 1
    // copies along.
    if (count < word_filter_list_size - 1 && held + count <= word_filter_list_size - 1) {
        std::memcpy(f.lists[slot] + held, letters, count + 1);
    }
    // The walk starts at a random position that may lie far beyond the list; target_choose_word
    // reduces it once it knows the list's length.
    f.walk_position = static_cast<s32>(static_cast<u32>(wqRand(0, 32767)) & 0xFFFF);
    f.walk_step = random_below(2) + 1;
    f.on = 1;
}

u32 word_passes_key_filter(const word_entry* word) {
    if (!word || !word->text) return 0;
    // The test runs on the romaji of the word in kana typing too. With "k" wanted and "s" barred,
    // "kami" passes, "kasa" fails on its s, and "momo" fails for want of a k.
    typing_prompt p = typing_prompt_empty;
    p.caption = word->text;
    p.reading = word->reading;
    typing_prompt_build_romaji(&p, nullptr);
    if (p.text_length == 0) return 0;
    const char* must = g_word_key_filter.lists[1];
    const char* never = g_word_key_filter.lists[2];
    // An empty list of wanted letters counts as already met. The loop still runs to the end after
    // a wanted letter, since a barred one may follow.
    bool has_wanted = must[0] == 0;
    for (u32 i = 0; i < p.text_length; ++i) {
        const char c = p.text[i];
        if (std::strchr(never, c)) return 0;
        if (!has_wanted && std::strchr(must, c)) has_wanted = true;
    }
    return has_wanted ? 1 : 0;
}

// ---------------------------------------------------------------------------------------
// Sources.

void word_source_choose(s32 category, s32 index) {
    // Outside an event, stage and mode flags may first replace the category and index. Then -2 as
    // index picks within the category, -1 uses the default value 100, and other indexes are values
    // to be turned into a class.
    if (!g_event_value) {
        if (g_stage == 9 && g_area == 5) {
            g_event_value = 1;
            return;
        }
        // Category 0 is what the two flag rules below act on, so forcing it here lets them apply
        // to whatever category was asked for.
        if (g_game_mode == 8 && g_area == 3 && (g_stage_mode_flags & 0xC)) category = 0;
        if ((g_stage_mode_flags & 0x8) && category == 0) {
            category = 4;
            index = -2;
        }
        if ((g_stage_mode_flags & 0x4) && category == 0) {
            // Flag 0x100 marks a sequence already under way: a further call leaves source and
            // position alone, so the sequence does not start over.
            if (g_stage_mode_flags & 0x100) return;
            category = g_game_mode == 8 ? 6 + random_below(2) : g_stage <= 2 ? 6 : 7;
            index = -2;
            g_stage_mode_flags |= 0x100;
            g_word_sequence_pos = 0;
        }
    }
    // The pair is stored after the replacements above, so word_source_refresh repeats the source
    // in use and not the one first asked for.
    g_word_category = category;
    g_word_index = index;
    target_release_all_words();

    if (index == -2) {
        if (category == 11) {
            static const s32 chapter_kinds[12] = { 0, 1, 2, 0, 0, 1, 2, 1, 0, 1, 2, 2 };
            // The double remainder brings a negative chapter into range as well: -1 gives 11.
            const s32 chapter = ((g_word_chapter % 12) + 12) % 12;
            bool looked_up = false;
            if (random_below(100) < 25) {
                const s32 size13 = word_category_size(13);
                // Chapters 7, 3 and 4 have the last three entries of list 13 to themselves, taken
                // in a quarter of the calls; the ordinary draw below leaves these three out by its
                // shorter size.
                const s32 at = chapter == 7 ? size13 : chapter == 3 ? size13 - 1 : chapter == 4 ? size13 - 2 : -1;
                if (at != -1) {
                    word_lookup(13, at);
                    looked_up = true;
                }
            }
            if (!looked_up) {
                const s32 list = 11 + chapter_kinds[chapter];
                const s32 size = word_category_size(list) - (list == 13 ? 3 : 0);
                word_lookup(list, 1 + word_random_index_a(0, size));
            }
        } else if (category == 9 || category == 10) {
            // These categories go by typing mode, entry 2 for kana and 1 otherwise, and the fixed
            // flag keeps actors from changing the kind.
            g_word_source_fixed = 1;
            word_lookup(category, kana_mode() ? 2 : 1);
        } else {
            word_lookup(category, 1 + word_random_index_a(0, word_category_size(category)));
        }
        g_word_source_kind = 2;
        if (category == 1) g_word_source_fixed = 1;
        return;
    }

    s32 value_class;
    if (index == -1) {
        value_class = word_value_class(100, 0);
    } else if (category == -1) {
        // Category -1 means category 0 with the value used as given, without the level adjustment.
        g_word_category = 0;
        value_class = word_value_class(index, 1);
    } else {
        value_class = word_value_class(index, 0);
    }
    // Class 0 selects kind 1 and looks nothing up; each higher class selects kind 2.
    g_word_source_kind = value_class == 0 ? 1 : 2;
    g_word_source_fixed = 0;
    if (value_class != 0) word_lookup(g_word_category, value_class);
}

// Sets the source directly, past the stage rules and the value classes of word_source_choose.
void word_source_set(s32 category, s32 index) {
    g_word_category = category;
    g_word_index = index;
    target_release_all_words();
    g_word_source_kind = 2;
    g_word_source_fixed = 0;
    word_lookup(category, index);
}

void word_source_refresh() {
    // The release is repeated here because word_source_choose can return before its own release,
    // and a refresh has to drop the words on show in that case too.
    target_release_all_words();
    word_source_choose(g_word_category, g_word_index);
}

void word_source_refresh_stage() {
    if (g_stage == 5 && g_area == 2) return;
    if (g_event_value && (g_stage == 2 || g_stage == 3 || g_stage == 5)) return;
    word_source_refresh();
}

void word_source_mode_for_stage() {
    // With both bits set, target_choose_word can hand out words in order, and word_source_choose
    // returns early for category 0 outside an event unless flag 0x8 redirects it, which keeps the
    // kind chosen below.
    g_stage_mode_flags |= 0x104;
    g_word_sequence_pos = 0;
    g_word_source_fixed = 1;
    switch (g_game_mode) {
    case 1: g_word_source_kind = 4; break;
    case 4: g_word_source_kind = g_course == 10 ? 3 : g_course == 11 ? 4 : g_course == 13 ? 6 : 5; break;
    case 7: g_word_source_kind = 5; break;
    case 11: g_word_source_kind = 6; break;
    default: g_word_source_kind = 3; break;
    }
}

// ---------------------------------------------------------------------------------------
// Per target.

void target_choose_word(word_target* target) {
    // Sources are tried in a fixed order, and each runs only while `word` is still null: mini game
    // lists, the boss sequence, one-key words, the key filter, random draws, a scan of the list,
    // and last a word without a claim. Stage 16 may still exchange the result before it is set.
    if (!target) return;
    if (target->sequence) {
        target_sequence_choose(target);
        return;
    }
    actor* a = target_actor(target);

    if (g_shared_word_mode) {
        target->shared = &target->shared_storage;
        target->shared->current = 0;   // claims below are for the first part's player
        s32* players = target->shared->players;
        players[0] = 0;
        players[1] = 1;
        // Swapping places keeps one 0 and one 1 in the array whatever is drawn, so the two parts
        // go to different players.
        for (u32 swap = 0; swap < 2; ++swap) {
            const s32 i = word_random_index_a(0, 2);
            const s32 j = word_random_index_a(0, 2);
            const s32 t = players[i];
            players[i] = players[j];
            players[j] = t;
        }
    } else {
        target->shared = nullptr;
    }

    s32 kind = g_word_source_kind;
    if (!g_word_source_fixed && a && a->word_class) {
        // The bits are written to the actor itself, so they still count at its next word. 1 hp
        // adds 0x10, which is tested first and gives kind 0; 2 hp adds 0x20 and gives kind 1
        // unless 0x10 is set as well.
        if (a->hp == 1) a->word_class |= 0x14;
        else if (a->hp == 2) a->word_class |= 0x24;
        if (a->word_class & 0x10) kind = 0;
        else if (a->word_class & 0x20) kind = 1;
        else if (a->word_class & (0xC0 | 0x100)) kind = 7;
    }
    if (kana_mode() && kind == 0 && !training_stage_romaji_rules()) kind = 1;

    const u32 word_class = a ? a->word_class : 0;
    const s32 count = word_count(kind);
    s32 lo = 0, hi = count;
    // The upper bounds are exclusive and the first matching bit decides: range a is 0 to 28, b is
    // 28 to 44 and c starts at 44, so neighbours share one index.
    if (word_class & word_class_range_a) { lo = 0; hi = 29; }
    else if (word_class & word_class_range_b) { lo = 28; hi = 45; }
    else if (word_class & word_class_range_c) { lo = 44; hi = count; }
    else if (word_class & word_class_range_d) { lo = 1; hi = 9; }
    else if (word_class & word_class_no_assists) { lo = 9; hi = count; }
    else if (word_class & word_class_minigame17) { lo = 0; hi = minigame17_word_count(); }

    const word_entry* word = nullptr;
    s32 index = -1;

    if (g_word_category == 17 || g_word_category == 19) {
        kind = 1;
        hi = word_count(1);
    } else if ((g_word_category >= 27 && g_word_category <= 31) || g_word_category == 33) {
        // The word follows from the target's place in the table and is taken without claiming its
        // first key.
        index = minigame17_word_index(target_entry_of(target));
        word = word_get(2, index);
        target->flags |= target_flag_minigame;
    } else if (const s32 phrases = g_stage == 16 ? minigame15_phrase_count() : 0) {
        // The phrase quiz: the enemy carries a phrase, preferably one whose marked word no other
        // word on show starts with the same key.
        const s32 start = random_below(phrases);
        // The search starts at a random phrase and wraps round, so each phrase is tried once; if
        // no first key can be claimed, the starting phrase is taken all the same.
        for (s32 k = 0; k < phrases && !word; ++k) {
            const s32 p = (start + k) % phrases;
            const word_entry* w = minigame15_phrase_word(p);
            if (w && claim(target, w)) word = w, index = p;
        }
        if (!word && (word = minigame15_phrase_word(start))) index = start;
        if (word) minigame15_phrase_show(index);
        target->flags |= target_flag_minigame;
    }

    // The boss word sequence hands out the list's words in order.
    if (!word && (g_stage_mode_flags & 0x104) == 0x104 && (kind == 2 || (word_class & word_class_panel_flag))) {
        const word_entry* w = word_get(kind, g_word_sequence_pos);
        if (g_stage == 3 && g_area == 1) {
            // Bounded by the deck: a deck whose every word clashes would otherwise never end.
            const s32 limit = count > 0 ? count : 1;
            // A clashing word is passed over for good, as the position moves on with it. A word
            // value of 0 marks the end of the list and stops the loop.
            for (s32 n = 0; n < limit && w && w->value != 0 && !claim(target, w); ++n) {
                ++g_word_sequence_pos;
                w = word_get(kind, g_word_sequence_pos);
            }
        } else if (g_stage == 4 && g_area == 0 && g_word_sequence_pos == 7) {
            claim(target, w);
        }
        if (!w || w->value == 0) {
            // At the end of the list the sequence switches itself off and `word` stays null, so
            // the rules below supply this target's word.
            g_stage_mode_flags &= ~0x104u;
            g_word_sequence_pos = 0;
            free_slots_clear();
        } else {
            word = w;
            index = g_word_sequence_pos++;
            }
    }

    if (!word && kind == 0) {
        const word_entry* w = pick_one_key();
        if (w && claim(target, w)) {
            word = w;
            index = static_cast<s32>(w - word_one_key_records);
        }
    }

    word_key_filter& filter = g_word_key_filter;
    if (!word && filter.on && hi > 0) {
        // The walk visits at most hi positions. Past the end it wraps to a position just after the
        // start and draws a new step: with hi = 20, position 19 and step 2 give 21, which becomes
        // 21 % 20 + 1 = 2.
        if (filter.walk_position > hi) filter.walk_position %= hi;
        for (s32 n = 0; n < hi; ++n) {
            filter.walk_position += filter.walk_step;
            if (filter.walk_position >= hi) {
                filter.walk_position = filter.walk_position % hi + 1;
                filter.walk_step = random_below(2) + 1;
            }
            const word_entry* w = word_get(kind, filter.walk_position);
            // The filter comes before the claim, so no key is claimed for a word that the filter
            // turns down.
            if (w && word_passes_key_filter(w) && claim(target, w)) {
                word = w;
                index = filter.walk_position;
                break;
            }
        }
    }

    const word_entry* last_tried = nullptr;
    s32 last_index = -1;
    const word_entry* last_unshown = nullptr;   // the last tried word that no other target shows
    s32 last_unshown_index = -1;
    const auto get = [&](s32 i) {
        return (word_class & word_class_minigame17) ? minigame17_word_record(i) : word_get(kind, i);
    };
    // Each word tried is remembered even when its claim fails, so that the last resort below has
    // something to fall back on.
    const auto tried = [&](const word_entry* w, s32 i) {
        last_tried = w;
        last_index = i;
        if (claim(target, w)) {
            word = w;
            index = i;
        } else if (!shown_elsewhere(target, w)) {
            last_unshown = w;
            last_unshown_index = i;
        }
    };
    for (u32 attempt = 0; !word && attempt < 16; ++attempt) {
        s32 i;
        if (g_word_category == 17) {
            // The range is shortened by the multiples of 80 and the draw then stretched over them:
            // with hi = 160 the draw is 0 to 157, where 78 gives 79, 79 gives 81 and 157 gives
            // 159.
            const s32 drawn = word_random_index_b(lo, hi - hi / 80);
            i = drawn + drawn / 79 + 1;   // never a multiple of 80
        } else {
            i = word_random_index_b(lo, hi);
        }
        if (const word_entry* w = get(i)) tried(w, i);
    }
    // After 16 failed draws the list is searched from the top down to 0, and so below `lo` as
    // well: a free first key counts for more here than the class's range.
    for (s32 i = hi - 1; !word && i >= 0; --i) {
        if (g_word_category == 17 && i % 80 == 0) continue;
        if (const word_entry* w = get(i)) tried(w, i);
    }
    if (!word && last_unshown) {
        // Nothing could be claimed: the last word tried that is not on another enemy already,
        word = last_unshown;
        index = last_unshown_index;
    } else if (!word) {
        // else the last word tried, or with none tried the deck's next.
        word = last_tried ? last_tried : word_get(kind, 0);
        index = last_tried ? last_index : 0;
    }

    if (g_stage == 16) {
        if (g_area == 9) {
            // A slot keeps its entry for the round: a zombie that takes the slot later carries
            // the same word, and a new slot keeps the entry it was given.
            const s32 owner = g_word_category == 0 || g_word_category == 1 ? -1 : minigame_target_owner_of(a);
            if (owner != -1) {
                if (const word_entry* w = word_get(kind, owner)) {
                    word = w;
                    index = owner;
                }
                target->flags |= target_flag_minigame;
            }
            minigame_target_owner_set(a, index);
        } else if (g_area == 13) {
            // A word already taken in this category is exchanged for the highest entry in range
            // that is both available and claimable; if there is none, the first choice stands.
            if (g_word_category == 19 && !minigame13_target_available(index, a)) {
                for (s32 i = hi - 1; i >= lo; --i) {
                    const word_entry* w = word_get(kind, i);
                    if (w && minigame13_target_available(i, a) && claim(target, w)) {
                        word = w;
                        index = i;
                        break;
                    }
                }
            }
            // The theme duel tells its words apart by entry, whichever category dealt them.
            minigame_target_owner_set(a, index);
            target->flags |= target_flag_minigame;
        } else if (g_area == 7) {
            minigame7_count_word(index);
            target_slots_for_each(minigame7_prepare_target_hook, target);
            minigame_target_owner_set(a, index);
        }
    }

    // The word has to be set before the split, which reads the caption and reading from
    // target->prompt.
    set_target_word(target, word);
    const s32 entry = target_entry_of(target);
    const u32 row = target->shared && target->shared->players[0] == 1 ? 1 : 0;
    // The unit is written again from the final word, since that word may have been taken without a
    // claim or exchanged after one.
    if (entry >= 0) g_target_slot_first_unit[row][entry] = word->reading[0];
    // The split activates the slot in the first part's row itself; an ordinary word uses row 0.
    if (target->shared) target_shared_split(target);
    else if (entry >= 0) g_target_slot_active[0][entry] = 1;
}

void target_set_word_for_key(u8 key, word_target* target) {
    if (!target) return;
    const word_entry* w = nullptr;
    // This path sets the word without claiming its first key or touching the slot tables.
    if (kana_mode()) {
        w = word_get(1, key);
    } else if (key >= 'A' && key <= 'Z') {
        w = word_get(0, key - 'A');
    } else if (key >= '1' && key <= '9') {
        // The digits follow the record order, 1 to 9 at records 2 to 10 and 0 after them at 11.
        w = one_key(2 + (key - '1'));
    } else if (key == '0') {
        w = one_key(11);
    } else {
        switch (key) {
        case '!': w = one_key(16); break;
        case '%': w = one_key(17); break;
        case '?': w = one_key(15); break;
        case '[': w = one_key(12); break;
        case '\\': w = one_key(14); break;
        case ']': w = one_key(13); break;
        // Other keys get a random one of the signs in records 12 to 17.
        default: w = one_key(12 + random_below(6)); break;
        }
    }
    if (w) set_target_word(target, w);
}
