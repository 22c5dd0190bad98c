/*
 * Turns one player's shot result for this frame into effects, sounds and a body reaction. All
 * three routines take the hit part from g_player_hit_part through hit_part_of and do nothing when
 * it names no part. zombie_hit_react decides by outcome and kind whether the zombie bursts, splits
 * or goes on to zombie_flinch, which picks the motion. Since zombie_hit_react can rewrite the
 * stored part, the effects show the part really shot only if zombie_hit_effects runs before it.
 */
#include "zombie_reactions.h"

#include "actor_record.h"
#include "actor_services.h"
#include "actor_toolbox.h"
#include "hit_effects.h"
#include "motion_tracks.h"
#include "sound_cues.h"
#include "stage_services.h"
#include "zombie_bits.h"
#include "zombie_held_items.h"
#include "zombie_split.h"

namespace {

enum : u32 {
    outcome_none = 0,
    outcome_damaged = 1,
    outcome_blow = 2,
    outcome_severed = 3,
    outcome_finished = 4,
    outcome_no_damage = 5,
};

constexpr s32 part_body = 1;
constexpr s32 part_head = 2;
constexpr s32 part_waist = 9;
constexpr u32 head_about_to_fly = 9450;
constexpr u32 flying_head_model = 9449;
constexpr u32 cue_hit = 0x1116a9;
constexpr u32 cue_hit_kind2 = 0xf16a9;

// A part number from this frame's shot test, or -1 when it names no body part.
s32 hit_part_of(s32 p) {
    if (p < 0 || p > 1) return -1;
    const u32 part = g_player_hit_part[p];
    return part < actor_part_count ? s32(part) : -1;
}

void impact_at(const f32 world[3], u32 kind) {
    effect_impact_request r{};
    for (u32 k = 0; k < 3; ++k) r.position[k] = world[k];
    r.scale[0] = -1.0f;
    r.kind = kind;
    r.facing = 1;
    effect_spawn_impact_direct(&r);
}

} // namespace

void zombie_hit_effects(actor* a, s32 p) {
    const s32 part = hit_part_of(p);
    if (!a || part < 0) return;
    const u32 outcome = g_player_hit_result[p];
    actor_part& hit = a->parts[part];
    f32 hit_point[3] = {};
    // Only these two outcomes use the world point further down; for the others it stays zero and
    // is not read.
    if (outcome == outcome_damaged || outcome == outcome_no_damage) zombie_view_to_world(hit.part_view_pos, hit_point);
    const s16 kind = actor_kind(*a);
    f32 size = 0.0f;
    bool splash = true;
    switch (outcome) {
    case outcome_damaged:
        if (part == part_head && hit.part_model == head_about_to_fly) {
            // The head flies off with its own piece and impact instead of a splash.
            zombie_play_voice(a, 3);
            part_spawn_severed_head(a, flying_head_model);
            impact_at(hit_point, 2);
            sound_play_cue(cue_hit);
            splash = false;
        } else {
            size = 0.75f;
        }
        break;
    case outcome_blow: size = 0.5f; break;
    case outcome_severed:
    case outcome_finished: size = 1.0f; break;
    case outcome_no_damage:
        // A hit without damage ends here: no spray, no splash and no check of held items. The
        // impact is left out on parts with the mesh flag, but the cue plays either way.
        if (!(hit.part_flags & actor_part_mesh)) impact_at(hit_point, kind == 3 ? 0x51 : 3);
        sound_play_cue(kind == 2 ? cue_hit_kind2 : cue_hit);
        return;
    default: return;
    }
    // A blow changes no part, so it gets the half-size splash without the spray or the held item
    // update.
    if (outcome != outcome_blow) {
        effect_spawn_bone_spray(a, part);
        zombie_update_held_items(a);
    }
    if (splash) effect_spawn_bone_splash_scaled(a, part, size);
}

