#include "large_zombie_attack_tables.h"

#include "actor_record.h"
#include "large_zombie.h"
#include "zombie_bits.h"

namespace {

constexpr zombie_leap_record rec(s32 ma, s32 sa, s32 ba, s32 to_b, s32 mb, s32 sb, s32 bb, s32 to_c, s32 mc, s32 sc,
                                 s32 bc, s32 end) {
    return { { ma, sa, ba, to_b, mb, sb, bb, to_c, mc, sc, bc, end } };
}
// One motion split into take-off, flight and landing.
constexpr zombie_leap_record one(s32 m, s32 to_b, s32 to_c, s32 end, s32 blend_c = 0) {
    return rec(m, 0, 5, to_b, m, to_b + 1, 5, to_c, m, to_c + 1, blend_c, end);
}

// Leap attacks. Frames past each record's end are the strike the zombie plays on the attack
// point (step 2 of the leap attack).
constexpr zombie_leap_record leap_332 = one(332, 22, 46, 47);
constexpr zombie_leap_record leap_331 = one(331, 22, 46, 47);
constexpr zombie_leap_record leap_313 = rec(313, 0, 5, 21, 313, 22, 0, 41, 313, 42, 0, 43);
constexpr zombie_leap_record leap_328 = one(328, 20, 40, 42);
constexpr zombie_leap_record leap_327 = one(327, 20, 40, 42);
constexpr zombie_leap_record leap_323 = one(323, 20, 40, 42);
constexpr zombie_leap_record leap_322 = one(322, 20, 40, 42);
constexpr zombie_leap_record leap_336 = one(336, 20, 40, 42);
constexpr zombie_leap_record leap_335 = one(335, 20, 40, 42);
constexpr zombie_leap_record leap_318 = one(318, 20, 45, 47);
constexpr zombie_leap_record leap_3 = one(3, 10, 20, 30);
// Kind 24's leaps by surface: one motion to fly, its landing strike after.
constexpr zombie_leap_record k24_leap(s32 fly, s32 land) { return rec(fly, 0, 5, 10, fly, 11, 5, 20, land, 0, 0, 10); }
constexpr zombie_leap_record leap_k24_ground = k24_leap(531, 534);
constexpr zombie_leap_record leap_k24_wall_a = k24_leap(545, 547);
constexpr zombie_leap_record leap_k24_wall_b = k24_leap(535, 537);
constexpr zombie_leap_record leap_k24_ceiling = k24_leap(553, 555);

// Retreats.
constexpr zombie_leap_record retreat_bite = rec(311, 30, 5, 38, 311, 39, 0, 65, 311, 66, 0, 79);
constexpr zombie_leap_record retreat_311 = rec(311, 0, 5, 38, 311, 39, 0, 65, 311, 66, 0, 79);
constexpr zombie_leap_record retreat_kind22 = rec(1, 3, 5, 16, 1, 17, 5, 24, 1, 25, 5, 34);
constexpr zombie_leap_record k24_retreat(s32 m) { return rec(m, 0, 5, 1, m, 2, 5, 21, m, 22, 0, 43); }
constexpr zombie_leap_record retreat_k24[4] = { k24_retreat(532), k24_retreat(546), k24_retreat(536), k24_retreat(554) };

using L = large_zombie_leap_attack;
constexpr u32 A = lz_mask_arm_a, B = lz_mask_arm_b, N = lz_mask_no_arm;
constexpr s32 E = lz_hit_at_leap_end;

// A row holds choices 0, 1, 2 (never chosen: as 1) and 3. Choices 4..6 (kind 23's close
// attacks) read the columns of 0, 1 and 3.
struct attack_row {
    L choice[4];
};
// Swipes with the arm of part 5 (value 2) and of part 8 (value 3), then choice 3.
constexpr attack_row arms(const zombie_leap_record& a, s32 hit_a, const zombie_leap_record& b, s32 hit_b, L last) {
    return { { L{ &a, hit_a, 2, A }, L{ &b, hit_b, 3, B }, L{ &b, hit_b, 3, B }, last } };
}
// The lunge that strikes once the leap is over, with either arm, then choice 3.
constexpr attack_row lunge(L last) {
    return { { L{ &leap_3, E, 6, A }, L{ &leap_3, E, 6, B }, L{ &leap_3, E, 6, B }, last } };
}
constexpr L k24(const zombie_leap_record& r) { return L{ &r, 15, 9, N }; }
constexpr L k24_end(const zombie_leap_record& r) { return L{ &r, E, 9, N }; }
constexpr L bite{ &leap_313, 41, 7, N };

// Every variant strikes alike from the walls and the ceiling.
constexpr attack_row from_wall_a = arms(leap_328, 52, leap_327, 53, k24(leap_k24_wall_a));
constexpr attack_row from_wall_b = arms(leap_323, 52, leap_322, 53, k24(leap_k24_wall_b));
constexpr attack_row from_ceiling = arms(leap_336, 63, leap_335, 53, k24(leap_k24_ceiling));
constexpr attack_row scripted_ground(L last) { return arms(leap_318, 66, leap_318, 66, last); }

// Rows: attack surfaces 0..7 (ground, wall A, wall B, ceiling, then the same from a scripted
// state).
struct variant_attacks {
    attack_row surface[large_zombie_attack_surfaces];
};
// Variant 0 (kinds 24 and 25).
constexpr variant_attacks plain_attacks = { {
    arms(leap_332, 62, leap_331, 64, bite), from_wall_a, from_wall_b, from_ceiling,
    scripted_ground(L{ &leap_313, E, 7, N }), lunge(bite), lunge(bite), lunge(bite),
} };
// Variants 1 (kind 22) and 2 (kind 23's scripted leaps): they lunge from the ground; from a wall
// or the ceiling they strike as variant 0 does.
constexpr variant_attacks lunging_attacks = { {
    lunge(bite), from_wall_a, from_wall_b, from_ceiling,
    scripted_ground(k24(leap_k24_ground)), lunge(bite), lunge(bite), lunge(bite),
} };
// Variant 3 (kinds 24 and 25): kind 24's leaps by the surface it leaves.
constexpr variant_attacks crawler_attacks = { {
    arms(leap_332, 62, leap_331, 64, k24(leap_k24_ground)), from_wall_a, from_wall_b, from_ceiling,
    scripted_ground(k24_end(leap_k24_ground)), lunge(k24_end(leap_k24_wall_a)), lunge(k24_end(leap_k24_wall_b)),
    lunge(k24_end(leap_k24_ceiling)),
} };
constexpr const variant_attacks* leap_attacks[large_zombie_variant_count] = { &plain_attacks, &lunging_attacks,
                                                                              &lunging_attacks, &crawler_attacks };

using C = large_zombie_close_attack;
constexpr C arm_a{ 9, 316, 20.0f, 48, 6, A };
constexpr C arm_b{ 8, 316, 20.0f, 48, 6, B };
constexpr C bite_close{ 9, 316, 20.0f, 48, 7, N };
constexpr large_zombie_close_attack close_plain[large_zombie_choice_count] = { arm_a, arm_b, arm_b, bite_close,
                                                                                arm_a, arm_b, bite_close };
// Kind 23: its swing at reach 25 (choices 0 to 3) and its strikes while it rises (4 to 6).
constexpr C swing(s16 value) { return C{ 480, 482, 25.0f, 35, value, N }; }
constexpr C rise_a{ 474, 482, 20.0f, 22, 0, A };
constexpr large_zombie_close_attack close_kind23[large_zombie_choice_count] = {
    swing(0), swing(1), swing(1), swing(7), rise_a, { 473, 482, 20.0f, 40, 1, B }, rise_a,
};

s32 clamp_variant(s32 v) { return v >= 0 && v < large_zombie_variant_count ? v : 0; }

// Per lost_parts & 7: the two choices a zombie with both arms picks between, or the one left.
struct choice_row {
    s8 first, second;
};
constexpr choice_row choice_rows[8] = { { 0, 1 }, { 0, 1 }, { 1, 1 }, { 1, 1 }, { 0, 0 }, { 0, 0 }, { 3, 3 }, { 3, 3 } };

} // namespace

