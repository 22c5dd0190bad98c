/*
 * Turns a spawner actor into the stage prop its kind number asks for. The number indexes a table
 * whose rows name a constructor and, for kinds built by the generic one, the behaviour and set-up
 * that go with it. The spawner's update runs once: it reads the kind, checks its range, hands the
 * spawner to the row's constructor and ends its own task, even when nothing was made. In one game
 * mode and area, one kind of box must first pass a random draw.
 */
#include <iterator>

#include "actor_class.h"
#include "box_rewards.h"
#include "box_wall.h"
#include "event_props.h"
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
#include "surface_effects.h"
#include "task_tree.h"
#include "wq_kernel.h"
#include "wq_math.h"

namespace {

// Boxes and crates: short words with a key sound, counted, the item's model on the panel.
constexpr u32 word_class_box = word_class_item_model | word_class_short_word | word_class_hit_key_sound;
// Props on a route: a key sound for each hit.
constexpr u32 word_class_route = word_class_hit_key_sound;
// Pins the combined bits to their value, so that a change to one of the word_class constants stops
// the build here instead of quietly altering the boxes' words.
static_assert(word_class_box == 0x400018);

// Both must match before the draw applies; in other modes or areas a kind 4 spawner goes straight
// to its constructor.
constexpr u32 draw_mode = 8, draw_area = 3;  // where kind 4 boxes are only sometimes made
constexpr s32 box_kind = 4;
// Compared by less-than with a draw of 0..99, so 0..11 pass: 12 of the 100 values.
constexpr s32 box_chance = 12;               // in 100
// Applies only after the first draw has passed, so about 0.12 x 0.30 = 3.6 in 100 spawners ask for
// the rare kind, 0.12 x 0.70 = 8.4 for the common one, and about 88 make nothing.
constexpr s32 item_6_chance = 30;            // in 100 of the boxes made
constexpr s16 item_kind_rare = 6, item_kind_common = 11;

// Each call takes a fresh number from wqRand and keeps its remainder, 0..99, so two calls in a row
// give two separate draws.
s32 draw_percent() { return wqRand(0, 32767) % 100; }

} // namespace

