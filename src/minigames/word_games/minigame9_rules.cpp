/*
 * Holds the duel's arithmetic as functions that keep no state of their own. A shot's owner value
 * goes to minigame9_chain_take, which moves position along the stored words and, once position
 * equals length, appends the value instead. Nothing here sets position back to 0, so a new turn
 * relies on the caller for that. minigame9_is_wrong makes the same comparison without changing the
 * chain.
 */
#include "minigame9_rules.h"

#include <iterator>

namespace {

// Rows must stay in rising last_length, because the look-up takes the first row that reaches the
// chain's length: length 7 falls in the row of 10.
struct chance_row {
    s32 last_length;
    f32 chance[3];
};
constexpr chance_row chance_rows[] = {
    { 1, { 1.0f, 1.0f, 1.0f } },     { 5, { 0.7f, 0.8f, 0.9f } },      { 10, { 0.6f, 0.7f, 0.8f } },
    { 15, { 0.5f, 0.6f, 0.7f } },    { 20, { 0.4f, 0.5f, 0.6f } },     { 30, { 0.3f, 0.4f, 0.5f } },
    { 40, { 0.2f, 0.3f, 0.4f } },    { 50, { 0.1f, 0.2f, 0.3f } },     { 100, { 0.05f, 0.1f, 0.2f } },
    { 200, { 0.05f, 0.05f, 0.1f } }, { 500, { 0.0f, 0.05f, 0.5f } },   { 998, { 0.0f, 0.0f, 0.5f } },
};
constexpr s32 categories[] = { 21, 21, 22, 23, 24 };
constexpr s32 behaviours[] = { 7, 14, 15, 16 };
constexpr f32 far_distance = 90.0f;

} // namespace

minigame9_shot_kind minigame9_chain_take(minigame9_chain& c, s32 owner) {
    if (!c.words || c.length < 0 || c.length > minigame9_chain_capacity || c.position < 0 || c.position > c.length)
        return minigame9_shot_ignored;
    if (c.position == c.length) {
        // At length 999 the word fills the last place and the result is chain_full; at 1000 this
        // check stops a write past the array.
        if (c.length == minigame9_chain_capacity) return minigame9_shot_ignored;
        c.words[c.length++] = owner;
        ++c.position;
        return c.length < minigame9_chain_capacity ? minigame9_shot_new_word : minigame9_shot_chain_full;
    }
    if (owner == c.words[c.position]) {
        ++c.position;
        return minigame9_shot_in_order;
    }
    // Position stays put, so the same word is still due.
    return minigame9_shot_wrong;
}

u32 minigame9_is_wrong(const minigame9_chain& c, s32 owner) {
    if (!c.words || c.position < 0 || c.position >= c.length || c.length > minigame9_chain_capacity) return 0;
    return owner != c.words[c.position] ? 1 : 0;
}

s32 minigame9_next_time_limit(s32 limit) {
    // From 600 it takes 28 steps of 15 to reach the floor of 180.
    const s32 next = limit - 15;
    return next < minigame9_least_time_limit ? minigame9_least_time_limit : next;
}

f32 minigame9_computer_chance(s32 length, s32 skill) {
    const s32 k = skill < 0 ? 0 : skill > 2 ? 2 : skill;
    for (const chance_row& r : chance_rows)
        if (length <= r.last_length) return r.chance[k];
    return 0.0f;
}

s32 minigame9_zombies_less_one(u8 option) { return option > 4 ? 4 : option; }

s32 minigame9_category(s32 n) { return categories[n < 0 ? 0 : n > 4 ? 4 : n]; }

s32 minigame9_slot_behaviour(s32 slot) { return slot >= 0 && slot < minigame9_slots ? behaviours[slot % 4] : 0; }

s32 minigame9_range_of(s32 slot, f32 distance) {
    if (!(distance <= far_distance)) return 2;   // also a distance that is not a number
    switch (minigame9_slot_behaviour(slot)) {
    case 7: return distance <= 50.0f ? 0 : 1;
    case 14:
    case 15: return distance <= 35.0f ? 0 : 1;
    case 16: return distance <= 70.0f ? 0 : 1;
    default: return 2;
    }
}

s32 minigame9_counter_shown(s32 correct, u32 full_chain, u32 winner) {
    return full_chain && winner ? minigame9_full_chain_shown : correct;
}

s32 minigame9_average_hundredths(s32 turn_frames, s32 awards) {
    if (awards <= 0) return 0;
    // The product is taken in 64 bits so that long turns cannot overflow it; 600 frames with 4
    // awards give 1000, then 250.
    return s32(s64(turn_frames) * 100 / 60 / awards);
}