s32 large_zombie_choice_of(s32 variant, u32 lost_parts, u16 r) {
    const choice_row row = choice_rows[lost_parts & 7u];
    // Columns 0..4 take the first choice, 5..9 the second.
    s32 c = ((r >> 4) % 10) < 5 ? row.first : row.second;
    if (clamp_variant(variant) == 2) c = c == 3 ? 6 : c + 4;
    return c;
}

s32 large_zombie_attack_surface(const actor* a) {
    const u32 f = a->behaviour_flags;
    const s32 ceiling = (f & lz_ceiling) ? 1 : 0, wall_b = (f & lz_wall_b) ? 1 : 0, wall_a = (f & lz_wall_a) ? 1 : 0;
    const s32 scripted = (f & lz_scripted_attack) ? 1 : 0;
    const s32 s = 3 * ceiling + 2 * (wall_b + 2 * scripted) + wall_a;
    return s < large_zombie_attack_surfaces ? s : large_zombie_attack_surfaces - 1;   // two wall bits at once
}

const large_zombie_leap_attack& large_zombie_leap_attack_of(s32 variant, s32 choice, s32 surface) {
    static const s32 column[large_zombie_choice_count] = { 0, 1, 2, 3, 0, 1, 3 };
    const s32 c = choice >= 0 && choice < large_zombie_choice_count ? column[choice] : 3;
    const s32 s = surface >= 0 && surface < large_zombie_attack_surfaces ? surface : 0;
    return leap_attacks[clamp_variant(variant)]->surface[s].choice[c];
}

