// The kind-67 carrier's cargo boxes, typeable only while the carrier has brought them into a
// window of the view, and the kind-44 set of props animated once when shot.
#include <cmath>
#include <cstring>
#include <iterator>

#include "actor_record.h"
#include "actor_registry.h"
#include "camera_slots.h"
#include "event_props.h"
#include "game_state.h"
#include "matrix_transforms.h"
#include "model_bank.h"
#include "prop_kinds.h"
#include "prop_record.h"
#include "prop_services.h"
#include "sound_cues.h"
#include "stage_services.h"
#include "typing_records.h"
#include "word_target.h"
#include "wq_kernel.h"

// Makes cargo boxes that ride on a carrier, and sets out seven props round a spawner from a fixed
// table. prop_cargo_load notes the carrier here under its variant and then makes the boxes;
// prop_cargo_run looks the carrier up again in each run and places its box in the carrier's frame.
// The box's view x decides whether its word may be typed and when the box ends. There is one entry
// per variant, so a second carrier of the same variant takes over the boxes of the first.
actor_ref g_cargo_carriers[cargo_variant_count] = {};

namespace {

constexpr u32 cargo_word_class = 20;
constexpr u32 cue_break = 0x1A16A9;
constexpr s16 cargo_model = 6884;
constexpr s32 cargo_count_limit = 25;
constexpr u32 word_allowed = 0x400;   // the word-target task's bit while the box is in its window

// Places in tenths of 2.5 units (so 2.5 is 10), as the carrier's frame has them.
struct cargo_place {
    // prop_cargo_load multiplies by 0.25, so { 10, 32, -6 } becomes 2.5, 8, -1.5, and an s8
    // reaches no further than -32 to 31.75 units.
    s8 x, y, z;
};
constexpr cargo_place cargo_places_0[] = { { 10, 32, -6 }, { -8, 32, 23 }, { 7, 32, 53 }, { 0, 39, 85 } };
constexpr cargo_place cargo_places_1[] = { { -14, 51, -38 }, { 11, 32, -12 }, { -10, 32, 18 }, { 8, 32, 44 }, { 1, 39, 72 } };
constexpr cargo_place cargo_places_2[] = { { 7, 44, 17 }, { -3, 44, -30 }, { -8, 50, -68 } };
struct cargo_list {
    const cargo_place* places;
    u32 count;
};
constexpr cargo_list cargo_lists[cargo_variant_count] = {
    { cargo_places_0, std::size(cargo_places_0) },
    { cargo_places_1, std::size(cargo_places_1) },
    { cargo_places_2, std::size(cargo_places_2) },
    { nullptr, 0 },
};

bool scene_gives_words() { return g_scene == scene_demo_play || g_scene == scene_stage_play || g_scene == scene_timeline; }

// Null for a box whose word task could not be made or was not wanted in its scene, so callers must
// test it before they touch the flags.
word_target* word_of(prop_record* p) {
    return p->head.task.owner == actor_tag_word_target ? target_of_actor(&p->head) : nullptr;
}

// Kind 44's rows: hundredths from the spawner's place and angle16 angles.
struct anim_set_row {
    s16 x, y, z, pad;
    s32 angle_x, yaw, angle_z;
};
static_assert(sizeof(anim_set_row) == 20);
// The x steps by 4 units from -12 to 12. A yaw of 0x2000 is 45 degrees, as a full turn is 65536.
constexpr anim_set_row anim_set_rows[] = {
    { -1200, 0, 0, 0, 0, 0, 0 },      { -800, 0, -400, 0, 0, 0x2000, 0 }, { -400, 0, 0, 0, 0, 0, 0 },
    { 0, 0, -600, 0, 0, 0x4000, 0 },  { 400, 0, 0, 0, 0, 0, 0 },          { 800, 0, -400, 0, 0, 0x6000, 0 },
    { 1200, 0, 0, 0, 0, 0, 0 },
};
static_assert(std::size(anim_set_rows) == 7);

} // namespace

// Variant 0 ends at 40, beyond the upper edge of its window; the others end at -55, beyond the
// lower edge. A box therefore loses its word before it ends.
cargo_window cargo_window_of(s32 variant) {
    return variant == 0 ? cargo_window{ -40.0f, 30.0f, 40.0f } : cargo_window{ -40.0f, 45.0f, -55.0f };
}

