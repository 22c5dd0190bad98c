// The marathon's zombies: made, moved with their words, hit, set on the runner and dismissed.
#include "marathon_zombies.h"

#include <cmath>

#include "actor_class.h"
#include "actor_record.h"
#include "marathon_game.h"
#include "stage_view_camera.h"
#include "target_typing.h"
#include "task_tree.h"
#include "type_data_size.h"
#include "wq_math.h"
#include "zombie.h"
#include "zombie_bits.h"

// Ties actors in a fixed list to the words of the marathon's ribbon. Each update walks the words
// in order, drops handles that no longer resolve, creates or releases at most one zombie, and
// places the others from the run's scroll and typed letters. The list and the word both hold the
// handle, so a zombie can lose its word and still occupy an entry until its actor is gone. Hits go
// through the word's handle, while attack and dismissal go through the list.
marathon_zombie_list g_marathon_zombies;

namespace {

constexpr s16 state_attack = 1, state_gone = 6, state_dismissed = 10;
constexpr s16 attack_step = 3;
constexpr u32 dismiss_flag = 0x80000000u;
constexpr s32 head_part = 2;
constexpr s32 head_kind = 10;   // a kind whose part 1 is its head
// Body-part pairs a right key knocks off; far zombies (or not of class 4) use all five.
// The zombies' type data: kind 0, variant 0, standing in their lane (state 5) while the game
// moves them. The game object's own record holds no zombie data.
const u8 zombie_data[zombie_type_data] = { 0, 0, 5, 0 };
const s32 part_groups[5][2] = { { 2, 1 }, { 3, 4 }, { 6, 7 }, { 10, 11 }, { 13, 14 } };

marathon_zombie_list& L = g_marathon_zombies;
marathon_game& G = g_marathon_game;

// Task and serial must both match, so a task reused for another actor is not taken for the old
// zombie. Gives -1 for a handle that no longer resolves.
s32 entry_of(const actor_ref& r) {
    if (!actor_ref_get(r)) return -1;
    for (u32 e = 0; e < marathon_zombie_slots; ++e)
        if (L.entries[e].task == r.task && L.entries[e].serial == r.serial) return s32(e);
    return -1;
}
s32 free_entries() {
    s32 n = 0;
    for (const actor_ref& r : L.entries) n += actor_ref_get(r) ? 0 : 1;
    return n;
}
bool walking(const actor* z) { return !(z->behaviour_flags & zb_dying) && z->state != state_dismissed; }
void dismiss(actor* z) {
    z->behaviour_flags |= dismiss_flag;
    z->state = state_dismissed;
    z->step = 0;
}
f32 screen_x(const marathon_word& w) { return G.origin_x - G.scroll + w.x; }

// Takes the first entry whose actor is gone. With a full list or a failed task creation the word
// stays without a zombie, and a later update can try again.
void make_zombie(marathon_word& w) {
    s32 e = 0;
    while (e < s32(marathon_zombie_slots) && actor_ref_get(L.entries[e])) ++e;
    if (e == s32(marathon_zombie_slots)) return;
    task_header* t = task_create(zombie_init, sizeof(actor));
    if (!t) return;
    // Must come before the fields below are filled, since it clears the work area they live in.
    task_clear_work(t);
    actor* z = actor_of(t);
    z->pos[0] = 40.0f, z->pos[1] = 2.0f, z->pos[2] = -309.0f;
    z->angle_y = 0x4000;
    z->flags = 0x70001;
    z->hp = 100, z->hp_initial = 100;
    z->spawn_data = zombie_data;
    z->spawn_data_size = sizeof zombie_data;
    L.entries[e] = actor_ref_to(z);
    L.stored_x[e] = z->pos[0];
    w.zombie = L.entries[e];
}

} // namespace

f32 marathon_zombie_lane_x(f32 sx, f32 origin_x, f32 fail_x) {
    const f32 span = fail_x - origin_x;
    if (span == 0.0f) return 40.0f;
    return 40.0f - (sx - origin_x) * 70.0f / span;
}

s32 marathon_zombie_part(const actor* z, u32 group) {
    if (group >= 5) return -1;
    const s32 second = part_groups[group][1];
    // Once both parts of a pair are off, the first is returned again.
    const s32 part = (z->parts[second].part_flags & actor_part_lost) ? part_groups[group][0] : second;
    return actor_kind(*z) == head_kind && part == 1 ? head_part : part;
}

void marathon_zombies_reset() { L = marathon_zombie_list{}; }

