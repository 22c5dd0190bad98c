// The type 0x44 spawner and the linked props' constructors.
#include <cmath>
#include <iterator>

#include "actor_record.h"
#include "actor_toolbox.h"
#include "box_rewards.h"
#include "game_state.h"
#include "item_crates.h"
#include "linked_props.h"
#include "matrix_transforms.h"
#include "prop_kinds.h"
#include "prop_record.h"
#include "scenery_props.h"
#include "stage_set_common.h"
#include "stage_services.h"
#include "wq_kernel.h"
#include "wq_math.h"

namespace {

// Indexed directly by the spawner's spawn_param, so the order of entries is the variant numbering.
// linked_create_gate stands at both 1 and 4 and tells them apart by itself.
constexpr linked_create_fn linked_prop_table[] = {
    linked_create_tree_shutter, linked_create_gate,      linked_create_gate_pair,    linked_create_tree,
    linked_create_gate,         linked_create_door_frame, linked_create_torn_door,   linked_create_tree_scaled,
    linked_create_collapse,     linked_create_barrier,   linked_create_frame_cycle,  linked_create_lift,
    linked_create_slider,       linked_create_riser,     linked_create_static,       linked_create_item_box,
    linked_create_floating_crate, linked_create_solid,
};
// This catches a missing or extra entry, but not two entries that have changed places.
static_assert(std::size(linked_prop_table) == linked_variant_count);

template <typename T> T data(const actor* s, u32 at) { return set_piece_data_as<T>(*s, at, T{}); }

// Position, placement yaw and the z angle from the spawner; model angle y 0; flags 0x51.
prop_record* make(task_update_fn run, const actor* s, bool solid = true) {
    // mesh_id starts at -1, so a prop whose constructor reads no mesh is passed over by
    // linked_register unless the caller forces it.
    prop_record* p = prop_new(run);
    if (!p) return nullptr;
    for (u32 c = 0; c < 3; ++c) p->position[c] = s->pos[c];
    p->target_angle = s32(s->angle_y);
    p->angles[2] = s32(s->angle_z);
    p->scale[0] = p->scale[1] = p->scale[2] = 1.0f;
    p->head.mesh_id = -1;
    if (solid) p->head.flags |= linked_flags_solid_mesh;
    p->index = s16(s->spawn_param);
    return p;
}

void model_and_mesh(prop_record* p, const actor* s) {
    p->model = data<s16>(s, linked_at_model);
    p->head.mesh_id = data<s32>(s, linked_at_mesh);
}
// Two neighbouring bytes: the first is the flag linked_trigger reads, the second the one that ends
// the prop for most of these behaviours.
void flags_at(prop_record* p, const actor* s, u32 at) {
    p->counters[0] = data<u8>(s, at);
    p->counters[1] = data<u8>(s, at + 1);
}
void scale_at(prop_record* p, const actor* s, u32 at) {
    for (u32 c = 0; c < 3; ++c) p->scale[c] = data<f32>(s, at + 4 * c);
}

} // namespace

void linked_prop_create(task_header* task) {
    actor* s = &set_piece_actor(task);
    const u32 variant = s->spawn_param;
    // The variant is checked before it indexes the table, and the data size before a constructor
    // reads from the data.
    if (variant >= std::size(linked_prop_table)) {
        wqTrace("linked props: variant %u is outside the table; nothing made\n", variant);
    } else if (s->spawn_data_size < linked_data_size) {
        wqTrace("linked props: the variant data holds %u of %u bytes; nothing made\n", s->spawn_data_size, linked_data_size);
    } else {
        linked_prop_table[variant](s);
    }
    // The spawner is killed on every path, including the failed ones, so a constructor must copy
    // whatever its prop needs later.
    actor_kill(s);
}

void linked_create_tree_shutter(actor* s) {
    prop_record* p = make(linked_tree_shutter_run, s);
    if (!p) return;
    model_and_mesh(p, s);
    // Tree and capture channel go together: linked_tree_shutter_run picks its list of cue frames
    // by tree 2 and captures the channel stored here.
    const bool tree2 = p->model == 5221;
    p->anim.tree = tree2 ? 2 : 3;
    p->counters[3] = tree2 ? 2 : 1;   // the capture channel
    p->anim.motion = 510;
    p->head.radius = 40.0f;
    for (f32& c : p->position) c = 0.0f;   // the keys are in world space
}

void linked_create_tree(actor* s) {
    prop_record* p = make(linked_tree_run, s);
    if (!p) return;
    p->head.mesh_id = data<s32>(s, linked_at_mesh);
    flags_at(p, s, linked_at_flags32);
    p->anim.tree = 11;
    p->anim.motion = 509;
    p->head.radius = 5.0f;
    // The model is chosen by stage here and is not read from the variant data.
    p->model = g_stage == 0 ? 6339 : 6737;
}

void linked_create_tree_scaled(actor* s) {
    prop_record* p = make(linked_tree_scaled_run, s);
    if (!p) return;
    p->variant = s8(data<s16>(s, linked_at_byte0));
    model_and_mesh(p, s);
    p->counters[4] = data<s32>(s, linked_at_swing);
    flags_at(p, s, linked_at_word16);
    // The third byte of the word, right behind the two flags, goes to the item field.
    p->item = s8(data<u8>(s, linked_at_word16 + 2));
    scale_at(p, s, linked_at_scale);
    p->amplitude = 1.0f;
    p->anim.tree = 15;
    p->anim.motion = 497;
}

void linked_create_barrier(actor* s) {
    prop_record* p = make(linked_barrier_run, s, false);
    if (!p) return;
    p->model = data<s16>(s, linked_at_model);
    flags_at(p, s, linked_at_flags32);
}

