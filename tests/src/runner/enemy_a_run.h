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

} // namespace game_runner
