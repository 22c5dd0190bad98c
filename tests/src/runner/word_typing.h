// Words a headless run types as a player does: the first word on screen that can be typed,
// then the word its first key locked, key by key.
#pragma once

#include <algorithm>
#include <string>

#include "actor_record.h"
#include "game_runner.h"
#include "stage_services.h"
#include "typing_player.h"
#include "typing_records.h"
#include "word_target.h"
#include "zombie.h"

namespace game_runner {

using actor_filter = bool (*)(const actor*);
inline bool no_actor(const actor*) { return false; }

// An actor out of play whose word is not held open (always active).
inline bool out_of_play(const actor* a) {
    return (a->flags & actor_killed) && !(a->word_class & word_class_always_active);
}

// A word that shows and can be typed (not one of an actor `skip` names): its romaji, or "".
inline std::string typable_word(actor_filter skip = no_actor) {
    if (!g_shot_allowed) return "";
    for (actor* a : g_target_table) {
        if (!a || out_of_play(a) || skip(a)) continue;
        word_target* t = target_of_actor(a);
        if (!t || t->prompt.text_length == 0) continue;
        return std::string(t->prompt.text, std::min<u32>(t->prompt.text_length, typing_text_capacity));
    }
    return "";
}

// Types the word locked by its first key, key by key (a key each `key_frames` frames), until
// nothing is locked, then lets `after` frames pass; a frame passes when no word shows.
inline void type_next_word(Runner& r, actor_filter skip = no_actor, u32 key_frames = 4, u32 after = 2) {
    const std::string word = typable_word(skip);
    if (word.empty()) {
        r.run(1);
        return;
    }
    r.run(r.type(word.substr(0, 1), r.frame() + 1, key_frames) - r.frame());
    const s32 lock = g_target_player_lock[0];
    if (lock < 0 || lock >= s32(target_table_size) || !g_target_table[lock]) return;
    const word_target* locked = target_of_actor(g_target_table[lock]);
    if (!locked) return;
    const std::string rest(locked->prompt.text, std::min<u32>(locked->prompt.text_length, typing_text_capacity));
    for (size_t k = 1; k < rest.size() && g_target_player_lock[0] == lock; ++k)
        r.run(r.type(rest.substr(k, 1), r.frame() + 1, key_frames) - r.frame());
    r.run(after);
}

// A word no player can type now: finished (its grade still showing), switched off, or on an
// actor that takes no hits (a projectile still in a boss's hands). A word held open (always
// active) is open whatever its actor's state, as the word target has it: the orb boss's body
// while it lunges (its word switched off otherwise) and an orb in flight (out of play since its
// first word was typed).
inline bool word_closed(const actor* a) {
    const word_target* t = target_of_actor(const_cast<actor*>(a));
    if (!t || (t->flags & target_flag_finished) || (a->word_class & word_class_not_typeable)) return true;
    if (a->word_class & word_class_always_active) return false;
    return (a->flags & (actor_no_collision | actor_no_part_damage)) || (a->word_class & word_class_word_off);
}

// Types an open word as a quick typist does, a key every other frame, and goes on at once.
inline void type_open_word(Runner& r) { type_next_word(r, word_closed, 2, 0); }

// The common zombies that wander in while a boss makes an entrance or lies beaten (stragglers):
// a run that types a boss's words types theirs too, or they stand in the way of the stage.
inline bool not_a_straggler(const actor* a) { return a->task.update != zombie_update || word_closed(a); }
// Types a straggler's open word, key by key; 1 when there was one.
inline u32 type_straggler_word(Runner& r) {
    if (typable_word(not_a_straggler).empty()) return 0;
    type_next_word(r, not_a_straggler);
    return 1;
}

} // namespace game_runner
