#include "wave_list.h"

#include "actor_record.h"
#include "stage_services.h"
#include "stage_view_camera.h"
#include "task_tree.h"

wave_list* g_wave_list = nullptr;

void wave_list_init(task_header* task) {
    const actor& a = *reinterpret_cast<actor*>(task);
    // Not freed when replaced: the list goes with the stage's task heap.
    auto* list = static_cast<wave_list*>(task_alloc_block(sizeof(wave_list)));
    if (list) {
        *list = {};
        list->base = a.pos[1];
        g_wave_list = list;
    }
    task_end_current();
}

f32 stage_wave_height(const f32 point[3]) {
    const wave_list* list = g_wave_list;
    if (!list) return g_ground_height;   // a stage without water: its ground
    f32 sum = list->base;
    s32 n = 0;
    for (u32 i = 0; i < wave_source_slots && n < list->started; ++i) {
        if (!(list->used & (1u << i))) continue;
        const wave_source* s = list->source[i];
        // Counted only once it has run: its value function is set on its first update.
        if (!s || s->step == 0 || !s->value) continue;
        sum += s->value(*s, point);
        ++n;
    }
    return sum;
}