const large_zombie_close_attack& large_zombie_close_attack_of(s32 variant, s32 choice) {
    const s32 c = choice >= 0 && choice < large_zombie_choice_count ? choice : 3;
    return clamp_variant(variant) == 2 ? close_kind23[c] : close_plain[c];
}

const zombie_leap_record& large_zombie_retreat_record(const actor* a) {
    const s32 kind = actor_kind(*a);
    if (kind == 24) {
        const s32 s = large_zombie_attack_surface(a) & 3;
        return retreat_k24[s];
    }
    // Kind 23 reaches the retreat only by falling while it backs off: it leaps as a biter does.
    if (a->large.attack_choice == 3 || kind == 23) return retreat_bite;
    if (kind == 22) return retreat_kind22;
    return retreat_311;
}

bool large_zombie_arm_whole(s32 kind, s32 part, u32 model) {
    if (kind == 22 && part == 5) return model == 10058 || (model >= 10053 && model <= 10055);
    if (kind == 22 && part == 8) return model == 10051 || (model >= 10046 && model <= 10048);
    if (kind == 24 && part == 5) return model == 10139;
    if (kind == 24 && part == 8) return model == 10135;
    return false;
}

u32 large_zombie_arm_stump(s32 kind, s32 part) {
    if (kind == 22) return part == 5 ? 10052 : part == 8 ? 10045 : 0;
    if (kind == 24) return part == 5 ? 10137 : part == 8 ? 10133 : 0;
    return 0;
}

u32 large_zombie_arm_thrown_model(s32 kind, s32 part, u32 model) {
    if (!large_zombie_arm_whole(kind, part, model)) return 0;
    if (kind == 24) return part == 5 ? 10122 : 10121;
    if (part == 5) return 10032 + (model == 10058 ? 0 : model - 10052);
    return 10028 + (model == 10051 ? 0 : model - 10045);
}

u32 large_zombie_arm_regrown(s32 kind, s32 part) {
    if (kind == 24) return part == 5 ? 10139 : part == 8 ? 10135 : 0;
    if (kind != 22 || (part != 5 && part != 8)) return 0;
    // One time in four the plain arm, else one of the three others.
    if (zombie_rand() % 4 == 0) return part == 5 ? 10058 : 10051;
    return (part == 5 ? 10053u : 10046u) + zombie_rand() % 3;
}
