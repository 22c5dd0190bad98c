// Object type 0x1a: the drill enemies one at a time from two shuffled lists.
#include "drill_spawners.h"

#include <cstring>

#include "actor_frames.h"
#include "actor_record.h"
#include "event_tables.h"
#include "game_state.h"
#include "minigame_hub.h"
#include "resource_queue.h"
#include "spawn_actor.h"
#include "spawn_commands.h"
#include "spawn_record.h"
#include "stage_services.h"
#include "task_tree.h"
#include "typing_records.h"
#include "wq_kernel.h"
#include "wq_math.h"

// A plain pointer that lives for one step: drill_spawner_step turns it into a checked reference in
// the spawned state and clears it before it returns.
actor* g_drill_reported_actor = nullptr;

namespace {

constexpr s16 level_typing[] = { 3, 6, 9, 12, 15 };
constexpr s32 level_delay[] = { 60, 50, 40, 30, 20 };
constexpr u32 flag_behind_spawner = 0x10000;
constexpr u32 event_flag_done = 2;

actor* as_actor(task_header* t) { return reinterpret_cast<actor*>(t); }

// Keeps any group inside the five-entry level tables: -1 reads entry 0 and 7 reads entry 4.
s32 group_index(s32 group) { return group < 0 ? 0 : group > 4 ? 4 : group; }

// Counts whole words only, so one to three odd bytes at the end are ignored, and missing data
// counts as empty.
u32 data_words(const actor* a) { return a->spawn_data ? a->spawn_data_size / 4 : 0; }
// Does no range check of its own; callers pass indexes that count_pairs has walked over. The copy
// avoids relying on the data's alignment.
u32 data_word(const actor* a, u32 index) {
    u32 w = 0;
    std::memcpy(&w, a->spawn_data + 4 * index, sizeof w);
    return w;
}

// Pairs from `first` up to the list's end word: the count, and the word after the end in *next.
// -1 when the end is not within the data or the list is longer than the cap.
s32 count_pairs(const actor* a, u32 first, u32* next) {
    const u32 words = data_words(a);
    for (u32 n = 0, at = first; at < words; ++n, at += 2) {
        // The end word is looked for only in the first word of a pair. With first = 0 and two
        // pairs, it is found at word 4, giving a count of 2 and *next = 5.
        if (data_word(a, at) == spawn_list_end) {
            *next = at + 1;
            return s32(n);
        }
        // Tested after the end word, so a list of exactly 64 entries still passes. The second test
        // refuses a pair whose model-group half would lie outside the data.
        if (n == drill_spawner_list_cap || at + 1 >= words) break;
    }
    return -1;
}

// The model groups of the entry whose pair starts at the word index, requested or released.
void entry_model_groups(const actor* a, u32 pair, bool request) {
    const u32 list = data_word(a, pair + 1);
    const u32 available = event_words_available(list);
    const u32* ids = available ? event_words_at(list, available) : nullptr;
    if (!ids) {
        wqTrace("drill spawner: the model groups at 0x%08X do not lie in the event data\n", list);
        return;
    }
    // Stops at the end word, the cap or the edge of the event data, whichever comes first. Request
    // and release share these bounds, so both walk the same ids of an entry.
    for (u32 k = 0; k < available && k < drill_model_group_cap && ids[k] != spawn_list_end; ++k) {
        if (request) res_request_model_group(ids[k]);
        else res_request_model_group_unload(ids[k]);
    }
}

// A null result means either an empty list or no memory, so the caller must look at the count to
// tell them apart.
u16* shuffled_order(u32 n, bool keep_last) {
    if (n == 0) return nullptr;
    u16* order = static_cast<u16*>(task_alloc(u32(n * sizeof(u16))));
    if (!order) return nullptr;
    for (u32 i = 0; i < n; ++i) order[i] = u16(i);
    // List A's last place is only ever swapped into, never chosen from (its draws are mod n - 1).
    const u32 passes = keep_last ? n - 1 : n;
    // With keep_last both swap places stay below n - 1: for n = 4, places 0 to 2 are mixed and
    // entry 3 stays last. For n = 1 there are no passes, so the remainder by zero is never
    // reached.
    const u32 range = keep_last ? n - 1 : n;
    for (u32 i = 0; i < passes; ++i) {
        const u32 j = u32(wqRand(0, 32767)) % range;
        const u16 t = order[i];
        order[i] = order[j];
        order[j] = t;
    }
    return order;
}

// Ends the running task, so callers return at once. The report is cleared first because no later
// step of this spawner would do it.
void end_spawner(actor* a) {
    (void)a;
    g_drill_reported_actor = nullptr;
    task_end_current();
}

// Takes the next entry of the chosen list, which must still have one left. The counters drop
// before the result is looked at, so a record that makes nothing is used up all the same.
void spawn_from(actor* a, drill_spawner_state& s, bool from_b) {
    actor* made = nullptr;
    if (from_b) {
        const u32 index = s.order_b[s.b_count - u32(s.b_left)];
        --s.b_left;
        ++s.b_in_row;
        s.last_entry_words = s.b_words + 2 * index;
        made = spawn_compact_actor_at(data_word(a, s.last_entry_words));
    } else {
        // Count less remaining is the place in the order: with 5 entries and 2 left, place 3 is
        // read. The shuffled index is then doubled, as each entry is two words.
        const u32 index = s.order_a[s.a_count - u32(s.a_left)];
        --s.a_left;
        s.b_in_row = 0;
        s.last_entry_words = s.a_words + 2 * index;
        made = spawn_actor_at(data_word(a, s.last_entry_words));
    }
    --s.total_left;
    ++s.spawns_made;
    s.spawned = actor_ref_to(made);
    // Forgets the enemy watched before, so that its position cannot decide the fate of the new
    // one.
    s.reported = {};
    s.released = 0;
    // A record that made nothing has nobody to wait for: straight on to watching the field.
    s.state = made ? drill_spawner_spawned : drill_spawner_watching;
}

void step_waiting(actor* a, drill_spawner_state& s) {
    // The old value is tested, so a delay of 60 holds for 60 calls and spawns on the next, while 0
    // spawns at once.
    if (s.delay-- > 0) return;
    bool from_b = false;
    // List B must have an entry here, because the watching state comes back to waiting only while
    // total_left is above zero.
    if (s.a_left == 0) from_b = true;
    else if (s.spawns_made > 0 && s.b_left > 0) {
        // List B is forced when it has three or more left against at most one of list A. Otherwise
        // it gets about one draw in three, and not after two in a row. The first spawn comes from
        // list A unless that is empty.
        from_b = (s.b_left >= 3 && s.a_left <= 1) || (s.b_in_row < 2 && u32(wqRand(0, 32767)) % 3 == 0);
    }
    spawn_from(a, s, from_b);
}

void step_watching(actor* a, drill_spawner_state& s) {
    if (g_enemy_count_b != 0 || g_enemy_count != 0) {
        actor* r = actor_ref_get(s.reported);
        // With no living enemy to watch, nothing is decided until both enemy counts reach zero.
        if (!r) return;
        const s32 angles[3] = { s32(a->angle_x), s32(a->angle_y), s32(a->angle_z) };
        const u32 in_front = math_point_in_front(angles, a->pos, r->pos);
        // While the flag is set, being in front only clears it. The release and the loss test
        // below wait for a later call that still finds the enemy in front.
        if (r->flags & flag_behind_spawner) {
            if (in_front) r->flags &= ~flag_behind_spawner;
            return;
        }
        if (!in_front || s.released) return;
        // Latched before the release, so the entry's model groups are given back once per watched
        // enemy, however long it stays in front.
        s.released = 1;
        entry_model_groups(a, s.last_entry_words, false);
        if (g_enemy_count_b != 0) {
            g_round_outcome = 1;
            s.state = drill_spawner_lost;
        }
        return;
    }
    if (s.total_left <= 0) {
        s.state = drill_spawner_finishing;
        return;
    }
    // Read anew for each spawn, so a change of the spawn group takes effect from the next delay.
    s.delay = level_delay[group_index(g_spawn_group)];
    s.state = drill_spawner_waiting;
}

} // namespace