void marathon_zombies_update() {
    const s32 last = G.word + marathon_zombie_words_ahead;
    for (s32 i = 0; i < G.word_count; ++i) {
        marathon_word& w = g_marathon_words[i];
        if (w.zombie.task && entry_of(w.zombie) < 0) w.zombie = actor_ref{};
        const bool in_range = i >= G.word && i <= last;
        if (!in_range) {
            if (!w.zombie.task) continue;
            // Only a full list forces the zombie out; otherwise it just loses its word and is no
            // longer moved from here.
            if (free_entries() == 0) dismiss(actor_ref_get(w.zombie));
            w.zombie = actor_ref{};
            // Ends the pass after one release, as the return below does after one creation
            // attempt; later words are not moved this frame.
            return;
        }
        if (!w.zombie.task) {
            const f32 lane = marathon_zombie_lane_x(screen_x(w), G.origin_x, G.fail_x);
            if (lane < -30.0f || lane > 40.0f) continue;
            if (free_entries() > 0) make_zombie(w);
            return;
        }
        actor* z = actor_ref_get(w.zombie);
        if (!walking(z)) continue;
        const s32 e = entry_of(w.zombie);
        f32 sx = screen_x(w);
        const bool typing = i == G.word && w.prompt.typed_length > 0;
        if (i == G.word) {
            // The current word's zombie follows the typing position instead of the word's start,
            // up to 80 short of the slot's end: at most 120 along a slot of 200.
            const f32 typed = marathon_typed_x(w), most = w.width - 80.0f;
            sx += typed < most ? typed : most;
        }
        f32 x = marathon_zombie_lane_x(sx, G.origin_x, G.fail_x);
        if (typing) {
            // Right keys push the zombie back up the lane, but no farther than 28.
            if (x > 28.0f) x = 28.0f;
            // A zombie hit back does not step forward again; one thrown back keeps its place.
            if (x > z->pos[0]) x = L.stored_x[e];
            else if (z->flags & 0x40000000u) x = z->pos[0];
        }
        z->pos[0] = x;
        L.stored_x[e] = x;
    }
}

void marathon_zombies_attack() {
    for (const actor_ref& r : L.entries) {
        actor* z = actor_ref_get(r);
        // Zombies already attacking are skipped, so calling this again does not restart their
        // attack.
        if (!z || !(z->flags & actor_alive) || z->state == state_dismissed || z->state == state_attack) continue;
        if (z->pos[0] < -10.0f || z->pos[0] > 20.0f) continue;
        z->state = state_attack;
        z->step = attack_step;
    }
}

void marathon_zombies_dismiss() {
    for (const actor_ref& r : L.entries) {
        actor* z = actor_ref_get(r);
        if (z && z->state != state_gone) dismiss(z);
    }
    // With the handles cleared, a later key on these words finds no zombie to hit.
    for (s32 i = 0; i < G.word_count; ++i) g_marathon_words[i].zombie = actor_ref{};
}

void marathon_zombie_hit(marathon_word& w, bool last_key) {
    actor* z = actor_ref_get(w.zombie);
    if (!z) return;
    z->flags |= 0x0Au;   // hit by player 0, this frame
    z->hp = 99;
    if (last_key) {
        z->part_hit[0] = head_part;
        z->hp = 0;
        z->flags = (z->flags & ~0x1001u) | 0x4000000u;
    } else {
        const f32 dx = z->ground_pos[0] - g_view_pos[0], dz = z->ground_pos[2] - g_view_pos[2];
        // All five groups are open only beyond 28 units on the ground and when the variant is not
        // 4; otherwise a random number picks among the first three.
        const u32 n = std::sqrt(dx * dx + dz * dz) > 28.0f && z->variant != 4 ? 5 : 3;
        const s32 part = marathon_zombie_part(z, u32(wqRand(0, 32767)) % n);
        z->parts[part].part_flags |= actor_part_lost;
        z->part_hit[0] = s8(part);
    }
    // Comes last because the aim reads part_hit[0], set in both branches above.
    marathon_zombie_aim(*z);
}

void marathon_zombie_aim(const actor& z) {
    // The part's centre is known once it has been drawn; until then the body's aim point.
    const s32 part = z.part_hit[0];
    const f32* v = z.aim_point;
    if (part > 0 && u32(part) < actor_part_count && z.parts[part].part_view_pos[2] != 0.0f) v = z.parts[part].part_view_pos;
    target_aim_at_view_point(0, v);
}
