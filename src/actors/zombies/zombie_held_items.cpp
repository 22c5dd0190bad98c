/*
 * Works out from the part models what a zombie still has in its hands and keeps its variant in
 * step with that. No separate count is stored: zombie_hand_holds compares a hand's current model
 * with the models that mean "holding", and the variant updates and throw decisions build on it.
 * For a throw, zombie_can_throw decides and claims a victim, zombie_pick_throw_hand chooses the
 * hand, and zombie_check_weapons_left changes the variant once both hands are empty.
 */
#include "camera_slots.h"
#include "zombie_held_items.h"

#include <initializer_list>

#include "actor_record.h"
#include "actor_services.h"
#include "actor_toolbox.h"
#include "part_lost_bits.h"
#include "stage_view_camera.h"
#include "zombie.h"
#include "zombie_bits.h"
#include "zombie_victim.h"

namespace {

constexpr s32 variant_none = 0;
// Variants 0, 1 and 2 equal the number of objects held; zombie_check_held_items relies on this
// when it stores the count directly.
constexpr s32 variant_one = 1;
constexpr s32 variant_two = 2;
constexpr s32 variant_empty_handed = 5;
constexpr s32 variant_thrower = 7;
constexpr s32 variant_runner = 8;
constexpr u32 flag_alternate_walk = 0x8000000;

// The models a hand of a throwing kind holds, the one it shows empty, and how the thrown
// model follows from the held one.
struct hand_row {
    s32 kind;
    s32 part;
    u32 first, last;   // held models
    u32 empty;
};
// Kinds 2 and 14 have no row, so they get 0 as their empty-hand and thrown models;
// zombie_hand_holds tests their models itself.
constexpr hand_row hand_rows[] = {
    { 1, held_hand_a, 8911, 8913, 8916 },  { 1, held_hand_b, 8905, 8907, 8910 },
    { 19, held_hand_a, 9722, 9726, 9719 }, { 19, held_hand_b, 9714, 9718, 9711 },
    { 20, held_hand_a, 9772, 9775, 9769 }, { 20, held_hand_b, 9765, 9768, 9763 },
};

const hand_row* row_of(s32 kind, s32 part) {
    for (const hand_row& r : hand_rows)
        if (r.kind == kind && r.part == part) return &r;
    return nullptr;
}

bool throws_items(s32 kind) { return kind == 1 || kind == 19 || kind == 20; }

// Turns variant 0 into variant 5 once both hand parts are lost. The request bit is cleared with
// it, so the change happens once per request.
void empty_handed_when_both_lost(actor* a) {
    const u8 both = u8(part_lost_mask(held_hand_a) | part_lost_mask(held_hand_b));
    if ((a->behaviour_flags & zb_variant5_when_empty) && a->variant == variant_none && (a->lost_parts & both) == both) {
        a->variant = variant_empty_handed;
        a->behaviour_flags &= ~zb_variant5_when_empty;
    }
}

} // namespace

u32 zombie_hand_holds(const actor* a, s32 part) {
    if (!a || (part != held_hand_a && part != held_hand_b)) return 0;
    const s32 kind = a->model.model_type;
    const u32 m = a->parts[part].part_model;
    if (const hand_row* r = row_of(kind, part)) return m >= r->first && m <= r->last ? 1 : 0;
    if (kind == 2) return m == (part == held_hand_a ? 8954u : 8948u) ? 1 : 0;
    if (kind == 14) return part == held_hand_a && m == 9597 ? 1 : 0;
    return 0;
}

u32 zombie_items_held(const actor* a) { return zombie_hand_holds(a, held_hand_a) + zombie_hand_holds(a, held_hand_b); }

u32 zombie_empty_hand_model(s32 kind, s32 part) {
    const hand_row* r = row_of(kind, part);
    return r ? r->empty : 0;
}

// Maps a held model to the one that flies. Kind 1's first hand gives 8911 - 32 = 8879, and its
// second 8905 - 29 = 8876. Both hands of kind 19 lead to the same range: 9722 - 9091 and 9714 -
// 9083 are both 631.
u32 zombie_thrown_model(s32 kind, s32 part, u32 m) {
    const hand_row* r = row_of(kind, part);
    if (!r || m < r->first || m > r->last) return 0;
    switch (kind) {
    case 1: return m - (part == held_hand_a ? 32u : 29u);
    case 19: return m - (part == held_hand_a ? 9091u : 9083u);
    // Only kind 20 gets here, as row_of has already turned away kinds without a row. Its first
    // model becomes a random one of 636 to 638; the other three map to those in order, so 9773
    // (index 1) gives 636.
    default: {
        const u32 index = m - r->first;
        return index == 0 ? 636u + u32(zombie_rand()) % 3u : 635u + index;
    }
    }
}