void drill_spawner_report(actor* a) { g_drill_reported_actor = a; }

s16 drill_spawner_typing_level(s32 group) { return level_typing[group_index(group)]; }
s32 drill_spawner_delay(s32 group) { return level_delay[group_index(group)]; }

drill_spawner_state* drill_spawner_state_of(actor* a) {
    // The update function serves as the type check: class_block is read as this state only on an
    // actor that runs drill_spawner_step.
    return a && a->task.update == drill_spawner_step ? static_cast<drill_spawner_state*>(a->class_block) : nullptr;
}

void drill_spawner_create(task_header* task) {
    actor* a = as_actor(task);
    u32 after_a = 0, after_b = 0;
    const s32 na = count_pairs(a, 0, &after_a);
    // List B starts at the word after list A's end, so it can be counted only when list A was
    // counted properly.
    const s32 nb = na < 0 ? -1 : count_pairs(a, after_a, &after_b);
    if (na < 0 || nb < 0) {
        wqTrace("drill spawner: its lists have no end within %u bytes, or more than %u entries\n", a->spawn_data_size,
                drill_spawner_list_cap);
        end_spawner(a);
        return;
    }
    if (na + nb == 0) {
        wqTrace("drill spawner: both lists are empty\n");
        end_spawner(a);
        return;
    }
    auto* s = static_cast<drill_spawner_state*>(task_alloc(sizeof(drill_spawner_state)));
    if (!s) {
        wqTrace("drill spawner: no task memory for its state\n");
        end_spawner(a);
        return;
    }
    std::memset(s, 0, sizeof *s);
    s->a_count = u32(na);
    s->b_count = u32(nb);
    s->a_left = na;
    s->b_left = nb;
    s->total_left = na + nb;
    s->a_words = 0;
    s->b_words = after_a;
    s->order_a = shuffled_order(s->a_count, true);
    s->order_b = shuffled_order(s->b_count, false);
    // The counts are tested too, since an empty list has a null order without any failure.
    if ((na && !s->order_a) || (nb && !s->order_b)) {
        wqTrace("drill spawner: no task memory for its orders\n");
        end_spawner(a);
        return;
    }
    // Goes from late places to early ones and leaves out the last place, which holds list A's
    // final record.
    for (s32 p = na - 2; p >= 0; --p) entry_model_groups(a, s->a_words + 2 * s->order_a[p], true);
    a->class_block = s;
    s->state = drill_spawner_waiting;
    s->delay = 0;
    g_typing_level = drill_spawner_typing_level(g_spawn_group);
    g_drill_reported_actor = nullptr;
    // Set last, once the state block and both orders exist, as the step function relies on all of
    // them.
    task->update = drill_spawner_step;
}

