#include "type_data_size.h"

#include <cstring>

#include "enemy_a.h"
#include "large_zombie_scripted.h"
#include "leaping_creature.h"
#include "minigame_hub.h"
#include "motion_figure.h"
#include "route_control.h"
#include "wandering_body.h"
#include "wave_list.h"
#include "ambient_critter.h"
#include "scripted_props.h"
#include "floating_planks.h"

namespace {

s32 data_byte(const u8* data, u32 available, u32 at) { return at < available ? s32(s8(data[at])) : -1; }

u32 zombie_needs(const u8* data, u32 available) {
    const s32 kind = data_byte(data, available, 0);
    const s32 variant = data_byte(data, available, 1);
    u32 needed = kind == 2 || kind == 3 || kind == 14 ? zombie_held_type_data : zombie_type_data;
    const auto at_least = [&needed](u32 n) { needed = n > needed ? n : needed; };
    at_least(zombie_state_data_bytes(data_byte(data, available, 2)));
    at_least(zombie_state_data_bytes(data_byte(data, available, 3)));
    // Throwers (variants 7 and 8 of the kinds that hold weapons) reach the throw state.
    if ((kind == 1 || kind == 19 || kind == 20) && (variant == 7 || variant == 8)) at_least(zombie_state_data_bytes(33));
    return needed;
}

u32 route_character_needs(const u8* data, u32 available) {
    if (available < route_char_type_data) return route_char_type_data;
    s32 n;
    std::memcpy(&n, data + route_char_companion_count_offset, sizeof n);
    if (n < 0) n = 0;
    if (n > s32(route_companion_cap)) n = s32(route_companion_cap);
    return route_char_type_data + u32(n) * 4;
}

} // namespace

u32 zombie_state_data_bytes(s32 state) {
    // Parameter words by state: the last byte each reads, rounded up to a word.
    switch (state) {
    case 13: return 12;
    case 14: case 15: return 8;
    case 16: case 17: case 18: return 16;
    case 19: return 20;
    case 20: case 21: return 12;
    case 23: return 16;
    case 24: return 32;
    case 26: return 24;
    case 27: return 12;
    case 28: return 20;
    case 30: return 28;
    case 31: return 20;
    case 32: return 12;
    case 33: return 36;
    default:
        // The followers, passengers and carried zombies: command lists at words 4 and 8 and the
        // camera path point at halves 12 and 14.
        if (state >= 34 && state <= 48) return 16;
        return zombie_type_data;
    }
}

u32 type_data_size(u32 type, const u8* data, u32 available) {
    if (!data) available = 0;
    switch (type) {
    case zombie_type:
    case zombie_carried_type: return zombie_needs(data, available);
    case route_char_type: return route_character_needs(data, available);
    case wandering_body_type: return wandering_body_type_data;
    case motion_figure_type: return motion_figure_type_data;
    case enemy_a_object_type: return enemy_a_type_data;
    case wave_source_type: return wave_source_type_data;
    case ambient_critter_type: return ambient_critter_type_data;
    case scripted_flip_type: return scripted_flip_type_data;
    case scripted_prop_type: return scripted_prop_type_data_bytes(data, available);
    case float_row_type: return sizeof(float_row_data);
    case large_zombie_type: return large_zombie_type_data_bytes(data, available);
    case leaper_type: return leaper_type_data_size;
    case 0x6D:   // the drill and course controllers: the continuation, as the mini games' controllers
    case 0x70:
    case 0x73: case 0x74: case 0x75: case 0x76: case 0x77: case 0x78: case 0x79: case 0x7A: case 0x7B: case 0x7C:
        return minigame_spawn_data_bytes;
    default: return 0;   // the other types read nothing behind their record
    }
}
