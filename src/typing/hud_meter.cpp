// HUD meter rules.
#include "hud_meter.h"

#include <cmath>

#include "framework_services.h"
#include "game_state.h"
#include "player_records.h"
#include "typing_player.h"
#include "typing_services.h"

// Keeps each player's meter values and decides when a full meter gives an extra life. The three
// gauge steps share one pattern: a change raises or caps the target, the shown value moves towards
// it by a fixed step, and a full bar empties, gives the life and returns 1. They also share the
// same arrays, so values left by one gauge carry into another until hud_meter_reset clears them.
f32 g_meter_step[2] = {};
f32 g_meter_last[2] = {};
f32 g_meter_target[2] = {};
f32 g_meter_shown[2] = {};
f32 g_meter_capacity[2] = { meter_capacity_start, meter_capacity_start };
s32 g_combo_last[2] = {};
s32 g_combo_pop[2] = {};
u32 g_combo_ending[2] = {};

namespace {

constexpr f32 meter_close = 0.01f;

bool valid(u32 player) { return player < 2; }

void give_life(u32 player) {
    player_extra_life(player);
    hud_extra_life_anim_start(player);
}

} // namespace

void hud_meter_reset(u32 player) {
    if (!valid(player)) return;
    g_meter_capacity[player] = meter_capacity_start;
    // With the last count cleared as well, a combo still above 0 at the next combo gauge step
    // reads as a change and is added.
    g_meter_step[player] = g_meter_last[player] = g_meter_target[player] = g_meter_shown[player] = 0;
    g_combo_last[player] = g_combo_pop[player] = 0;
    g_combo_ending[player] = 0;
}

void hud_marker_zoom_reset(u32 player) {
    // Only the capacity changes; the target and shown values stay.
    if (valid(player)) g_meter_capacity[player] = g_game_mode == 8 ? 25.0f : 50.0f;
}

void hud_meter_add(u32 player, f32 amount) {
    // Nothing is capped here; the points step notices the new target, trims it and sets the pace.
    if (valid(player)) g_meter_target[player] += amount;
}

void hud_combo_state_step(u32 player, s32 count, u32 endings) {
    if (!valid(player)) return;
    if (count != g_combo_last[player]) {
        if (count != 0) {
            sound_play_cue(combo_cue);
            g_combo_pop[player] = combo_pop_frames;
            // A new count cancels a running ended mark.
            g_combo_ending[player] = 0;
        } else if (endings) {
            g_combo_ending[player] = 1;
            g_combo_pop[player] = combo_ending_frames;
        }
        g_combo_last[player] = count;
    }
    // The counter drops in the same call that loads it, and when it reaches 0 the ended mark goes
    // with it.
    if (g_combo_pop[player] != 0 && --g_combo_pop[player] == 0) g_combo_ending[player] = 0;
}

u32 hud_combo_gauge_step(u32 player) {
    if (!valid(player)) return 0;
    f32& target = g_meter_target[player];
    f32& shown = g_meter_shown[player];
    f32& capacity = g_meter_capacity[player];
    // Every change of the count, also back to 0, adds the new count.
    const f32 c = f32(typing_player_combo(player));
    if (c != g_meter_last[player]) {
        g_meter_last[player] = c;
        // A combo climbing 1, 2, 3 adds 1 + 2 + 3 = 6, so long combos fill the bar ever faster.
        target += c;
        if (target > capacity) target = capacity;
        g_meter_step[player] = (target - shown) / meter_fill_frames;
    }
    if (shown == target) return 0;
    shown += g_meter_step[player];
    // Movement goes on until the bar is close to the target or has passed it.
    if (std::fabs(target - shown) >= meter_close && target >= shown) return 0;
    if (target == capacity) {
        target = shown = 0;
        // Each life earned here makes the next one need a larger total.
        capacity += meter_capacity_step;
        give_life(player);
        return 1;
    }
    shown = target;
    return 0;
}

u32 hud_points_gauge_step(u32 player) {
    if (!valid(player)) return 0;
    f32& target = g_meter_target[player];
    f32& shown = g_meter_shown[player];
    g_meter_capacity[player] = points_gauge_capacity;
    bool over = false;
    if (target != g_meter_last[player]) {
        g_meter_last[player] = target;
        // An overflow gives its life at once and loses the rest.
        if (target > points_gauge_capacity) {
            target = points_gauge_capacity;
            over = true;
        }
        g_meter_step[player] = (target - shown) / meter_fill_frames;
    }
    if (shown == target && !over) return 0;
    shown += g_meter_step[player];
    const bool close = std::fabs(target - shown) < meter_close;
    // A target exactly at capacity waits for the bar to arrive before the life is given.
    if (over || (close && target == points_gauge_capacity)) {
        target = shown = 0;
        give_life(player);
        return 1;
    }
    if (close) shown = target;
    return 0;
}

u32 hud_streak_gauge_step(u32 player) {
    if (!valid(player)) return 0;
    f32& target = g_meter_target[player];
    f32& shown = g_meter_shown[player];
    g_meter_capacity[player] = streak_gauge_capacity;
    const s32 c = typing_player_combo(player);
    // A broken combo adds nothing and leaves the last count as it was. Other changes add 1,
    // whatever their size.
    if (c != 0 && f32(c) != g_meter_last[player]) {
        g_meter_last[player] = f32(c);
        target += 1;
        if (target > streak_gauge_capacity) target = streak_gauge_capacity;
        g_meter_step[player] = (target - shown) / meter_fill_frames;
    }
    if (shown == target) return 0;
    shown += g_meter_step[player];
    if (std::fabs(target - shown) >= meter_close) return 0;
    if (target == streak_gauge_capacity) {
        target = shown = 0;
        give_life(player);
        return 1;
    }
    // Snapping removes the rounding remainder, so the equality test above stops the movement on
    // the next call.
    shown = target;
    return 0;
}
