// How a common zombie shows one player's hit that did not finish it: the effects and cues of
// every hit, the flinch of the hit body part over the walk, the stagger that stops the whole
// body, the burst finish of kind 10 and the cut at the waist.
#pragma once

#include "wq_types.h"

struct actor;

// Effects and cues of player p's hit this frame (finished or not).
void zombie_hit_effects(actor* a, s32 p);
// Reaction to player p's hit on a zombie that is not finished.
void zombie_hit_react(actor* a, s32 p);
// The flinch (or stagger) of the part that player p hit.
void zombie_flinch(actor* a, s32 p);