void linked_create_frame_cycle(actor* s) {
    prop_record* p = make(prop_frame_cycle_run, s, false);
    if (!p) return;
    p->value = data<s16>(s, linked_at_byte0);
    p->model = data<s16>(s, linked_at_model);
    scale_at(p, s, linked_at_scale);
    // The spawner's z angle carries a count for this variant, so the angle that make copied has to
    // be cleared before the prop is drawn.
    p->angles[0] = p->angles[1] = 0;
    p->angles[2] = 0;
    p->counters[1] = s32(s16(s->angle_z));   // the end count
    p->section = u8(g_script_section);
}

void linked_create_lift(actor* s) {
    prop_record* p = make(linked_lift_run, s);
    if (!p) return;
    model_and_mesh(p, s);
    flags_at(p, s, linked_at_flags32);
}

void linked_create_slider(actor* s) {
    prop_record* p = make(linked_slider_run, s);
    if (!p) return;
    model_and_mesh(p, s);
    flags_at(p, s, linked_at_flags32);
    const f32 speed = data<f32>(s, linked_at_word16);
    // The yaw gives the direction of travel only; the angle used for drawing is set to 0.
    const s32 yaw = p->target_angle;
    p->target_angle = 0;
    p->velocity[0] = wqSin(3.14159265f / 2.0f) * speed;
    // A yaw of 0 becomes 16384, a quarter turn, whose cosine is about 0, so the slider moves along
    // x alone. A yaw of 49152 wraps to 0 and adds the full speed along z.
    p->velocity[2] = wqCos(angle_to_radians(s32(u32(yaw + 16384) & 0xFFFFu))) * speed;
    p->base[1] = f32(data<s32>(s, linked_at_scale));   // the travel limit
    // For these models the spawner's position is local to a fixed frame and is converted once
    // here. If the push fails, the general placement set above stays.
    if (p->model >= 2873 && p->model <= 2876 && matrix_push(nullptr)) {
        // Placed in the yard's own frame.
        matrix_identity();
        matrix_translate(557.5f, g_area == 0 ? -57.8f : 2492.2f, -9880.2f);
        matrix_rotate_y(30037);
        const f32 local[3] = { p->position[0], p->position[1], p->position[2] };
        matrix_transform_point(local, p->position);
        matrix_pop(1);
        p->target_angle = 30037;
        // The sine of 4.45 is about -0.97, so x travel is reversed and slightly slower; the z
        // speed from above is kept.
        p->velocity[0] = wqSin(4.45f) * speed;
    }
}

void linked_create_riser(actor* s) {
    prop_record* p = make(linked_riser_run, s);
    if (!p) return;
    model_and_mesh(p, s);
    flags_at(p, s, linked_at_flags32);
    // The stored value is a rise above the starting height: 30 with a start at 10 makes the riser
    // stop at 40.
    p->floor = f32(data<s32>(s, linked_at_scale)) + s->pos[1];
}

void linked_create_static(actor* s) {
    prop_record* p = make(linked_static_run, s, false);
    if (!p) return;
    p->value = s16(data<u8>(s, linked_at_byte0));
    p->model = data<s16>(s, linked_at_model);
    // The scale takes the place where other variants keep their mesh, so no mesh is read and
    // mesh_id stays at -1.
    scale_at(p, s, linked_at_mesh);   // offsets 8, 12, 16
    p->angles[0] = s32(s->angle_x);
    p->angles[1] = s32(s->angle_y);
    p->angles[2] = s32(s->angle_z);
    p->section = u8(g_script_section);
}

// A spawner as the prop kinds' constructors read it, from the variant data.
static actor as_prop_spawner(const actor* s, s16 parameter, u16 value) {
    // The changes go into a copy because the constructors expect their parameter in model_type and
    // their value in hp, while the real spawner should keep its own.
    actor k = *s;
    k.model.model_type = parameter;
    k.hp = s16(value);
    return k;
}

void linked_create_item_box(actor* s) {
    const bool none = (g_stage == 1 && g_area == 21) || (g_stage == 2 && (g_area == 1 || g_area == 4 || g_area == 8)) ||
                      (g_stage == 5 && g_area == 1);
    // In these areas nothing is made, yet linked_prop_create still kills the spawner.
    if (none) return;
    actor k = as_prop_spawner(s, s16(data<u8>(s, linked_at_model)), data<u8>(s, linked_at_byte0));
    prop_create_item_box(&k);
}

void linked_create_floating_crate(actor* s) {
    // The crate bypasses make: only the position is set here, and floating_crate_set_up does the
    // rest from the adapted spawner.
    prop_record* p = prop_new(floating_crate_run);
    if (!p) return;
    for (u32 c = 0; c < 3; ++c) p->position[c] = s->pos[c];
    actor k = as_prop_spawner(s, s16(data<u8>(s, linked_at_model)), data<u8>(s, linked_at_byte0));
    k.angle_x = u32(data<s32>(s, linked_at_mesh));   // the item count set-up's word
    floating_crate_set_up(p, &k);
}

void linked_create_solid(actor* s) {
    prop_record* p = make(linked_solid_run, s, false);
    if (!p) return;
    model_and_mesh(p, s);
    p->head.flags |= actor_alive;
    // make was told not to set the solid flags because they depend on the mesh. Without one, the
    // record gets a radius of 8 and a different flag, and linked_solid_run registers it all the
    // same.
    if (p->head.mesh_id == -1) {
        p->head.flags |= 0x80000000u;
        p->head.radius = 8.0f;
    } else {
        p->head.flags |= 0x50;
    }
    p->counters[4] = data<s32>(s, linked_at_swing);
    p->item = s8(data<u8>(s, linked_at_byte0));
    flags_at(p, s, linked_at_word16);
    scale_at(p, s, linked_at_scale);
}
