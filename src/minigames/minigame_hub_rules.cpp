/*
 * Play counts, unlock bits, options and time limits are read and written straight in the bytes of
 * g_user_data, with no copy kept here. A start raises a count, the counts set unlock bits, and the
 * bits decide which entries the menu builder puts on the ring. The ring lives in the caller's
 * minigame_menu, which a build or fill must set up before input and animation are stepped. Input
 * starts a move and is then refused until the animation has run its ten frames.
 */
#include "minigame_hub_rules.h"

#include <cstring>

#include "rank_tables.h"
#include "user_data.h"

namespace {

constexpr s32 game_ids[minigame_menu_entries] = { 1, 3, 5, 7, 9, 11, 13, 15, 17, 19, 21, 23, 25, 27, -1 };
constexpr s32 game3_index = 1;
constexpr u32 game3_level_byte = 7;
constexpr u8 play_count_max = 255;

// Either threshold is enough. The bit's position is the menu index it opens: the first row sets
// bit 2, so ten starts of index 1, or sixty of all games together, open index 2.
struct unlock_rule {
    u16 bit;
    s32 game;      // menu index of the game started
    u32 plays;     // of that game
    u32 total;     // of all games together
};
constexpr unlock_rule unlock_rules[] = {
    { 0x0004, 1, 10, 60 }, { 0x0080, 5, 20, 100 }, { 0x0010, 0, 15, 80 }, { 0x0040, 3, 10, 40 },
    { 0x2000, 9, 5, 20 },  { 0x0400, 8, 5, 25 },   { 0x1000, 11, 5, 30 },
};

// Returns a reference so that a start can raise the count in place. Callers must keep slot below
// minigame_play_slots.
u8& play_slot(u32 slot) { return g_user_data[user_data_minigame_play_counts + 2 * slot]; }

// One turn is enough, since list offsets stay under a full turn either way. With five entries a
// turn is 1050: an entry four places to the right, at 840, lies beyond 630 and comes back at -210,
// just left of the selection.
f32 wrap(f32 x, u32 count) {
    const f32 turn = f32(count) * minigame_ring_step;
    if (x > f32(s32(count) - 2) * minigame_ring_step) return x - turn;
    if (x < -2.0f * minigame_ring_step) return x + turn;
    return x;
}

} // namespace

s32 minigame_game_id(s32 menu_index) {
    return menu_index >= 0 && menu_index < s32(minigame_menu_entries) ? game_ids[menu_index] : -1;
}

s32 minigame_menu_index_of(s32 game_id) {
    // Stops short of the rankings entry, whose id is -1, so looking up -1 does not return index
    // 14.
    for (u32 i = 0; i + 1 < minigame_menu_entries; ++i)
        if (game_ids[i] == game_id) return s32(i);
    return -1;
}

u16 minigame_unlock_bits() {
    u16 v = 0;
    std::memcpy(&v, g_user_data + user_data_minigame_unlock, sizeof v);
    return v;
}

u32 minigame_is_unlocked(s32 menu_index) {
    if (menu_index == minigame_rankings_index) return 1;
    if (menu_index < 0 || menu_index >= minigame_rankings_index) return 0;
    return (minigame_unlock_bits() >> menu_index) & 1;
}

u32 minigame_play_count(s32 menu_index) {
    if (menu_index < 0 || menu_index > 13) return 0;
    if (menu_index != game3_index) return play_slot(u32(menu_index));
    u32 sum = 0;
    for (s32 level = 0; level <= minigame_game3_top_level; ++level)
        sum += play_slot(u32(minigame_rank_slot(game3_index, level)));
    return sum;
}

u32 minigame_play_total() {
    u32 sum = 0;
    for (u32 s = 0; s < minigame_play_slots; ++s) sum += play_slot(s);
    return sum;
}

u8 minigame_option_byte(s32 menu_index, u32 byte) {
    if (menu_index < 0 || menu_index >= s32(minigame_option_records) || byte >= minigame_option_size) return 0;
    return g_user_data[user_data_minigame_options + u32(menu_index) * minigame_option_size + byte];
}

void minigame_option_set(s32 menu_index, u32 byte, u8 value) {
    if (menu_index < 0 || menu_index >= s32(minigame_option_records) || byte >= minigame_option_size) return;
    g_user_data[user_data_minigame_options + u32(menu_index) * minigame_option_size + byte] = value;
}

s32 minigame_game3_level() {
    const s32 level = minigame_option_byte(game3_index, game3_level_byte);
    return level > minigame_game3_top_level ? minigame_game3_top_level : level;
}

u32 minigame_time_limit(s32 game_id) {
    const s32 index = minigame_menu_index_of(game_id);
    // The limits are stored from index 9 on: id 21 has index 10 and reads the second word.
    if (index < 9 || index > 13) return 0;
    u32 v = 0;
    std::memcpy(&v, g_user_data + user_data_minigame_time_limits + 4 * u32(index - 9), sizeof v);
    return v;
}

