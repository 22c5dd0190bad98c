// The objects that zombies of kinds 1, 2, 14, 19 and 20 hold in their hands (parts 5 and 8):
// which part still holds one, the variant that follows from what is left, and the throw of
// variants 7 and 8 of kinds 1, 19 and 20.
#pragma once

#include "wq_types.h"

struct actor;

constexpr s32 held_hand_a = 5;   // body part of the first hand
constexpr s32 held_hand_b = 8;   // body part of the second hand

// 1 while the part (5 or 8) of the zombie's kind holds its object.
u32 zombie_hand_holds(const actor* a, s32 part);
// Held objects left in both hands, 0..2.
u32 zombie_items_held(const actor* a);

// After a damaging hit (outcomes 1, 3, 4): the variant follows the hands.
void zombie_update_held_items(actor* a);
// While the zombie stands close (state 2): marks the empty hands lost and sets the variant.
void zombie_check_held_items(actor* a);
// u32 zombie_can_throw(actor*) is in actor_services.h: 1 when a variant-8 zombie may throw now.
// The hand to throw from (5, 8, or 0 for none), setting attack_index; one draw.
s32 zombie_pick_throw_hand(actor* a);
// After a throw: a variant-8 zombie with empty hands walks on as variant 0 (the alternate walk).
void zombie_check_weapons_left(actor* a);

// Empty-hand model and thrown model of a held part model; 0 when the part holds nothing the
// kind can throw. The thrown model of kind 20's first model takes one draw.
// The hand (5 or 8) throws its object: a thrown weapon made from it, the hand left empty, the
// zombie's victim handed over to the weapon. A hand holding nothing throws nothing.
void zombie_throw_weapon(actor* z, s32 part);

u32 zombie_empty_hand_model(s32 kind, s32 part);
u32 zombie_thrown_model(s32 kind, s32 part, u32 part_model);
