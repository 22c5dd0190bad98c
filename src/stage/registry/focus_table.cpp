// The camera's focus table: entries 0 and 1 frame the two nearest actors that take part in
// framing; entries 2 to 17 hold the other listed actors by list position. Between two rebuilds
// entries 2 to 15 are handed out one by one.
#include "actor_record.h"
#include "actor_registry.h"
#include "distance_sort.h"
#include "stage_services.h"
#include "stage_view_camera.h"
#include "task_tree.h"
#include "wq_math.h"

actor_focus_entry g_actor_focus_table[actor_focus_table_size] = {};

namespace {

constexpr u32 focus_handout_first = 2;
constexpr u32 focus_handout_end = 16;   // entries 2..15
constexpr u8 focus_none = 255;

distance_list g_nearest = {};

bool holds_slot(const actor* a) {
    return a->focus_index < actor_focus_table_size && g_actor_focus_table[a->focus_index].used &&
           g_actor_focus_table[a->focus_index].who == a;
}

void focus_task_update(task_header*) { actor_focus_rebuild(); }

} // namespace

u32 actor_focus_slot_take(actor* a) {
    if (!a) return focus_handout_end;
    if (holds_slot(a)) return a->focus_index;
    for (u32 i = focus_handout_first; i < focus_handout_end; ++i) {
        if (g_actor_focus_table[i].used) continue;
        g_actor_focus_table[i] = { 1, a };
        a->focus_index = u8(i);
        return i;
    }
    a->focus_index = focus_none;
    return focus_handout_end;
}

void actor_focus_slot_release(actor* a) {
    if (!a) return;
    if (holds_slot(a)) g_actor_focus_table[a->focus_index] = {};
    a->focus_index = focus_none;
    // The rebuild places an actor by its rank, not by the entry it was handed: every entry
    // that holds it goes, and so does its place in this frame's list, or an ended actor is
    // framed (and read) after its block is freed.
    for (actor_focus_entry& e : g_actor_focus_table)
        if (e.who == a) e = {};
    u32 kept = 0;
    for (u32 i = 0; i < g_nearest.count; ++i)
        if (g_nearest.entries[i].who != a) g_nearest.entries[kept++] = g_nearest.entries[i];
    g_nearest.count = kept;
}

void actor_focus_list_add(actor* a) {
    if (!a || (a->flags & actor_no_focus)) return;
    const f32 dx = a->ground_pos[0] - g_view_pos[0];
    const f32 dy = a->ground_pos[1] - g_view_pos[1];
    const f32 dz = a->ground_pos[2] - g_view_pos[2];
    distance_list_add(g_nearest, a, wqSqrt(dx * dx + dy * dy + dz * dz));
}

u32 actor_focus_list_count() { return g_nearest.count; }

void actor_focus_rebuild() {
    distance_list_sort(g_nearest);
    for (actor_focus_entry& e : g_actor_focus_table) e = {};
    for (u32 i = 0; i < g_nearest.count; ++i) {
        actor* a = g_nearest.entries[i].who;
        if (u8(a->focus_side) == focus_none) {
            g_actor_focus_table[focus_handout_first + i] = { 1, a };
        } else if (!g_actor_focus_table[0].used) {
            g_actor_focus_table[0] = { 1, a };
        } else if (!g_actor_focus_table[1].used) {
            g_actor_focus_table[1] = { 1, a };
        }
    }
    g_nearest.count = 0;
}

void actor_focus_task_start() {
    task_header* t = task_create(focus_task_update, sizeof(task_header));
    if (t) task_clear_work(t);
    g_nearest.count = 0;
    for (actor_focus_entry& e : g_actor_focus_table) e = {};
}