s32 minigame_count_start(s32 menu_index) {
    const s32 slot = minigame_rank_slot(menu_index, menu_index == game3_index ? minigame_game3_level() : 0);
    if (slot < 0 || slot >= s32(minigame_play_slots)) return -1;
    // Stops at the top, because one more step would wrap the byte to 0 and lose the count.
    if (play_slot(u32(slot)) < play_count_max) ++play_slot(u32(slot));
    const u32 total = minigame_play_total();
    u16 bits = minigame_unlock_bits();
    // The counts already include this start, so the tenth start of index 1 opens index 2 at once.
    // Bits are added and never cleared here.
    for (const unlock_rule& r : unlock_rules)
        if ((menu_index == r.game && minigame_play_count(r.game) >= r.plays) || total >= r.total) bits |= r.bit;
    std::memcpy(g_user_data + user_data_minigame_unlock, &bits, sizeof bits);
    return slot;
}

u32 minigame_players_for_start(s32 menu_index, s32 keyboards) {
    const s32 game = minigame_game_id(menu_index);
    switch (game) {
    case 1: case 9: case 11: case 13: case 17: {
        if (minigame_option_byte(menu_index, 0) != 1) return 1;
        if (keyboards >= 2) return 2;
        minigame_option_set(menu_index, 0, game == 17 ? 2 : 0);
        return 1;
    }
    // These ids have menu indices 9 to 13, past the nine option records, so the keyboard count
    // alone decides.
    case 19: case 21: case 23: case 25: case 27: return keyboards >= 2 ? 2 : 1;
    default: return 1;
    }
}

void minigame_menu_place(minigame_menu& m) {
    for (u32 k = 0; k < m.count; ++k) {
        m.list[k].x = wrap(f32(s32(k) - m.selection) * minigame_ring_step, m.count);
        m.list[k].scale = s32(k) == m.selection ? minigame_ring_scale_selected : minigame_ring_scale_other;
    }
}

void minigame_menu_build(minigame_menu& m, s32 remembered, s32 return_index) {
    m = minigame_menu{};
    for (s32 i = 0; i < s32(minigame_menu_entries); ++i)
        if (minigame_is_unlocked(i)) m.list[m.count++].index = i;
    m.selection = remembered >= 0 && u32(remembered) < m.count ? remembered : 0;
    // The remembered value is a list position, but this is a menu index and has to be searched
    // for. When it is not in the list, the remembered position stands.
    if (return_index >= 0)
        for (u32 k = 0; k < m.count; ++k)
            if (m.list[k].index == return_index) {
                m.selection = s32(k);
                break;
            }
    m.ring.current = s16(m.selection);
    minigame_menu_place(m);
}

void minigame_ring_fill(minigame_menu& m, const u8* indices, u32 count, s32 selection) {
    m = minigame_menu{};
    m.count = indices ? (count < minigame_menu_entries ? count : minigame_menu_entries) : 0;
    for (u32 k = 0; k < m.count; ++k) m.list[k].index = indices[k];
    m.selection = selection >= 0 && u32(selection) < m.count ? selection : 0;
    m.ring.current = s16(m.selection);
    minigame_menu_place(m);
}

u32 minigame_ring_direction(u32 keys) {
    constexpr u32 pad_right = 0x800080, pad_left = 0x400040;
    return (keys & pad_right) ? 1 : (keys & pad_left) ? 2 : 0;
}

u32 minigame_ring_input(minigame_menu& m, u32 direction, u32 repeat) {
    minigame_ring_state& r = m.ring;
    if (direction == 0) r.held = 0;
    // Runs during a move as well, so the repeat delay includes the slide. The cap keeps the signed
    // byte from overflowing.
    if (direction == r.held && r.repeat < 60) ++r.repeat;
    // A direction pressed during a move is not stored in held, so if it is still down when the
    // move ends it counts as a fresh press.
    if (r.moving || direction == 0 || m.count == 0) return 0;
    if (direction == r.held && (repeat == minigame_ring_once || r.repeat <= 9)) return 0;
    // A fresh press starts at -20 and must reach 10, which takes 30 frames; a repeat starts at 0
    // and takes 10.
    r.repeat = direction != r.held ? -20 : 0;
    r.held = u8(direction);
    const s32 n = s32(m.count);
    m.selection = direction == 1 ? (m.selection + 1) % n : (m.selection - 1 + n) % n;
    r.moving = s16(direction);
    r.previous = r.current;
    r.current = s16(m.selection);
    r.frame = 0;
    return 1;
}

void minigame_ring_animate(minigame_menu& m) {
    minigame_ring_state& r = m.ring;
    if (!r.moving) return;
    // Moving right slides the entries left. Ten frames of 21 make one step of 210, and ten of 0.07
    // make the 0.7 between the two scales, so these numbers must change together with
    // minigame_ring_move_frames.
    const f32 dx = r.moving == 1 ? -21.0f : 21.0f;
    const f32 turn = f32(m.count) * minigame_ring_step;
    for (u32 k = 0; k < m.count; ++k) {
        f32& x = m.list[k].x;
        x += dx;
        if (x < -2.0f * minigame_ring_step) x += turn;
        else if (x > f32(s32(m.count) - 2) * minigame_ring_step) x -= turn;
    }
    if (u32(r.current) < m.count) m.list[r.current].scale += 0.07f;
    if (u32(r.previous) < m.count) m.list[r.previous].scale -= 0.07f;
    if (++r.frame >= s16(minigame_ring_move_frames)) {
        r.moving = 0;
        r.frame = 0;
        minigame_menu_place(m);   // exact again after ten small steps
    }
}

s32 minigame_menu_selected_index(const minigame_menu& m) {
    return m.count && m.selection >= 0 && u32(m.selection) < m.count ? m.list[m.selection].index : -1;
}