// One row per prop kind: its constructor (null makes nothing), the behaviour the generic
// constructor installs (null for the kinds it does not make, so that a prop record never runs a
// behaviour written for another record), its word class and the generic constructor's set-up of
// the kind.
namespace {

// A row's position is its kind number, and the trailing numbers only repeat it, so a row must not
// be moved or dropped; a kind with nothing to make keeps a null row, as 2, 15, 22, 23 and 46 do.
// Rows with prop_create name a behaviour and may leave the set-up null, as 5 and 21 do. Rows with
// another constructor leave both null but can still carry a word class, as 0, 4 and 37 do. The
// array has no written size, so its length is the number of rows typed here.
constexpr prop_kind_row kind_rows[] = {
    { prop_create_box_wall, nullptr, word_class_box, nullptr },                                     // 0
    { shimmer_model_create, nullptr, 0, nullptr },                                                  // 1 shimmer
    { nullptr, nullptr, 0, nullptr },                                                               // 2
    { prop_create_uv_prep, nullptr, 0, nullptr },                                                   // 3
    { prop_create_item_box, nullptr, word_class_box, nullptr },                                     // 4
    { prop_create, prop_static_until_flag_run, 0, nullptr },                                        // 5
    { prop_create, prop_flipbook_loop_run, 0, scenery_prop_set_up },                                // 6
    { prop_create, prop_pendulum_run, 0, prop_set_up_swinging },                                    // 7
    { prop_create, prop_swing_run, 0, prop_set_up_swing_parts },                                    // 8
    { prop_create, prop_pair_anim_run, 0, prop_set_up_pair_anim },                                  // 9
    { prop_create, prop_flipbook_loop_run, 0, scenery_prop_set_up },                                // 10
    { prop_create, prop_flier_run, 0, prop_set_up_falling },                                        // 11
    { prop_create, prop_static_run, 0, scenery_prop_set_up },                                       // 12
    { prop_create, prop_falling_sign_run, 0, prop_set_up_event },                                   // 13
    { prop_create, prop_route_beacon_run, word_class_route, route_prop_set_up },                    // 14
    { nullptr, nullptr, 0, nullptr },                                                               // 15
    { prop_create_water_posts, nullptr, 0, nullptr },                                               // 16
    { prop_create_fallers, nullptr, 0, nullptr },                                                   // 17
    { prop_create, prop_anim_on_flag_run, 0, prop_set_up_anim_on_flag },                            // 18
    { prop_create, prop_route_swing_run, word_class_route, route_prop_set_up },                     // 19
    { prop_create, prop_spinner_run, 0, prop_set_up_swinging },                                     // 20
    { prop_create, prop_loop_model_run, 0, nullptr },                                               // 21
    { nullptr, nullptr, 0, nullptr },                                                               // 22
    { nullptr, nullptr, 0, nullptr },                                                               // 23
    { prop_create_chain, nullptr, 0, nullptr },                                                     // 24
    { prop_create, prop_route_target_run, word_class_route, route_prop_set_up },                    // 25
    { prop_create_water_ripples, nullptr, 0, nullptr },                                             // 26
    { prop_create, prop_flag_anim_run, 0, prop_set_up_event },                                      // 27
    { prop_create, prop_topple_on_flag_run, 0, prop_set_up_event },                                 // 28
    { prop_create_wheel_set, nullptr, 0, nullptr },                                                 // 29
    { prop_create, prop_fly_off_run, 0, nullptr },                                                  // 30
    { prop_create, prop_frame_cycle_run, 0, scenery_prop_set_up },                                  // 31
    { prop_create, prop_gate_run, 0, prop_set_up_event },                                           // 32
    { prop_create, prop_flipbook_run, 0, prop_set_up_end_count },                                   // 33
    { prop_create, floating_crate_run, word_class_box, prop_set_up_floating_crate },                // 34
    { prop_create, prop_fixed_swing_run, 0, nullptr },                                              // 35
    { prop_create, prop_flames_run, 0, scenery_prop_set_up },                                       // 36
    { prop_create_box_pair, nullptr, word_class_box, nullptr },                                     // 37
    { prop_create_knockover_set, nullptr, 0, nullptr },                                             // 38
    { prop_create_stack_set, nullptr, 0, nullptr },                                                 // 39
    { prop_create_glass_set, nullptr, 0, nullptr },                                                 // 40
    { prop_create, prop_planks_run, 0, prop_set_up_swinging },                                      // 41
    { prop_create_world_model, nullptr, 0, nullptr },                                               // 42
    { prop_create, floating_box_run, word_class_box, prop_set_up_floating_box },                    // 43
    { prop_create_anim_set, nullptr, 0, nullptr },                                                  // 44 animated set
    { prop_create, prop_flag_wave_run, 0, nullptr },                                                // 45
    { nullptr, nullptr, 0, nullptr },                                                               // 46
    { prop_create_glow, nullptr, 0, nullptr },                                                      // 47
    { prop_create_lantern, nullptr, 0, nullptr },                                                   // 48
    { prop_create, prop_rocker_run, 0, prop_set_up_falling },                                       // 49
    { prop_create_static_set, nullptr, 0, nullptr },                                                // 50
    { prop_create, prop_static_offset_run, 0, scenery_prop_set_up },                                // 51
    { prop_create_static_pair, nullptr, 0, nullptr },                                               // 52
    { prop_create, prop_fire_run, 0, scenery_prop_set_up },                                         // 53
    { prop_create, prop_drift_on_flag_run, 0, prop_set_up_drift },                                  // 54
    { prop_create_particle_shower, nullptr, 0, nullptr },                                           // 55
    { prop_create, prop_event_swing_run, word_class_route, route_prop_set_up },                     // 56
    { prop_create, prop_shaker_run, 0, prop_set_up_swinging },                                      // 57
    { prop_create, prop_tumbler_run, 0, prop_set_up_falling },                                      // 58
    { prop_create, prop_hit_zone_run, 0, prop_set_up_swinging },                                    // 59
    { prop_create, prop_popper_run, 0, prop_set_up_falling },                                       // 60
    { prop_create_figure_row, nullptr, 0, nullptr },                                                // 61
    { prop_create, crowd_figures_run, 0, prop_set_up_crowd },                                       // 62
    { prop_create, reward_set_run, 0, nullptr },                                                    // 63
    { prop_create, prop_swing_sign_run, 0, prop_set_up_swinging },                                  // 64
    { prop_create_debris_shower, nullptr, 0, nullptr },                                             // 65
    { prop_create_scenery_set, nullptr, 0, nullptr },                                               // 66
    { prop_create, prop_path_swing_run, 0, prop_set_up_path_swing },                                // 67
    { prop_create_bonus_character, nullptr, 0, nullptr },                                           // 68
    { prop_create, prop_end_at_once_run, 0, prop_set_up_small_stub },                               // 69
    { prop_create, prop_end_at_once_run, 0, prop_set_up_drop_stub },                                // 70
    { prop_create, prop_end_at_once_run, 0, prop_set_up_drop_stub },                                // 71
    { prop_create, prop_end_at_once_run, 0, prop_set_up_drop_stub },                                // 72
    { prop_create, prop_path_pose_run, 0, prop_set_up_event },                                      // 73
    { prop_create, prop_raise_flag_19_run, 0, prop_set_up_flag_19 },                                // 74
    { prop_create, prop_raise_flag_20_run, 0, prop_set_up_flag_20 },                                // 75
    { prop_create, prop_end_at_once_run, 0, prop_set_up_small_stub },                               // 76
    { prop_create, prop_stop_effects_run, 0, prop_set_up_stop_effects },                            // 77
    { prop_create, prop_preload_run, 0, nullptr },                                                  // 78
};

} // namespace

