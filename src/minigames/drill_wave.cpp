// Object type 0x1b: one timed wave of a drill.
#include "drill_spawners.h"

#include <cstring>

#include "actor_record.h"
#include "camera_slots.h"
#include "event_script.h"
#include "event_tables.h"
#include "minigame_hub.h"
#include "spawn_actor.h"
#include "spawn_record.h"
#include "stage_services.h"
#include "task_tree.h"
#include "word_panels.h"
#include "word_source.h"
#include "word_target.h"
#include "wq_kernel.h"
#include "wq_math.h"

s32 g_drill_wave_counter = 0;
s32 g_drill_wave_time = 0;

namespace {

actor* as_actor(task_header* t) { return reinterpret_cast<actor*>(t); }

u32 data_word(const actor* a, u32 index) {
    u32 w = 0;
    std::memcpy(&w, a->spawn_data + 4 * index, sizeof w);
    return w;
}

bool round_over() { return g_round_outcome == 1 || g_round_outcome == 2; }

// The path frame the wave lasts to: the spawn value of the record (compact actors keep none of
// their own), which lies just before the type data.
s32 wave_end_frame(const actor* a) {
    spawn_record r;
    std::memcpy(&r, a->spawn_data - spawn_type_data_offset, sizeof r);
    return s32(r.spawn_value);
}

// Spawns one run of the group (full or compact records up to the end word); returns where the
// run ended (the word after its end), or 0 when it has no end within the data.
u32 spawn_run(u32 address, u32 available, u32 from, bool compact, actor** made, u32* count) {
    const u32* w = event_words_at(address, available);
    for (u32 k = from; w && k < available; ++k) {
        if (w[k] == spawn_list_end) return k + 1;
        if (*count == drill_wave_actor_cap) break;
        actor* a = compact ? spawn_compact_actor_at(w[k]) : spawn_actor_at(w[k]);
        if (a) made[(*count)++] = a;
    }
    return 0;
}

void shrink_panels() {
    const f32 scale = hud_unlerp_clamped(310.0f, 10.0f, f32(g_event_wait_timer));
    for (actor* t : g_target_table)
        if (t) target_set_panel_scale(t, scale);
}

} // namespace

drill_wave_timing drill_wave_timing_of(s32 w, s32 group) {
    drill_wave_timing t{};
    t.time = w < 4 ? 240 : w < 8 ? 200 : w < 16 ? 180 : w < 24 ? 160 : w < 48 ? 140 : 120;
    t.word_index = w < 4 ? 50 : w < 24 ? 100 : w < 48 ? 200 : 300;
    const s32 cycle = w % 8;
    if (w >= 0 && (cycle == 2 || (cycle == 4 && group == 0) || ((cycle == 6 || cycle == 7) && group == 1)))
        t.time += w < 24 ? 60 : w < 36 ? 40 : w < 48 ? 20 : 10;
    return t;
}

void drill_wave_create(task_header* task) {
    actor* a = as_actor(task);
    if (round_over()) {
        task_end_current();
        return;
    }
    const u32 words = a->spawn_data ? a->spawn_data_size / 4 : 0;
    const u32 g = words ? data_word(a, 0) : 0;
    if (words == 0 || g >= drill_wave_group_cap || 1 + g + 1 > words) {
        wqTrace("drill wave: its group list does not lie in its %u bytes of data (or has more than %u groups)\n",
                a->spawn_data_size, drill_wave_group_cap);
        task_end_current();
        return;
    }
    const s32 group = g != 0 ? s32(u32(wqRand(0, 32767)) % (g + 1)) : 0;
    const u32 address = data_word(a, 1 + u32(group));
    const u32 available = event_words_available(address);
    actor* made[drill_wave_actor_cap] = {};
    u32 count = 0;
    const u32 after_full = available ? spawn_run(address, available, 0, false, made, &count) : 0;
    if (!after_full || !spawn_run(address, available, after_full, true, made, &count))
        wqTrace("drill wave: group %d at 0x%08X has no end within the event data\n", group, address);
    for (u32 i = 0; i < count; ++i) {
        actor* other = made[u32(wqRand(0, 32767)) % count];
        f32 t[3];
        std::memcpy(t, made[i]->pos, sizeof t);
        std::memcpy(made[i]->pos, other->pos, sizeof t);
        std::memcpy(other->pos, t, sizeof t);
    }
    const drill_wave_timing timing = drill_wave_timing_of(g_drill_wave_counter, group);
    g_drill_wave_time = timing.time;
    word_source_choose(-1, timing.word_index);
    task->update = drill_wave_step;
    drill_wave_step(task);
}

void drill_wave_step(task_header* task) {
    actor* a = as_actor(task);
    if (g_camera_path_frame < wave_end_frame(a)) {
        if (round_over()) {
            task_end_current();
            return;
        }
        if (g_event_wait_timer >= 0 && g_event_wait_timer > g_drill_wave_time) g_event_wait_timer = g_drill_wave_time;
        shrink_panels();
        return;
    }
    ++g_drill_wave_counter;
    // Enemies still up when the wave's time is out lose the drill, however far their panels shrank.
    if (g_enemy_count_b != 0) g_round_outcome = 1;
    task_end_current();
}
