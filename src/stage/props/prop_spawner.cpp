#include <iterator>

#include "actor_class.h"
#include "box_rewards.h"
#include "box_wall.h"
#include "game_state.h"
#include "glass_panes.h"
#include "item_crates.h"
#include "lantern.h"
#include "prop_falling.h"
#include "prop_figures.h"
#include "prop_kinds.h"
#include "prop_showers.h"
#include "prop_swinging.h"
#include "route_props.h"
#include "scenery_props.h"
#include "small_props.h"
#include "stage_props.h"
#include "task_tree.h"
#include "wq_kernel.h"
#include "wq_math.h"

namespace {

// Boxes and crates: short words with a key sound, counted, the item's model on the panel.
constexpr u32 word_class_box = word_class_item_model | word_class_short_word | word_class_hit_key_sound;
// Props on a route: a key sound for each hit.
constexpr u32 word_class_route = word_class_hit_key_sound;
static_assert(word_class_box == 0x400018);

constexpr u32 draw_mode = 8, draw_area = 3;  // where kind 4 boxes are only sometimes made
constexpr s32 box_kind = 4;
constexpr s32 box_chance = 12;               // in 100
constexpr s32 item_6_chance = 30;            // in 100 of the boxes made
constexpr s16 item_kind_rare = 6, item_kind_common = 11;

s32 draw_percent() { return wqRand(0, 32767) % 100; }

} // namespace

// Rows whose constructor or behaviour another module builds name it; prop_create_pending and
// prop_pending_run hold their places until it arrives.
const prop_ctor_fn g_prop_ctor_table[prop_kind_count] = {
    prop_create_box_wall,           // 0
    prop_create_pending,            // 1 shimmer
    nullptr,                        // 2
    prop_create_uv_prep,            // 3
    prop_create_item_box,           // 4
    prop_create,                    // 5
    prop_create,                    // 6
    prop_create,                    // 7
    prop_create,                    // 8
    prop_create,                    // 9
    prop_create,                    // 10
    prop_create,                    // 11
    prop_create,                    // 12
    prop_create,                    // 13
    prop_create,                    // 14
    nullptr,                        // 15
    prop_create_water_posts,        // 16
    prop_create_fallers,            // 17
    prop_create,                    // 18
    prop_create,                    // 19
    prop_create,                    // 20
    prop_create,                    // 21
    nullptr,                        // 22
    nullptr,                        // 23
    prop_create_chain,              // 24
    prop_create,                    // 25
    prop_create_water_ripples,      // 26
    prop_create,                    // 27
    prop_create,                    // 28
    prop_create_wheel_set,          // 29
    prop_create,                    // 30
    prop_create,                    // 31
    prop_create,                    // 32
    prop_create,                    // 33
    prop_create,                    // 34
    prop_create,                    // 35
    prop_create,                    // 36
    prop_create_box_pair,           // 37
    prop_create_knockover_set,      // 38
    prop_create_stack_set,          // 39
    prop_create_glass_set,          // 40
    prop_create,                    // 41
    prop_create_world_model,        // 42
    prop_create,                    // 43
    prop_create_pending,            // 44 animated set
    prop_create,                    // 45
    nullptr,                        // 46
    prop_create_glow,               // 47
    prop_create_lantern,            // 48
    prop_create,                    // 49
    prop_create_static_set,         // 50
    prop_create,                    // 51
    prop_create_static_pair,        // 52
    prop_create,                    // 53
    prop_create,                    // 54
    prop_create_particle_shower,    // 55
    prop_create,                    // 56
    prop_create,                    // 57
    prop_create,                    // 58
    prop_create,                    // 59
    prop_create,                    // 60
    prop_create_figure_row,         // 61
    prop_create,                    // 62
    prop_create,                    // 63
    prop_create,                    // 64
    prop_create_debris_shower,      // 65
    prop_create_scenery_set,        // 66
    prop_create,                    // 67
    prop_create_bonus_character,    // 68
    prop_create,                    // 69
    prop_create,                    // 70
    prop_create,                    // 71
    prop_create,                    // 72
    prop_create,                    // 73
    prop_create,                    // 74
    prop_create,                    // 75
    prop_create,                    // 76
    prop_create,                    // 77
    prop_create,                    // 78
};

