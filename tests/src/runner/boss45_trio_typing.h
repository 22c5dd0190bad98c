// Typing down boss type 0x45's trio in a headless run: only the real word is typed, and only
// while no decoy shares its first key (a decoy locked by mistake would turn the next attack on
// the player).
#pragma once

#include <string>

#include "actor_record.h"
#include "boss45.h"
#include "game_runner.h"
#include "stage_services.h"
#include "typing_records.h"
#include "word_typing.h"

namespace boss45_typing {

inline bool not_real(const actor* a) {
    return a->task.update != boss45_member_update || !(a->word_class & boss45_word_real) ||
           (a->word_class & word_class_word_off);
}

inline std::string& real_word() {
    static std::string word;
    return word;
}
inline bool not_sharing(const actor* a) {
    if (a->task.update != boss45_member_update || (a->word_class & boss45_word_real) || (a->word_class & word_class_word_off))
        return true;
    const word_target* t = target_of_actor(const_cast<actor*>(a));
    const std::string& real = real_word();
    return !t || t->prompt.text_length == 0 || real.empty() || t->prompt.text[0] != real[0];
}

// One frame of play: types the real word when it can be told apart by its first key, else
// waits a frame. Returns 1 when a real word took life.
inline u32 type_real_word_step(game_runner::Runner& r) {
    const s16 life = g_boss45.life;
    real_word() = game_runner::typable_word(not_real);
    const std::string any = game_runner::typable_word(not_sharing);
    if (!real_word().empty() && any.empty()) game_runner::type_next_word(r, not_real);
    else r.run(1);
    return g_boss45.life < life ? 1u : 0u;
}

} // namespace boss45_typing
