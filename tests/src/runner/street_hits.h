// The time games played on our street: nobody types, every word carrier walks up the street and
// stays on it (none is moved off it, to a line of some other map), and the first hit's penalty
// starts. False, with the test failed, when a carrier left the street or no hit came.
#pragma once

#include <cmath>
#include <functional>

#include <gtest/gtest.h>

#include "actor_record.h"
#include "game_runner.h"
#include "panel_layout.h"
#include "player_records.h"

namespace game_runner {

inline bool carriers_come_up_the_street_until(Runner& r, const std::function<bool()>& penalty_started, u32 frames) {
    for (u32 f = 0; f < frames && !penalty_started(); ++f) {
        r.run(1);
        for (u32 i = 0; i < target_table_size; ++i) {
            const actor* t = g_target_table[i];
            if (!t || !target_is_word_actor(&t->task)) continue;
            if (std::fabs(t->pos[0]) > 40.0f || t->pos[2] < -200.0f || t->pos[2] > 0.0f) {
                ADD_FAILURE() << "the carrier of entry " << i << " left the street: x " << t->pos[0] << " z " << t->pos[2];
                return false;
            }
        }
    }
    if (penalty_started()) return true;
    ADD_FAILURE() << "no zombie reached the players; hits " << g_players[0].hits_taken;
    return false;
}

} // namespace game_runner
