// One decision of the computer typist: with a locked word, type its next key (or miss it, or
// give the word up for a better one); without one, wait the drawn reaction time and take a
// target. Every action is a request to the typing engine, at most one a frame (a release is
// followed by its lock).
#include "actor_record.h"
#include "clone_typist.h"
#include "typing_player.h"
#include "typing_records.h"
#include "versus_controller.h"
#include "word_target.h"
#include "wq_math.h"

namespace {

struct decision {
    versus_work& w;
    u32 c;                        // the computer's player index
    clone_typist_slot& slot;
    const u16* p;
    const clone_typist_behaviour& b;
};

bool has_habit(const clone_typist_behaviour& b, u32 habit) {
    return (b.valid & typist_valid_habits) && (b.habits & habit);
}

// The word's prompt as the player sees it.
const typing_prompt& prompt_for(word_target& t, u32 player) {
    typing_prompt_build(&t.prompt, &g_typing_contexts[player]);
    return t.prompt;
}

void lock(decision& d, s32 entry) {
    typing_player_request_lock_index(d.c, entry);
    d.w.idle_frames = 0;
}
void switch_to(decision& d, s32 entry) {
    typing_player_request_release(d.c);
    lock(d, entry);
}
void auto_lock(decision& d) {
    typing_player_request_autolock(d.c);
    d.w.idle_frames = 0;
}

// Habit 1: the other player shares the target and leads by more than the margin.
bool steal_back(decision& d, word_target& word) {
    const u32 other = 1 - d.c;
    if (!has_habit(d.b, typist_habit_steal_back) || target_get_player_lock(other) != target_get_player_lock(d.c))
        return false;
    const u32 theirs = prompt_for(word, other).typed_length;
    const u32 ours = prompt_for(word, d.c).typed_length;
    if (theirs <= ours || theirs - ours <= d.p[typist_steal_margin]) return false;
    const s32 entry = clone_ai_find_untouched_word(d.c);
    if (entry < 0) return false;
    const u32 own_mark = d.c == 1 ? target_flag_correct_p1 : target_flag_correct_p0;
    if (target_of_actor(g_target_table[entry])->flags & own_mark) return false;
    switch_to(d, entry);
    return true;
}

void step_locked(decision& d, word_target& word, u8& key_counter) {
    // Hold back the last key while a second-choice enemy is about.
    if (clone_ai_in_duel() && d.b.special_fight_mode == typist_fight_hold_back && d.slot.hold) {
        const typing_prompt& prompt = prompt_for(word, d.c);
        if (prompt.text_length - prompt.typed_length == 1) {
            if (clone_ai_second_mark_exists()) return;
            d.slot.hold = 0;
        }
    }
    const u32 due = clone_ai_key_due(d.slot, d.w.match_frames, prompt_for(word, d.c));
    ++key_counter;
    // A due key that the gap blocks is lost: the next interval is drawn.
    if (!(key_counter > d.p[typist_key_gap] && due)) {
        d.w.idle_frames = 0;
        return;
    }
    key_counter = 0;
    if (has_habit(d.b, typist_habit_fresh_short)) {
        const s32 fresh = clone_ai_find_fresh_short_word(d.c);
        if (fresh >= 0) {
            switch_to(d, fresh);
            return;
        }
    }
    if (steal_back(d, word)) return;
    if (clone_ai_key_misses(d.slot, prompt_for(word, d.c))) typing_player_force_miss(d.c);
    else typing_player_request_autokey(d.c);
    d.w.idle_frames = 0;
}

// The special fight: the drawn duel wait, then follow player 0 or take a marked enemy.
void step_duel(decision& d) {
    if (!clone_ai_wait_elapsed(d.slot, d.w.idle_frames, typist_wait_duel)) return;
    const s32 leader = target_get_player_lock(0);
    if (d.b.special_fight_mode == typist_fight_follow && leader >= 0) {
        lock(d, leader);
        return;
    }
    const u32 second = clone_ai_second_mark_exists();
    if (d.b.special_fight_mode == typist_fight_hold_back) d.slot.hold = second;
    const s32 entry = clone_ai_pick_marked_target(second ? d.p[typist_mark_preference] : 100);
    if (entry >= 0) lock(d, entry);
}

// Follow modes: take player 0's target when its progress says so.
bool follow(decision& d) {
    if (!(d.b.valid & typist_valid_follow)) return false;
    const s32 leader = target_get_player_lock(0);
    word_target* word = clone_ai_locked_word(0);
    if (leader < 0 || !word) return false;
    const u32 threshold = d.b.follow_threshold;
    bool go = false;
    switch (d.b.follow_mode) {
    case typist_follow_frames: go = word->frames[0] >= threshold; break;
    case typist_follow_typed: go = prompt_for(*word, 0).typed_length <= threshold; break;
    case typist_follow_chance: go = (u32(wqRand(0, 32767)) & 0xFFFF) % 100 <= threshold; break;
    default: break;
    }
    if (!go) return false;
    const s32 target = target_get_player_lock(1 - d.c);
    if (target < 0) return false;
    lock(d, target);
    return true;
}

bool lock_found(decision& d, s32 entry) {
    if (entry < 0) return false;
    lock(d, entry);
    return true;
}

void step_free(decision& d) {
    ++d.w.idle_frames;
    if (clone_ai_in_duel()) {
        step_duel(d);
        return;
    }
    if (!clone_ai_wait_elapsed(d.slot, d.w.idle_frames, typist_wait_normal)) return;
    if (clone_ai_find_overdue_word(300) >= 0) {
        const s32 entry = clone_ai_pick_open_word();
        if (entry >= 0) lock(d, entry);
        else auto_lock(d);
        return;
    }
    if (follow(d)) return;
    if (d.b.category_data == 1 && lock_found(d, clone_ai_find_category_target(1))) return;
    if (has_habit(d.b, typist_habit_marked_others) && lock_found(d, clone_ai_find_category_target(0))) return;
    if (has_habit(d.b, typist_habit_untouched) && lock_found(d, clone_ai_find_blank_word())) return;
    auto_lock(d);
}

void step(actor& controller, clone_typist_slot& slot, u8& key_counter) {
    versus_work* w = versus_work_of(controller);
    if (!w || w->computer < 0 || w->computer > 1 || !slot.params || !slot.behaviour) return;
    decision d = { *w, u32(w->computer), slot, slot.params, *slot.behaviour };
    if (word_target* word = clone_ai_locked_word(d.c)) step_locked(d, *word, key_counter);
    else step_free(d);
}

} // namespace

u8 g_clone_key_counter = 10;
u8 g_typist_key_counter = 10;

void clone_ai_step(actor& controller) {
    clone_ai_params_from_record();
    step(controller, g_clone_typist, g_clone_key_counter);
}

void clone_ai_step_slot(actor& controller) {
    versus_work* w = versus_work_of(controller);
    if (!w || w->slot < 0 || w->slot >= s32(typist_slot_count)) return;
    clone_typist_slot& slot = g_typist_slots[w->slot];
    // Today's clone keeps its figures up to date with the clone buffers.
    if (w->slot == s32(typist_slot_count) - 1 && slot.params) clone_get_typing_stats(slot.params);
    step(controller, slot, g_typist_key_counter);
}