void zombie_update_held_items(actor* a) {
    if (!a) return;
    const s32 kind = a->model.model_type;
    const u32 held = zombie_items_held(a);
    switch (kind) {
    case 1:
        if (held == 0) a->variant = variant_none;
        break;
    case 2:
        if (held == 2) a->variant = variant_two;
        else if (held == 1) a->variant = variant_one;
        else {
            // The loop sound is let go only when both hands are empty; one remaining object keeps
            // it.
            zombie_loop_sound_release(a);
            a->variant = variant_none;
        }
        break;
    case 14:
        if (held == 0) a->variant = variant_none;
        break;
    case 19:
    case 20:
        // Variants 7 and 5 are kept even with empty hands.
        if (a->variant != variant_thrower && a->variant != variant_empty_handed && held == 0) a->variant = variant_none;
        break;
    default: break;
    }
    empty_handed_when_both_lost(a);
}

void zombie_check_held_items(actor* a) {
    if (!a) return;
    const s32 kind = a->model.model_type;
    if (kind == 1) {
        if (zombie_items_held(a) == 0) a->variant = variant_none;
        return;
    }
    if (kind != 19 && kind != 20) return;
    if (a->variant == variant_thrower || a->variant == variant_empty_handed) return;
    // Hands must be marked lost before the variant is set from the count. A count of 0 then means
    // both are marked, so the step to variant 5 below needs no test of lost_parts.
    for (const s32 part : { held_hand_a, held_hand_b })
        if (!zombie_hand_holds(a, part)) a->lost_parts |= part_lost_mask(part);
    a->variant = s32(zombie_items_held(a));
    if ((a->behaviour_flags & zb_variant5_when_empty) && a->variant == variant_none) {
        a->variant = variant_empty_handed;
        a->behaviour_flags &= ~zb_variant5_when_empty;
    }
}

// A result of 1 leaves a victim claimed for the zombie, so this is more than a query. The angle
// limit 0x400 is 1/64 of a full turn, about 5.6 degrees.
u32 zombie_can_throw(actor* a) {
    if (!a || a->variant != variant_runner) return 0;
    const s32 kind = a->model.model_type;
    if (!throws_items(kind)) return 0;
    // Only while it faces the camera: against the camera's own yaw (the stage view's yaw is the
    // camera's turned half round already).
    if (!math_angle_within(s32(a->angle_y), camera_displayed_yaw() - 0x8000, 0x400)) return 0;
    // Kind 1 claims a player before it looks at its hands; the others the other way round.
    if (kind == 1) {
        if (!zombie_choose_victim(a)) return 0;
        if (zombie_items_held(a)) return 1;
        // Nothing to throw: the claim would hold the player for nobody.
        zombie_release_victim(a);
        return 0;
    }
    // The hands are tested first, so no claim is made that would have to be released.
    return zombie_items_held(a) && zombie_choose_victim(a) ? 1 : 0;
}

// A coin toss picks the hand to try first, and the other is the fallback. With an object only in
// part 8, either toss returns 8 with attack_index 1. With nothing held it returns 0, and
// attack_index stays 1.
s32 zombie_pick_throw_hand(actor* a) {
    if (!a) return 0;
    a->attack_index = 1;
    if (!throws_items(a->model.model_type)) return 0;
    const bool first_a = (zombie_rand() & 1) == 0;
    const s32 order[2] = { first_a ? held_hand_a : held_hand_b, first_a ? held_hand_b : held_hand_a };
    for (const s32 part : order) {
        if (zombie_hand_holds(a, part)) {
            a->attack_index = part == held_hand_a ? 0 : 1;
            return part;
        }
    }
    return 0;
}

void zombie_check_weapons_left(actor* a) {
    if (!a || a->variant != variant_runner) return;
    if (zombie_items_held(a) == 0) {
        a->flags |= flag_alternate_walk;
        a->variant = variant_none;
    }
}
