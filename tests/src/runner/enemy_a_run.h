// Special enemy A in a headless run: the one the stage made, and its word typed while the
// shutter over its heart is open, as a player does.
#pragma once

#include <algorithm>
#include <string>

#include "actor_record.h"
#include "enemy_a.h"
#include "game_runner.h"
#include "stage_services.h"
#include "task_tree.h"
#include "typing_player.h"
#include "typing_records.h"
#include "word_target.h"

namespace game_runner {

inline actor* the_enemy_a() {
    for (task_header* t = task_get_root()->first_pre; t; t = t->next)
        if (t->alive && t->update == enemy_a_update) return reinterpret_cast<actor*>(t);
    return nullptr;
}

inline u32 enemies_a_made() {
    u32 n = 0;
    for (task_header* t = task_get_root()->first_pre; t; t = t->next)
        if (t->alive && t->update == enemy_a_update) ++n;
    return n;
}

// The enemy's word while it can be typed: the bars are away, the word is on and the shutter
// over the heart is open.
inline std::string enemy_a_word() {
    actor* a = the_enemy_a();
    if (!a || !g_shot_allowed || (a->word_class & (word_class_word_off | word_class_not_typeable))) return "";
    const word_target* t = target_of_actor(a);
    if (!t || t->prompt.text_length == 0) return "";
    return std::string(t->prompt.text, std::min<u32>(t->prompt.text_length, typing_text_capacity));
}

// Types the enemy's word key by key while it stays typable; a frame passes when it is not.
// Returns 1 when a word was typed.
inline u32 type_enemy_a_word(Runner& r) {
    const std::string word = enemy_a_word();
    if (word.empty()) {
        r.run(1);
        return 0;
    }
    for (size_t k = 0; k < word.size() && !enemy_a_word().empty(); ++k) r.run(r.type(word.substr(k, 1), r.frame() + 1, 4) - r.frame());
    r.run(2);
    return 1;
}

// The enemy's word panel as the last frame left it: whether it was drawn, and whether its word
// was closed (its shutter shut or opening) or open, with a few frames of that state still to
// come so that a key placed on the next frame meets it unchanged.
enum class panel_view { hidden, closed, open, changing };

struct enemy_a_panel_watch {
    s32 draws = 0;
    panel_view view = panel_view::hidden;
    std::string word;            // the word the panel showed
    u32 silent_changes = 0;      // the shown word swapped for another, none finished in between
    u32 finished = 0;
    u32 shown_frame = 0;
    static constexpr u32 swap_frames = 10;
    std::string last_shown;

    // Called after every frame (Runner::watch).
    void update() {
        actor* a = the_enemy_a();
        const word_target* t = a ? target_of_actor(a) : nullptr;
        const enemy_a_block* b = a ? enemy_a_block_of(a) : nullptr;
        const bool drawn = t && b && t->draw_count != draws;
        if (t) draws = t->draw_count;
        // A finished word's panel stays up with its grade; the next word is a new one.
        if (!drawn || t->prompt.text_length == 0 || (t->flags & target_flag_finished)) {
            view = panel_view::hidden;
            return;
        }
        word.assign(t->prompt.text, std::min<u32>(t->prompt.text_length, typing_text_capacity));
        // A word that replaces the shown one within a few frames, none finished meanwhile, is
        // a swap the player cannot follow; after the panel has been away a while it is a new word.
        const bool soon = g_frame_count - shown_frame <= swap_frames;
        if (!last_shown.empty() && word != last_shown && g_round_counters[round_words_finished] == finished && soon) {
            ++silent_changes;
        }
        shown_frame = g_frame_count;
        last_shown = word;
        finished = g_round_counters[round_words_finished];
        const f32 step = b->shutter_speed < 0 ? -b->shutter_speed : b->shutter_speed;
        if (a->word_class & word_class_not_typeable) {
            const bool resting = b->shutter_model <= b->shutter_shut && (b->shutter_delay < 0 || b->shutter_delay > 3);
            const bool opening = b->shutter_speed > 0 && f32(b->shutter_model) + 4 * step < f32(b->shutter_open);
            view = resting || opening ? panel_view::closed : panel_view::changing;
        } else {
            view = f32(b->shutter_model) - 4 * step > f32(b->shutter_shut) ? panel_view::open : panel_view::changing;
        }
    }
};

// What one key at the enemy's shown word came to, judged by the player's records.
struct key_outcome {
    bool missed = false;   // counted, not correct, the combo gone, no lock
    bool taken = false;    // correct, the word locked and begun
};

// Presses the first letter of the shown word on the next frame, the player locked on nothing
// and a combo of 3 to lose; what came of it.
inline key_outcome press_at_enemy_a_word(Runner& r, const std::string& word) {
    const u16 keys = g_players[0].keys, correct = g_players[0].correct_keys;
    g_typing_combo[0] = 3;
    r.type(word.substr(0, 1), r.frame(), 2);
    r.run(1);
    const actor* a = the_enemy_a();
    const s32 entry = a ? a->target_index : -1;
    key_outcome o;
    o.missed = g_players[0].keys == keys + 1 && g_players[0].correct_keys == correct && g_typing_combo[0] == 0 &&
               g_target_player_lock[0] == -1;
    o.taken = g_players[0].correct_keys == correct + 1 && g_typing_combo[0] == 3 && entry >= 0 &&
              g_target_player_lock[0] == entry;
    return o;
}

} // namespace game_runner