void prop_cargo_load(prop_record* carrier, s16 variant) {
    if (variant < 0 || variant > 2) return;   // variant 3 carries nothing; others are ended by the carrier itself
    g_cargo_carriers[variant] = actor_ref_to(&carrier->head);
    const cargo_list& list = cargo_lists[variant];
    for (u32 i = 0; i < list.count; ++i) {
        prop_record* b = prop_new(prop_cargo_run);
        if (!b) break;
        if (scene_gives_words()) {
            // The owner tag is set only once the child exists, because word_of takes the tag as
            // proof that there is a target to return.
            if (task_header* child = task_create_child(target_task_run, sizeof(word_target), prop_task(b))) {
                task_clear_work(child);
                b->head.task.owner = actor_tag_word_target;
                b->head.word_class = cargo_word_class;
            }
        }
        target_slot_add(&b->head);
        b->section = u8(g_script_section);
        b->index = variant;
        b->position[0] = f32(list.places[i].x) * 0.25f;
        b->position[1] = f32(list.places[i].y) * 0.25f;
        b->position[2] = f32(list.places[i].z) * 0.25f;
        b->value = 1;
        b->anim.tree = 6;
        b->anim.motion = 512;
        b->model = cargo_model;
        b->head.flags = prop_flag_alive;
        b->head.radius = 5.0f;
    }
    // Goes up by one for the whole load, however many boxes were made. The carrier keeps the new
    // total held to 1..25, so a total of 40 is stored as 25.
    ++g_enemy_count;
    const s32 count = s32(g_enemy_count);
    carrier->count = count < 1 ? 1 : count > cargo_count_limit ? cargo_count_limit : count;
}

void prop_cargo_run(task_header* task) {
    prop_record* p = prop_of(task);
    const s32 variant = p->index;
    prop_record* carrier = nullptr;
    if (variant >= 0 && variant < s32(cargo_variant_count))
        carrier = reinterpret_cast<prop_record*>(actor_ref_get(g_cargo_carriers[variant]));
    if (!carrier) prop_end(p);   // nothing carries it any more
    actor& a = p->head;
    const cargo_window w = cargo_window_of(variant);
    const f32 vx = a.view_pos[0];
    word_target* t = word_of(p);
    // Both edges are outside the window. The onscreen-only bit remembers that the box was inside,
    // so the word is released once on the way out: at 29.5 variant 0 has the bit, at 30.5 the bit
    // is cleared and the word let go, and later runs skip the branch.
    if (w.lower < vx && vx < w.upper) {
        if (t) t->flags |= word_allowed;
        a.word_class = (a.word_class & ~word_class_word_off) | word_class_onscreen_only;
    } else if (a.word_class & word_class_onscreen_only) {
        if (t) t->flags &= ~word_allowed;
        a.word_class = (a.word_class & ~word_class_onscreen_only) | word_class_word_off;
        target_release_word(&a);
    }
    if (std::fabs(vx - w.end) < 1.0f) prop_end(p);
    if (a.flags & prop_flag_hit) {
        flash_spawn_at_aim(prop_shot_player(a.flags), p);
        // Set before debris_spawn is handed the prop, so that the variant is already in the record
        // by then.
        p->variant = prop_variant_no_bounce;
        sound_play_cue(cue_break);
        debris_spawn(p);
        prop_count_shot(a.flags, 0);
        prop_end(p);
    }
    // Must follow the hit block, which reads the shooter out of these flags.
    prop_clear_player_bits(p);
    if (!matrix_push(nullptr)) return;
    matrix_set(carrier->world_matrix);
    matrix_multiply_right(camera_displayed_world());
    matrix_translate(p->position[0], p->position[1], p->position[2]);
    matrix_rotate_z(p->angles[2]);
    matrix_rotate_y(p->angles[1]);
    matrix_rotate_x(p->angles[0]);
    // The position is read after the camera's world matrix and before its view matrix; read any
    // later, it would have the view in it. The matrix kept in world_matrix below does include the
    // view.
    matrix_get_position(a.pos);
    matrix_multiply_right(camera_displayed_view());
    model_draw(u32(u16(p->model)));
    matrix_get(p->world_matrix);
    matrix_pop(1);
    // The point is 5 above the box's place, the same as the radius prop_cargo_load gives it.
    const f32 point[3] = { a.pos[0], a.pos[1] + 5.0f, a.pos[2] };
    prop_register_shot(p, point);
    prop_keep_view(p);
}

void prop_create_anim_set(actor* spawner) {
    for (u32 i = 0; i < std::size(anim_set_rows); ++i) {
        prop_record* p = prop_new(prop_anim_on_hit_run);
        // A failed creation stops the set, and the props already made stay.
        if (!p) return;
        const anim_set_row& r = anim_set_rows[i];
        p->value = s16(prop_spawn_value(spawner));
        p->section = u8(g_script_section);
        p->index = s16(i);
        p->position[0] = spawner->pos[0] + f32(r.x) * 0.01f;
        p->position[1] = spawner->pos[1] + f32(r.y) * 0.01f;
        p->position[2] = spawner->pos[2] + f32(r.z) * 0.01f;
        p->angles[0] = r.angle_x, p->angles[1] = r.yaw, p->angles[2] = r.angle_z;
        p->head.radius = 5.0f;
        p->head.flags = prop_flags_new;
        p->anim.tree = 19;
        p->anim.motion = 507;
    }
}
