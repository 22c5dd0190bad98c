// The typist's target searches over g_target_table. An entry counts only while its actor
// carries a word target; every search gives the entry it found, or -1.
#include "actor_record.h"
#include "clone_typist.h"
#include "game_state.h"
#include "panel_layout.h"
#include "stage_services.h"
#include "typing_player.h"
#include "typing_records.h"
#include "word_target.h"
#include "wq_math.h"

namespace {

constexpr f32 fresh_panel_scale = 0.1f;   // a panel still growing in: the word has just appeared
// One set bit out of these four is enough for the untouched search to pass a word over.
constexpr u32 progress_flags = 0xF0;

// Gives null for an index past the table, an empty entry or an actor without a word target, so
// callers may dereference target_of_actor on the result.
actor* usable_actor(u32 entry) {
    if (entry >= target_table_size) return nullptr;
    actor* a = g_target_table[entry];
    return a && target_is_word_actor(&a->task) && target_of_actor(a) ? a : nullptr;
}

// The first usable entry for which the test holds, after skipping `skip` matches.
template <typename Test>
s32 first_where(Test test, u32 skip = 0) {
    // Matches are counted in table order; when there are no more than `skip` of them, the result
    // is -1.
    for (u32 e = 0; e < target_table_size; ++e) {
        actor* a = usable_actor(e);
        if (!a || !test(*a, *target_of_actor(a))) continue;
        if (skip == 0) return s32(e);
        --skip;
    }
    return -1;
}

bool finished(const word_target& t) { return (t.flags & target_flag_finished) != 0; }

} // namespace

// One draw decides both the mark and the skip. With percent 30, a raw of 131 gives 31, so the
// second choice is sought, and its odd value skips the first match; if only one enemy has that
// mark, the result is -1. A percent of 100 always seeks the first choice.
s32 clone_ai_pick_marked_target(u32 percent) {
    const u32 raw = u32(wqRand(0, 32767)) & 0xFFFF;
    const bool first_choice = raw % 100 < percent;
    const u32 mark = first_choice ? typist_mark_first_choice : typist_mark_second_choice;
    const u32 skip = first_choice ? 0 : raw & 1;
    return first_where([mark](const actor& a, const word_target&) { return (a.word_class & mark) != 0; }, skip);
}

u32 clone_ai_second_mark_exists() {
    return first_where([](const actor& a, const word_target&) {
               return (a.word_class & typist_mark_second_choice) && !(a.word_class & typist_mark_word_off);
           }) >= 0 ? 1 : 0;
}

u32 clone_ai_in_duel() {
    return (g_stage == 2 && g_event_value != 0 && g_boss_duel_flag != 0) || (g_stage == 5 && g_area == 2) ? 1 : 0;
}

// A lock on an entry that is no longer usable gives null, the same as no lock, and the step then
// treats the player as free.
word_target* clone_ai_locked_word(u32 player) {
    if (player > 1) return nullptr;
    const s32 entry = target_get_player_lock(player);
    if (entry < 0) return nullptr;
    actor* a = usable_actor(u32(entry));
    return a ? target_of_actor(a) : nullptr;
}

s32 clone_ai_find_fresh_short_word(u32 player) {
    if (player > 1) return -1;
    // The prompt is stored in the target and shared by both players, so it is rebuilt for this
    // player before its length is read.
    return first_where([player](const actor&, word_target& t) {
        typing_prompt_build(&t.prompt, &g_typing_contexts[player]);
        return t.prompt.text_length == 1 && t.distance_factor < fresh_panel_scale && !finished(t);
    });
}

s32 clone_ai_find_untouched_word(u32 player) {
    if (player > 1) return -1;
    constexpr u32 excluded = typist_mark_second_choice | typist_mark_untypable | typist_mark_word_off;
    return first_where([](const actor& a, const word_target& t) {
        return t.prompt.text_length != 0 && !(t.flags & progress_flags) && !(a.word_class & excluded);
    });
}

s32 clone_ai_find_overdue_word(u32 limit) {
    return first_where([limit](const actor&, word_target& t) {
        typing_prompt_build(&t.prompt, &g_typing_contexts[1]);
        // One-key words count as overdue at half the limit: with 300, from a draw count of 151
        // instead of 301. The sign is tested before the cast, since a negative count would turn
        // into a huge unsigned one.
        const u32 bound = t.prompt.text_length == 1 ? limit / 2 : limit;
        return t.draw_count > 0 && u32(t.draw_count) > bound && !finished(t);
    });
}

s32 clone_ai_find_stage4_mark() {
    return first_where([](const actor& a, const word_target&) {
        return (a.word_class & typist_mark_stage4) && !(a.word_class & typist_mark_word_off);
    });
}

s32 clone_ai_find_category_target(u32 banner_16) {
    return first_where([banner_16](const actor& a, const word_target&) {
        if (!(a.word_class & typist_mark_category4) || !target_is_on_screen(&a)) return false;
        // Comparing the two truth values lets one test serve both searches: 1 keeps only banner
        // kind 16, 0 keeps only the other kinds.
        return (a.banner_kind == typist_banner_category4) == (banner_16 != 0);
    });
}

s32 clone_ai_find_blank_word() {
    // Stricter than the untouched search: a flag outside the progress bits also rules the word
    // out, but the actor's marks are not looked at.
    return first_where([](const actor&, const word_target& t) { return t.prompt.text_length != 0 && t.flags == 0; });
}

s32 clone_ai_pick_open_word() {
    const auto open = [](const actor&, const word_target& t) { return t.prompt.text_length != 0 && !finished(t); };
    u32 n = 0;
    for (u32 e = 0; e < target_table_size; ++e)
        if (actor* a = usable_actor(e); a && open(*a, *target_of_actor(a))) ++n;
    // Leaving here also keeps the remainder below from dividing by zero.
    if (n == 0) return -1;
    // Uses the same test as the count, so a skip below n always lands on a word: with n = 3, a
    // draw of 32767 leaves 1 and takes the second open word.
    return first_where(open, (u32(wqRand(0, 32767)) & 0xFFFF) % n);
}