// The behaviour the generic constructor installs. Null for the kinds it does not make (those
// with no constructor or one of their own), so that a prop record never runs a behaviour
// written for another record.
void (*const g_prop_update_table[prop_kind_count])(task_header*) = {
    nullptr, nullptr, nullptr, nullptr,                                         // 0..3
    nullptr, prop_static_until_flag_run, prop_flipbook_loop_run, prop_pendulum_run, // 4..7
    prop_swing_run, prop_pair_anim_run, prop_flipbook_loop_run, prop_flier_run, // 8..11
    prop_static_run, prop_pending_run, prop_route_beacon_run, nullptr,          // 12..15
    nullptr, nullptr, prop_anim_on_flag_run, prop_route_swing_run,              // 16..19
    prop_spinner_run, prop_loop_model_run, nullptr, nullptr,                    // 20..23
    nullptr, prop_route_target_run, nullptr, prop_pending_run,                  // 24..27
    prop_pending_run, nullptr, prop_pending_run, prop_frame_cycle_run,          // 28..31
    prop_pending_run, prop_flipbook_run, floating_crate_run, prop_pending_run,  // 32..35
    prop_flames_run, nullptr, nullptr, nullptr,                                 // 36..39
    nullptr, prop_planks_run, nullptr, floating_box_run,                        // 40..43
    nullptr, prop_flag_wave_run, nullptr, nullptr,                              // 44..47
    nullptr, prop_rocker_run, nullptr, prop_static_offset_run,                  // 48..51
    nullptr, prop_fire_run, prop_drift_on_flag_run, nullptr,                    // 52..55
    prop_event_swing_run, prop_shaker_run, prop_tumbler_run, prop_hit_zone_run, // 56..59
    prop_popper_run, nullptr, crowd_figures_run, reward_set_run,                // 60..63
    prop_swing_sign_run, nullptr, nullptr, prop_path_swing_run,                 // 64..67
    nullptr, prop_end_at_once_run, prop_end_at_once_run, prop_end_at_once_run,  // 68..71
    prop_end_at_once_run, prop_pending_run, prop_raise_flag_19_run, prop_raise_flag_20_run, // 72..75
    prop_end_at_once_run, prop_stop_effects_run, prop_preload_run,              // 76..78
};

const u32 g_prop_word_class_table[prop_kind_count] = {
    word_class_box, 0, 0, 0, word_class_box, 0, 0, 0, 0, 0,                       // 0..9
    0, 0, 0, 0, word_class_route, 0, 0, 0, 0, word_class_route,                    // 10..19
    0, 0, 0, 0, 0, word_class_route, 0, 0, 0, 0,                                   // 20..29
    0, 0, 0, 0, word_class_box, 0, 0, word_class_box, 0, 0,                        // 30..39
    0, 0, 0, word_class_box, 0, 0, 0, 0, 0, 0,                                     // 40..49
    0, 0, 0, 0, 0, 0, word_class_route, 0, 0, 0,                                   // 50..59
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0,                                                  // 60..69
    0, 0, 0, 0, 0, 0, 0, 0, 0,                                                     // 70..78
};

static_assert(std::size(g_prop_ctor_table) == prop_kind_count);

void prop_spawn_run(task_header* task) {
    actor* spawner = actor_of(task);
    const s32 kind = prop_spawn_kind(spawner);
    if (kind < 0 || kind >= prop_kind_count) {
        wqTrace("props: prop kind %d is outside 0..78; nothing made\n", kind);
    } else if (g_game_mode == draw_mode && g_area == draw_area && kind == box_kind) {
        if (draw_percent() < box_chance) {
            spawner->model.model_type = draw_percent() < item_6_chance ? item_kind_rare : item_kind_common;
            g_prop_ctor_table[kind](spawner);
        }
    } else if (g_prop_ctor_table[kind]) {
        g_prop_ctor_table[kind](spawner);
    }
    task_end_current();
}