void zombie_hit_react(actor* a, s32 p) {
    s32 part = hit_part_of(p);
    // A finished zombie never flinches: its death takes over.
    if (!a || part < 0 || (a->flags & actor_killed)) return;
    const s16 kind = actor_kind(*a);
    u32 outcome = g_player_hit_result[p];
    if (part == part_head) a->react_part = 2;
    else if (part == part_body) a->react_part = 1;
    if (outcome == outcome_blow) {
        // A blow that changed no part shows on a random one of the first three.
        part = zombie_rand() % 3;
        // Part 1 would send kind 10 into its burst below, because the outcome is about to become
        // damaged; the head takes its place.
        if (kind == 10 && part == part_body) part = part_head;
        // zombie_flinch reads the part from this table again, so the random choice has to be
        // stored. A choice of 0 produces no flinch there.
        g_player_hit_part[p] = u32(part);
        outcome = outcome_damaged;
    }
    switch (outcome) {
    case outcome_damaged:
        // Kind 10 does not flinch at a body hit but goes to state 25 as killed, with p recorded as
        // the killer. The flags set here also stop later hits from starting it again.
        if (kind == 10 && part == part_body && !(a->flags & zombie_flag_no_sever)) {
            a->flags |= actor_killed | zombie_flag_no_sever;
            a->killer = u8(p);
            a->state = 25;
            a->step = 0;
            return;
        }
        zombie_flinch(a, p);
        return;
    case outcome_severed: zombie_flinch(a, p); return;
    case outcome_finished:
        if (part == part_body || part == part_waist) zombie_split(a);
        return;
    default:
        // Kinds 3 and 18 flinch even when the shot did no damage.
        if (kind == 3 || kind == 18) zombie_flinch(a, p);
        return;
    }
}

void zombie_flinch(actor* a, s32 p) {
    const s32 part = hit_part_of(p);
    if (!a || part <= 0 || (a->flags & (actor_attacking | zombie_flag_no_stagger))) return;
    const s32* row = zombie_react_row(actor_kind(*a), a->variant);
    // A missing row or class leaves before any state changes, so such a zombie also keeps a swing
    // it has begun.
    if (!row) return;
    const u16 react_class = part_react_class[part];
    if (react_class >= zombie_react_row_length) return;
    const s32 m = row[react_class];
    if (a->state == 3 && a->step == 2) {
        // The swing is broken off before its hit frame.
        a->state = 4;
        a->step = 0;
    }
    // Parts below the waist number react on track 1 while the main motion goes on; the waist and
    // higher numbers, or zb_stagger_always, replace the whole body's motion.
    if (part < part_waist && !(a->behaviour_flags & zb_stagger_always)) {
        if (!(a->behaviour_flags & zb_reaction_option)) {
            a->behaviour_flags |= zb_react_upper;
            motion_play_track1_loops(a->model, 1, m, 0, 1, a->hit_result == outcome_severed ? 20 : 10);
            a->flags |= actor_hit_reaction;
            return;
        }
        // The option's reactions are the arm and head entries after the side step; a row
        // without them (or an unknown react_part) plays the side step.
        const s32* motions = zombie_motion_row(actor_kind(*a), a->variant);
        // react_part 0, 1 and 2 select entries 4, 5 and 6 of the motion row.
        const u32 index = a->react_part >= 0 && a->react_part <= 2 ? 4u + u32(a->react_part) : 4u;
        if (motions) motion_play_track1(a->model, 1, motions[index], 0, 10);
        if (a->react_part != 0) {
            // This flag makes the test at the top turn away further flinches until other code
            // clears it.
            a->flags |= zombie_flag_no_stagger;
            if (a->variant != 4 && a->hp > 0) {
                a->behaviour_flags |= zb_reaction_hold;
                a->flags |= actor_hit_reaction;
                return;
            }
        }
    } else {
        a->behaviour_flags = (a->behaviour_flags & ~zb_react_upper) | zb_react_whole;
        motion_set(a->model, m);
    }
    a->flags |= actor_hit_reaction;
}