void drill_spawner_step(task_header* task) {
    actor* a = as_actor(task);
    drill_spawner_state* s = drill_spawner_state_of(a);
    if (!s) {
        end_spawner(a);
        return;
    }
    switch (s->state) {
    case drill_spawner_waiting: step_waiting(a, *s); break;
    // Entered on the step after the spawn. An enemy that reported itself is preferred to the one
    // the spawner made, and the watch starts on the following step.
    case drill_spawner_spawned: {
        actor* r = g_drill_reported_actor;
        // The enemy the spawner made counts as reported once it has lived a frame.
        if (!r) r = actor_ref_get(s->spawned);
        s->reported = actor_ref_to(r);
        s->state = drill_spawner_watching;
        break;
    }
    case drill_spawner_watching: step_watching(a, *s); break;
    case drill_spawner_finishing:
        if (g_enemy_count == 0 && g_enemy_count_b == 0) {
            g_event_flags[event_flag_done] = 1;
            end_spawner(a);
            return;
        }
        break;
    // The lost state has no case of its own and ends the spawner here, one step after the outcome
    // was set.
    default: end_spawner(a); return;
    }
    g_drill_reported_actor = nullptr;
}

s32 minigame_attack_interval() {
    const s32 p = g_active_player == 1 ? 1 : 0;
    const s32 d = g_players[p].prop_shots;
    // Shots shorten the interval in steps: 32 gives 60 frames, 100 gives 45, and 221 or more gives
    // 30.
    return d < 33 ? 60 : d < 65 ? 55 : d < 97 ? 50 : d < 129 ? 45 : d < 221 ? 40 : 30;
}
