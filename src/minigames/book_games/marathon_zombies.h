// The marathon's zombies: one for each word near the runner, kept in a 16-entry list of checked
// handles. A zombie walks in from the far side of its lane as its word nears the fail line,
// loses a part on each right key of its word and dies on the last; after a failed run the
// zombies near the runner attack, and at the end every zombie is dismissed.
#pragma once

#include "actor_ref.h"
#include "wq_types.h"

struct actor;
struct marathon_word;

constexpr u32 marathon_zombie_slots = 16;
constexpr s32 marathon_zombie_words_ahead = 15;

struct marathon_zombie_list {
    actor_ref entries[marathon_zombie_slots];
    f32 stored_x[marathon_zombie_slots];   // the x the game gave the entry's zombie last time
};
extern marathon_zombie_list g_marathon_zombies;

// A word's place in the zombies' lane: 40 at the ribbon origin, -30 at the fail line.
f32 marathon_zombie_lane_x(f32 screen_x, f32 origin_x, f32 fail_x);
// The part a right key knocks off: the second of a group (0..4), or its first when the second
// is off; a kind-10 zombie loses its head (part 2) for part 1. -1 for a group outside them.
s32 marathon_zombie_part(const actor* z, u32 group);

void marathon_zombies_reset();
// One frame while the run goes on.
void marathon_zombies_update();
// After the end flag of a run not finished: the zombies near the runner strike.
void marathon_zombies_attack();
void marathon_zombies_dismiss();
// A right key of the word that carries the zombie; the last key kills it. The shot shows on
// the zombie (marathon_zombie_aim).
void marathon_zombie_hit(marathon_word& w, bool last_key);
// Player 0's aim point onto the zombie: the part it was hit at, or its body.
void marathon_zombie_aim(const actor& z);