// Sized by its rows, so that a row missing or one too many fails the build instead of leaving
// a kind zeroed.
static_assert(std::size(kind_rows) == prop_kind_count, "one row per prop kind");
// The rows themselves have internal linkage; this reference is how other code reaches them,
// without a copy of the table. Its type includes the length, so it binds only to an array of
// exactly prop_kind_count rows.
const prop_kind_row (&g_prop_kinds)[prop_kind_count] = kind_rows;

// The branches exclude each other: a kind out of range is traced, the boxes under the draw take
// their own path, and the rest go by the table. A kind 4 spawner that fails the draw must not
// reach the general branch, since that would call the box's constructor anyway.
void prop_spawn_run(task_header* task) {
    actor* spawner = actor_of(task);
    const s32 kind = prop_spawn_kind(spawner);
    // Tested before the table is touched, because the kind comes from the spawner and serves
    // directly as an index; -1 and 79 are turned away, 0 and 78 pass.
    if (kind < 0 || kind >= prop_kind_count) {
        wqTrace("props: prop kind %d is outside 0..78; nothing made\n", kind);
    } else if (g_game_mode == draw_mode && g_area == draw_area && kind == box_kind) {
        if (draw_percent() < box_chance) {
            // The constructor is handed only the spawner, so the chosen model type has to be
            // stored there before the call. It replaces the type the spawner carried: a draw of 29
            // gives 6, a draw of 30 gives 11.
            spawner->model.model_type = draw_percent() < item_6_chance ? item_kind_rare : item_kind_common;
            g_prop_kinds[kind].create(spawner);
        }
    } else if (g_prop_kinds[kind].create) {
        // Reached only for rows with a constructor; an empty kind such as 15 makes nothing and,
        // unlike a kind out of range, writes no trace line.
        g_prop_kinds[kind].create(spawner);
    }
    // Shared by the branches above, so a spawner gets one attempt and is not tried again. It has
    // to stay last: ending the current task leaves the update, and a constructor placed after it
    // would not run.
    task_end_current();
}
